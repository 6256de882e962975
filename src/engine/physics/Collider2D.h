// Box and circle colliders. A collider belongs to the nearest RigidBody2D on its node or above;
// without one it is a static collider that follows its node. Disabled colliders give no contacts,
// no query hits and no pointer events.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine::physics {

class PhysicsWorld;
class RigidBody2D;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    static void describe(FieldList<Collider2D>& f);
    void onEnable() override;
    void onDisable() override;

    // Centre offset in the node's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    // A trigger overlaps instead of colliding; it may be switched at any time.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    // Layer 0–15; two colliders meet when each one's mask holds the other's layer.
    int layer() const { return layer_; }
    void setLayer(int layer);
    uint32_t mask() const { return mask_; }
    void setMask(uint32_t mask);
    float friction() const { return friction_; }
    float bounciness() const { return bounciness_; }
    void setMaterial(float friction, float bounciness);
    float density() const { return density_; }
    void setDensity(float d);

    // The body this collider moves with, if any.
    RigidBody2D* attachedBody() const { return live_.owner; }
    // Whether a world point lies inside (after the last sync).
    bool containsPoint(Vec2 world) const;
    // Stable for the collider's life; orders contacts and picks.
    uint32_t id() const { return live_.id; }
    b2Fixture* box2dFixture() const { return live_.fixture; }
    // The collider a Box2D fixture was made for.
    static Collider2D* fromFixture(const b2Fixture* f);

protected:
    // The shape in the body's frame: centre and rotation relative to the body, and world scale.
    struct Placement {
        Vec2 center;
        float angle = 0;
        Vec2 scale{1, 1};
        bool operator==(const Placement&) const = default;
    };
    virtual std::unique_ptr<b2Shape> makeShape(const Placement& p) const = 0;
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = default; // used to reset
        PhysicsWorld* world = nullptr;
        uint32_t id = 0;
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr; // the static body of a collider without a RigidBody2D
        RigidBody2D* owner = nullptr;
        bool ownerHere = false; // the owner is on this collider's node
        Placement placement;
        uint64_t builtVersion = 0;
        uint64_t topology = 0;
        bool shapeDirty = true;
        // Where this step's contacts keep what they tell about the collider.
        uint64_t sideStep = 0;
        uint32_t side = 0;
    };
    void attachWorld();

    Vec2 offset_;
    bool trigger_ = false;
    int layer_ = 0;
    uint32_t mask_ = 0xffffffffu;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    Live live_;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    static void describe(FieldList<BoxCollider2D>& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

protected:
    std::unique_ptr<b2Shape> makeShape(const Placement& p) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    static void describe(FieldList<CircleCollider2D>& f);
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<b2Shape> makeShape(const Placement& p) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine::physics
