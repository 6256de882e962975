/*
 * Holds a body's settings and passes them to Box2D through the PhysicsWorld. The settings live in
 * this component, so they can be changed whether or not a Box2D body exists. While live_.body is
 * null, velocities, forces and impulses are parked in live_'s pending fields. Changes that can go
 * straight to the body do so, and the rest go through settingsChanged, which tells the world or
 * leaves a dirty flag.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

namespace engine::physics {

RigidBody2D::~RigidBody2D() {
    // The world is told first, so that it does not go on holding a pointer to a destroyed
    // component.
    if (live_.world) live_.world->remove(*this);
}

void RigidBody2D::describe(FieldList<RigidBody2D>& f) {
    f.read([](RigidBody2D& b, const nlohmann::json& j, ConfigContext&) {
        std::string type = json::readString(j, "bodyType", "dynamic");
        if (type == "dynamic")
            b.type_ = BodyType::Dynamic;
        else if (type == "kinematic")
            b.type_ = BodyType::Kinematic;
        else if (type == "static")
            b.type_ = BodyType::Static;
        else
            spdlog::warn("RigidBody2D on \"{}\": unknown bodyType \"{}\", using dynamic", b.node().name(),
                         type);
    });
    f.field("mass", &RigidBody2D::mass_, kSceneData)
        .field("linearDrag", &RigidBody2D::linearDrag_, kSceneData)
        .field("angularDrag", &RigidBody2D::angularDrag_, kSceneData)
        .field("gravityScale", &RigidBody2D::gravityScale_, kSceneData)
        .field("freezeX", &RigidBody2D::freezeX_, kSceneData)
        .field("freezeY", &RigidBody2D::freezeY_, kSceneData)
        .field("freezeRotation", &RigidBody2D::freezeRotation_, kSceneData)
        .field("simulated", &RigidBody2D::simulated_, kSceneData)
        .field("continuous", &RigidBody2D::continuous_, kSceneData);
    f.read([](RigidBody2D& b, const nlohmann::json& j, ConfigContext&) {
        // Velocity goes through setVelocity, so a non-finite value in the data is dropped and a
        // missing key leaves the velocity alone.
        if (j.contains("velocity")) b.setVelocity(json::readVec2(j, "velocity", {}));
        b.settingsChanged();
    });
}

void RigidBody2D::attachWorld() {
    // Enabling again must not add the body to the world twice.
    if (live_.world) return;
    if (auto* w = scene().service<PhysicsWorld>()) w->add(*this);
}

void RigidBody2D::onEnable() {
    attachWorld();
    settingsChanged();
}

void RigidBody2D::onDisable() {
    settingsChanged();
}

// Without a world the change is only remembered in settingsDirty. Call this after the fields are
// written, since no values are passed along.
void RigidBody2D::settingsChanged() {
    if (live_.world)
        live_.world->bodyChanged(*this);
    else
        live_.settingsDirty = true;
}

void RigidBody2D::setBodyType(BodyType t) {
    type_ = t;
    settingsChanged();
}

void RigidBody2D::setMass(float m) {
    mass_ = m;
    settingsChanged();
}

void RigidBody2D::setLinearDrag(float d) {
    linearDrag_ = d;
    // A negative drag would speed the body up, so Box2D gets at least 0, while linearDrag_ keeps
    // the number as given.
    if (live_.body) live_.body->SetLinearDamping(std::max(0.0f, d));
}

void RigidBody2D::setAngularDrag(float d) {
    angularDrag_ = d;
    if (live_.body) live_.body->SetAngularDamping(std::max(0.0f, d));
}

void RigidBody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (live_.body) live_.body->SetGravityScale(s);
}

void RigidBody2D::setConstraints(bool x, bool y, bool rot) {
    freezeX_ = x, freezeY_ = y, freezeRotation_ = rot;
    settingsChanged();
}

void RigidBody2D::setSimulated(bool on) {
    simulated_ = on;
    settingsChanged();
}

void RigidBody2D::setContinuous(bool on) {
    continuous_ = on;
    if (live_.body) live_.body->SetBullet(on);
}

Vec2 RigidBody2D::velocity() const {
    if (!live_.body) return live_.pendingVelocity;
    b2Vec2 v = live_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::setVelocity(Vec2 v) {
    // One NaN or infinity would spread through the solver to whatever the body touches, so such a
    // request is ignored whole.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    if (live_.body)
        live_.body->SetLinearVelocity({v.x, v.y});
    else
        live_.pendingVelocity = v;
}

float RigidBody2D::angularVelocity() const {
    // Box2D works in radians and this interface in degrees; the pending value is already in
    // degrees.
    return live_.body ? live_.body->GetAngularVelocity() * kRadToDeg : live_.pendingAngular;
}

void RigidBody2D::setAngularVelocity(float degPerSec) {
    if (!std::isfinite(degPerSec) || freezeRotation_) return;
    if (live_.body)
        live_.body->SetAngularVelocity(degPerSec * kDegToRad);
    else
        live_.pendingAngular = degPerSec;
}

// Before the body exists, repeated calls add up, unlike setVelocity, where the last call wins. The
// true passed to Box2D wakes a sleeping body, which would otherwise ignore the push.
void RigidBody2D::addForce(Vec2 f, ForceMode mode) {
    if (!std::isfinite(f.x) || !std::isfinite(f.y)) return;
    b2Body* b = live_.body;
    if (mode == ForceMode::Force) {
        if (b)
            b->ApplyForceToCenter({f.x, f.y}, true);
        else
            live_.pendingForce += f;
    } else {
        if (b)
            b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
        else
            live_.pendingImpulse += f;
    }
}

void RigidBody2D::addTorque(float t, ForceMode mode) {
    if (!std::isfinite(t)) return;
    b2Body* b = live_.body;
    if (mode == ForceMode::Force) {
        if (b)
            b->ApplyTorque(t, true);
        else
            live_.pendingTorque += t;
    } else {
        if (b)
            b->ApplyAngularImpulse(t, true);
        else
            live_.pendingAngularImpulse += t;
    }
}

bool RigidBody2D::sleeping() const {
    // With no body this is false, so false does not prove that the body is moving.
    return live_.body && !live_.body->IsAwake();
}

void RigidBody2D::wakeUp() {
    if (live_.body) live_.body->SetAwake(true);
}

} // namespace engine::physics
