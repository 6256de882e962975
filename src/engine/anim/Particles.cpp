#include "engine/anim/Particles.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void Particle::configure(const nlohmann::json& j, ConfigContext&) {
    lifetime = json::readFloat(j, "lifetime", lifetime);
    velocity = json::readVec3(j, "velocity", velocity);
    gravity = json::readVec3(j, "gravity", gravity);
    spin = json::readFloat(j, "spin", spin);
    startAlpha = json::readFloat(j, "startAlpha", startAlpha);
    endAlpha = json::readFloat(j, "endAlpha", endAlpha);
    startScale = json::readFloat(j, "startScale", startScale);
    endScale = json::readFloat(j, "endScale", endScale);
}

void Particle::update() {
    float dt = scene().time().deltaTime;
    age += dt;
    if (age >= lifetime) {
        scene().destroy(node());
        return;
    }
    float t = lifetime > 0 ? age / lifetime : 1.0f;
    velocity += gravity * dt;
    node().setLocalPosition(node().localPosition() + velocity * dt);
    if (spin != 0) node().setLocalRotationDeg(node().localRotationDeg() + spin * dt);
    float s = startScale + (endScale - startScale) * t;
    node().setLocalScale({s, s, 1});
    if (auto* sr = node().getComponent<render::SpriteRenderer>())
        sr->color.a = startAlpha + (endAlpha - startAlpha) * t;
}

void ParticleEmitter::configure(const nlohmann::json& j, ConfigContext& ctx) {
    sprite = json::readString(j, "sprite", sprite);
    if (j.contains("template")) templateNode = ctx.nodeRef(j, "template");
    rate = json::readFloat(j, "rate", rate);
    burst = json::readInt(j, "burst", burst);
    duration = json::readFloat(j, "duration", duration);
    loop = json::readBool(j, "loop", loop);
    playOnEnable = json::readBool(j, "playOnEnable", playOnEnable);
    maxParticles = json::readInt(j, "maxParticles", maxParticles);
    Vec2 life = json::readVec2(j, "lifetime", {lifetimeMin, lifetimeMax});
    Vec2 spd = json::readVec2(j, "speed", {speedMin, speedMax});
    Vec2 size = json::readVec2(j, "size", {sizeMin, sizeMax});
    Vec2 spinR = json::readVec2(j, "spin", {spinMin, spinMax});
    lifetimeMin = life.x, lifetimeMax = life.y, speedMin = spd.x, speedMax = spd.y;
    sizeMin = size.x, sizeMax = size.y, spinMin = spinR.x, spinMax = spinR.y;
    direction = json::readFloat(j, "direction", direction);
    spread = json::readFloat(j, "spread", spread);
    radius = json::readFloat(j, "radius", radius);
    endScale = json::readFloat(j, "endScale", endScale);
    gravity = json::readVec3(j, "gravity", gravity);
    startColor = json::readColor(j, "startColor", startColor);
    startColorAlt = json::readColor(j, "startColorAlt", startColor);
    endAlpha = json::readFloat(j, "endAlpha", endAlpha);
    sortingLayer = json::readString(j, "sortingLayer", sortingLayer);
    sortingOrder = json::readInt(j, "sortingOrder", sortingOrder);
    worldSpace = json::readBool(j, "worldSpace", worldSpace);
}

void ParticleEmitter::visitRefs(RefVisitor& v) {
    v.visit(templateNode);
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

Node* ParticleEmitter::holder() const {
    return worldSpace ? node().parent() : &node();
}

void ParticleEmitter::emit(int n) {
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(), [](const NodeRef& r) { return !r; }),
                 alive_.end());
    Random& rnd = scene().random();
    for (int i = 0; i < n && static_cast<int>(alive_.size()) < maxParticles; ++i) {
        Node* tmpl = templateNode.get();
        Node& p = tmpl ? scene().instantiate(*tmpl, holder()) : scene().createNode("particle", holder());
        p.setActive(true);
        float a = (direction + rnd.rangeF(-spread, spread)) * kDegToRad;
        float ra = rnd.rangeF(0, 2 * kPi), rr = radius * std::sqrt(rnd.value());
        Vec3 start{std::cos(ra) * rr, std::sin(ra) * rr, 0};
        if (worldSpace) start += node().localPosition();
        p.setLocalPosition(start);
        auto* sr = p.getComponent<render::SpriteRenderer>();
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
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        emit(burst);
    }
    owed_ += rate * dt;
    int n = static_cast<int>(owed_);
    owed_ -= n;
    emit(n);
}

} // namespace engine::anim
