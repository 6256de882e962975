/*
 * Turns collider settings into Box2D shapes and tells the physics world when they go stale.
 * Setters and loading end in shapeChanged, which raises a flag and touches the world; setTrigger
 * instead alters a live fixture in place. Enabling registers the collider; disabling does not
 * unregister it, the destructor does.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace engine::physics {
namespace {
constexpr float kMinExtent = 1e-3f; // Box2D cannot take shapes without area
}

Collider2D::~Collider2D() {
    if (live_.world) live_.world->remove(*this);
}

void Collider2D::describe(FieldList<Collider2D>& f) {
    f.field("offset", &Collider2D::offset_, kSceneData).field("isTrigger", &Collider2D::trigger_, kSceneData);
    f.read([](Collider2D& c, const nlohmann::json& j, ConfigContext&) {
        c.layer_ = std::clamp(json::readInt(j, "layer", c.layer_), 0, 15);
        // A missing or non-integer mask leaves the current one; -1 converts to all 32 bits set.
        if (auto m = j.find("mask"); m != j.end() && m->is_number_integer()) c.mask_ = m->get<uint32_t>();
    });
    f.field("friction", &Collider2D::friction_, kSceneData)
        .field("bounciness", &Collider2D::bounciness_, kSceneData)
        .field("density", &Collider2D::density_, kSceneData);
    // Loading writes the members directly, past the setters, so the shape is marked stale here.
    f.read([](Collider2D& c, const nlohmann::json&, ConfigContext&) { c.shapeChanged(); });
}

void Collider2D::shapeChanged() {
    // Raised even without a world, so a change made before registration is not lost.
    live_.shapeDirty = true;
    if (live_.world) live_.world->touch(*this);
}

void Collider2D::attachWorld() {
    if (live_.world) return;
    if (auto* w = scene().service<PhysicsWorld>()) w->add(*this);
}

void Collider2D::onEnable() {
    // Registering comes first: until the world is set, shapeChanged has nothing to touch.
    attachWorld();
    shapeChanged();
}

// The fixture goes at the next sync; queries skip it from now on.
void Collider2D::onDisable() {
    shapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setTrigger(bool on) {
    trigger_ = on;
    // Switched in place so the pair keeps touching and reads as one kind ending, another starting.
    if (live_.fixture) live_.fixture->SetSensor(on);
}

void Collider2D::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 15);
    shapeChanged();
}

void Collider2D::setMask(uint32_t mask) {
    mask_ = mask;
    shapeChanged();
}

void Collider2D::setMaterial(float friction, float bounciness) {
    friction_ = friction, bounciness_ = bounciness;
    shapeChanged();
}

void Collider2D::setDensity(float d) {
    density_ = d;
    shapeChanged();
}

// Gives null when the fixture's user data is zero, so callers check. The const_cast is there
// because Box2D's accessor is not const.
Collider2D* Collider2D::fromFixture(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool Collider2D::containsPoint(Vec2 world) const {
    // The fixture can outlast disabling until the next sync, hence the enabled check.
    return live_.fixture && isActiveAndEnabled() && live_.fixture->TestPoint({world.x, world.y});
}

void BoxCollider2D::describe(FieldList<BoxCollider2D>& f) {
    f.inherit<Collider2D>().field("size", &BoxCollider2D::size_, kSceneData);
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<b2Shape> BoxCollider2D::makeShape(const Placement& p) const {
    auto shape = std::make_unique<b2PolygonShape>();
    // Half extents, with the sign of the size dropped: width 3 at scale 2 gives 3, width 0 gives
    // 0.001.
    float hx = std::max(std::abs(size_.x) * p.scale.x * 0.5f, kMinExtent);
    float hy = std::max(std::abs(size_.y) * p.scale.y * 0.5f, kMinExtent);
    // Centre and rotation go into the vertices, since the shape lives in the body's frame; Box2D
    // wants radians.
    shape->SetAsBox(hx, hy, {p.center.x, p.center.y}, p.angle * kDegToRad);
    return shape;
}

void CircleCollider2D::describe(FieldList<CircleCollider2D>& f) {
    f.inherit<Collider2D>().field("radius", &CircleCollider2D::radius_, kSceneData);
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<b2Shape> CircleCollider2D::makeShape(const Placement& p) const {
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p.Set(p.center.x, p.center.y);
    // A circle cannot stretch unevenly, so the larger scale wins: radius 0.5 at scale (2, 3) gives
    // 1.5.
    shape->m_radius = std::max(std::abs(radius_) * std::max(p.scale.x, p.scale.y), kMinExtent);
    return shape;
}

} // namespace engine::physics
