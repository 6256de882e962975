// A physics body on a node: its colliders (on the node and below it) move with it, and the world
// writes its simulated position and rotation back to the node after every step.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Joint;

namespace engine::physics {

class PhysicsWorld;
class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode {
    Force,  // applied over the next step: Δv = F·dt/m
    Impulse // applied at once: Δv = J/m
};

class RigidBody2D : public ComponentOf<RigidBody2D> {
public:
    static constexpr const char* kTypeName = "RigidBody2D";

    RigidBody2D() = default;
    RigidBody2D(const RigidBody2D&) = default;
    ~RigidBody2D() override;

    static void describe(FieldList<RigidBody2D>& f);
    void onEnable() override;
    void onDisable() override;

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType t);
    // Mass whatever the colliders' size (1 unless set).
    float mass() const { return mass_; }
    void setMass(float m);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    // Frozen world axes and rotation.
    bool freezeX() const { return freezeX_; }
    bool freezeY() const { return freezeY_; }
    bool freezeRotation() const { return freezeRotation_; }
    void setConstraints(bool freezeX, bool freezeY, bool freezeRotation);
    // Out of simulation: no motion, contacts or queries; settings and velocity are kept.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    // Continuous collision, for fast small bodies.
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSec);
    void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
    void addTorque(float t, ForceMode mode = ForceMode::Force);
    bool sleeping() const;
    void wakeUp();

    b2Body* box2dBody() const { return live_.body; }

private:
    friend class PhysicsWorld;
    // Runtime links to the world; a copy starts without them.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = default; // used to reset
        PhysicsWorld* world = nullptr;
        b2Body* body = nullptr;
        b2Joint* joint = nullptr;
        uint64_t writtenVersion = 0;
        Vec2 writtenPos;
        float writtenAngle = 0;
        std::vector<Collider2D*> colliders;
        // What was asked before the body existed.
        Vec2 pendingVelocity;
        float pendingAngular = 0;
        Vec2 pendingForce, pendingImpulse;
        float pendingTorque = 0, pendingAngularImpulse = 0;
        bool settingsDirty = true;
        bool massDirty = true;
    };
    void attachWorld();
    void settingsChanged();

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool freezeX_ = false, freezeY_ = false, freezeRotation_ = false;
    bool simulated_ = true;
    bool continuous_ = false;
    Live live_;
};

} // namespace engine::physics
