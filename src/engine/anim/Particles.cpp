/*
 * Emits sprite nodes and moves them until their lifetime runs out. An emitter turns its rate and
 * bursts into calls to emit, which makes or copies a node, draws its random values and fills in
 * its Particle. From then on the Particle steers itself and destroys its own node, while the
 * emitter keeps weak references to count how many are left. Random values come from the scene's
 * generator, so adding or reordering draws changes what a given seed produces.
 */
#include "engine/anim/Particles.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void Particle::describe(FieldList<Particle>& f) {
    f.field("lifetime", &Particle::lifetime, kSceneData)
        .field("velocity", &Particle::velocity, kSceneData)
        .field("gravity", &Particle::gravity, kSceneData)
        .field("spin", &Particle::spin, kSceneData)
        .field("startAlpha", &Particle::startAlpha, kSceneData)
        .field("endAlpha", &Particle::endAlpha, kSceneData)
        .field("startScale", &Particle::startScale, kSceneData)
        .field("endScale", &Particle::endScale, kSceneData);
}

// Ages first and leaves at once when the life is over, so an expired particle is not moved again.
// Scale and alpha follow the fraction of life used: at age 0.5 of lifetime 2, t is 0.25, and an
// alpha going from 1 to 0 stands at 0.75.
void Particle::update() {
    float dt = scene().time().deltaTime;
    age += dt;
    if (age >= lifetime) {
        scene().destroy(node());
        return;
    }
    float t = lifetime > 0 ? age / lifetime : 1.0f;
    // Gravity goes into the velocity before the move, so it already counts in this frame's step.
    velocity += gravity * dt;
    node().setLocalPosition(node().localPosition() + velocity * dt);
    if (spin != 0) node().setLocalRotationDeg(node().localRotationDeg() + spin * dt);
    float s = startScale + (endScale - startScale) * t;
    node().setLocalScale({s, s, 1});
    if (auto* sr = node().getComponent<render::SpriteRenderer>())
        sr->color.a = startAlpha + (endAlpha - startAlpha) * t;
}

void ParticleEmitter::describe(FieldList<ParticleEmitter>& f) {
    using E = ParticleEmitter;
    f.field("sprite", &E::sprite, kSceneData)
        .field("template", &E::templateNode, kSceneData)
        .field("rate", &E::rate, kSceneData)
        .field("burst", &E::burst, kSceneData)
        .field("duration", &E::duration, kSceneData)
        .field("loop", &E::loop, kSceneData)
        .field("playOnEnable", &E::playOnEnable, kSceneData)
        .field("maxParticles", &E::maxParticles, kSceneData);
    // Ranges are [min, max] pairs in scene data.
    f.read([](E& e, const nlohmann::json& j, ConfigContext&) {
        // The current values serve as defaults, so a missing key leaves its range alone. A "speed"
        // of [1, 3] gives speedMin 1 and speedMax 3.
        Vec2 life = json::readVec2(j, "lifetime", {e.lifetimeMin, e.lifetimeMax});
        Vec2 spd = json::readVec2(j, "speed", {e.speedMin, e.speedMax});
        Vec2 size = json::readVec2(j, "size", {e.sizeMin, e.sizeMax});
        Vec2 spinR = json::readVec2(j, "spin", {e.spinMin, e.spinMax});
        e.lifetimeMin = life.x, e.lifetimeMax = life.y, e.speedMin = spd.x, e.speedMax = spd.y;
        e.sizeMin = size.x, e.sizeMax = size.y, e.spinMin = spinR.x, e.spinMax = spinR.y;
    });
    f.field("direction", &E::direction, kSceneData)
        .field("spread", &E::spread, kSceneData)
        .field("radius", &E::radius, kSceneData)
        .field("endScale", &E::endScale, kSceneData)
        .field("gravity", &E::gravity, kSceneData)
        .field("startColor", &E::startColor, kSceneData);
    // The second colour defaults to the first.
    f.read([](E& e, const nlohmann::json& j, ConfigContext&) {
        // Uses startColor as the default, so this reader has to stay behind the startColor field.
        e.startColorAlt = json::readColor(j, "startColorAlt", e.startColor);
    });
    f.field("endAlpha", &E::endAlpha, kSceneData)
        .field("sortingLayer", &E::sortingLayer, kSceneData)
        .field("sortingOrder", &E::sortingOrder, kSceneData)
        .field("worldSpace", &E::worldSpace, kSceneData);
}

void ParticleEmitter::onEnable() {
    if (playOnEnable) play();
}

void ParticleEmitter::play() {
    playing_ = true;
    time_ = 0;
    owed_ = 0;
    emit(burst);
}

// Dropping the old references leaves the whole of maxParticles for the new run.
void ParticleEmitter::restart() {
    for (NodeRef& r : alive_)
        if (r) scene().destroy(*r);
    alive_.clear();
    play();
}

int ParticleEmitter::aliveCount() const {
    return static_cast<int>(
        std::count_if(alive_.begin(), alive_.end(), [](const NodeRef& r) { return bool(r); }));
}

// In world space the particles become siblings of the emitter, so moving it does not carry them
// along.
Node* ParticleEmitter::holder() const {
    return worldSpace ? node().parent() : &node();
}

void ParticleEmitter::emit(int n) {
    // Gone particles are dropped first because the list's size is what the loop holds against
    // maxParticles.
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(), [](const NodeRef& r) { return !r; }),
                 alive_.end());
    Random& rnd = scene().random();
    for (int i = 0; i < n && static_cast<int>(alive_.size()) < maxParticles; ++i) {
        Node* tmpl = templateNode.get();
        Node& p = tmpl ? scene().instantiate(*tmpl, holder()) : scene().createNode("particle", holder());
        // A copied template may be inactive, and its copy has to show.
        p.setActive(true);
        float a = (direction + rnd.rangeF(-spread, spread)) * kDegToRad;
        // The square root spreads the starts evenly over the disc; a plain random radius would
        // crowd them at the centre.
        float ra = rnd.rangeF(0, 2 * kPi), rr = radius * std::sqrt(rnd.value());
        Vec3 start{std::cos(ra) * rr, std::sin(ra) * rr, 0};
        // The parent is then the emitter's own parent, so the emitter's local position has to be
        // added to start at the emitter.
        if (worldSpace) start += node().localPosition();
        p.setLocalPosition(start);
        auto* sr = p.getComponent<render::SpriteRenderer>();
        // A template with its own renderer keeps its sprite; size, sorting and colour are set in
        // either case.
        if (!sr) {
            sr = &p.addComponent<render::SpriteRenderer>();
            sr->setSprite(sprite);
        }
        float size = rnd.rangeF(sizeMin, sizeMax);
        sr->size = {size, size};
        sr->sortingLayer = sortingLayer;
        sr->sortingOrder = sortingOrder;
        float mix = rnd.value();
        sr->color = {startColor.r + (startColorAlt.r - startColor.r) * mix,
                     startColor.g + (startColorAlt.g - startColor.g) * mix,
                     startColor.b + (startColorAlt.b - startColor.b) * mix,
                     startColor.a + (startColorAlt.a - startColor.a) * mix};
        auto* part = p.getComponent<Particle>();
        if (!part) part = &p.addComponent<Particle>();
        float speed = rnd.rangeF(speedMin, speedMax);
        part->velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
        part->lifetime = rnd.rangeF(lifetimeMin, lifetimeMax);
        part->gravity = gravity;
        part->spin = rnd.rangeF(spinMin, spinMax);
        part->startAlpha = sr->color.a;
        part->endAlpha = endAlpha;
        part->endScale = endScale;
        alive_.emplace_back(&p);
    }
}

void ParticleEmitter::update() {
    if (!playing_) return;
    float dt = scene().time().deltaTime;
    time_ += dt;
    if (time_ > duration) {
        if (!loop) {
            playing_ = false;
            return;
        }
        // Keeps the overshoot so cycles do not drift: with duration 1, a time of 1.25 goes on from
        // 0.25. The lower bound avoids a division by zero for a duration of 0.
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        emit(burst);
    }
    // Carries the fraction over to the next frame. At rate 25 and a dt of 0.1, 2.5 are owed: 2 are
    // emitted and 0.5 stays, so the next frame emits 3.
    owed_ += rate * dt;
    int n = static_cast<int>(owed_);
    owed_ -= n;
    emit(n);
}

} // namespace engine::anim
