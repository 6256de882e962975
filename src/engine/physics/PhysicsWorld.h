// The 2D physics world: a scene service and a System that keeps Box2D bodies in step with the
// nodes, reports contacts after each step, answers ray and point queries and routes the pointer.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/core/System.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PointerRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;

namespace engine {
class Scene;
}

namespace engine::physics {

class Collider2D;
class RigidBody2D;

constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit2D {
    NodeRef node;         // the hit collider's node
    Collider2D* collider; // valid until the next frame's deferred destroys
    Vec2 point;
    Vec2 normal;
    float distance = 0; // from the ray's origin; 0 when the origin is inside the collider
};

// Components may outlive the world but must not be enabled once it is gone.
class PhysicsWorld final : public System {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // System: pointer routing before the steps, then sync → step → write back → dispatch.
    void input(Scene&) override;
    void fixedStep(Scene&) override;
    // One step of dt seconds (fixedStep uses the scene's fixed step length).
    void step(float dt);

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Every collider the ray crosses within distance, nearest first. Colliders that hold the
    // origin are hits at distance 0. Disabled colliders and bodies out of simulation never hit.
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                         uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                        uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    // Colliders holding a world point, the one nearest the viewer first (lowest world z, then
    // the most recently created).
    std::vector<Collider2D*> overlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers,
                                             bool includeTriggers = true);
    Collider2D* overlapPoint(Vec2 point, uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    // What a ray from the camera through a screen point meets (uses the screen→world converter).
    Collider2D* pickScreen(Vec2 screenPx);

    // Set by the app: window pixels → world units through the main camera (default: identity).
    void setScreenToWorld(std::function<Vec2(Vec2)> fn);
    Vec2 screenToWorld(Vec2 px) const { return screenToWorld_(px); }
    // True while the UI holds the pointer, so colliders under it are not touched. Without one set,
    // the scene's ui::PointerGate decides.
    void setPointerBlocked(std::function<bool()> fn) { pointerBlocked_ = std::move(fn); }

    // Brings every body and collider up to date with its node and settings; queries call it, a
    // step calls it for bodies alone when nothing could meet a collider.
    void sync(bool colliders = true);
    b2World& box2d() { return *world_; }
    Scene& scene() const { return scene_; }

    // Called by the components.
    void add(RigidBody2D& rb);
    void remove(RigidBody2D& rb);
    void add(Collider2D& c);
    void remove(Collider2D& c);
    void bodyChanged(RigidBody2D& rb);
    // The collider needs the next sync (it was changed, enabled or disabled).
    void touch(Collider2D& c);
    Collider2D* colliderById(uint32_t id) const;
    size_t touchingPairs() const { return contacts_.touchingPairs(); }
    // Time inside the components' contact callbacks, summed while timing is on.
    void timeContactCallbacks(bool on) { contacts_.timeCallbacks(on); }
    std::chrono::nanoseconds contactCallbackTime() const { return contacts_.callbackTime(); }
    uint64_t contactCallbackTimings() const { return contacts_.callbackTimings(); }

private:
    void syncBody(RigidBody2D& rb, uint64_t version);
    // After the contact callbacks: only what they changed, created or removed.
    void syncChanged();
    void syncCollider(Collider2D& c, uint64_t version);
    void applyMass(RigidBody2D& rb);
    void applyPending(RigidBody2D& rb);
    void destroyBody(RigidBody2D& rb);
    void destroyFixture(Collider2D& c);
    void rebuildJoint(RigidBody2D& rb);
    void writeBack();
    bool queryable(const b2Fixture* f, uint32_t layerMask, bool includeTriggers) const;

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr; // anchor of the joints that freeze axes
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::unordered_map<uint32_t, Collider2D*> byId_;
    // Bumped when bodies come or go, so colliders look for their owner again.
    uint64_t topology_ = 1;
    uint64_t changes_ = 0;
    uint32_t nextId_ = 1;
    std::vector<Collider2D*> scratch_;
    // What the contact callbacks changed, while they run.
    bool dispatching_ = false;
    std::vector<RigidBody2D*> changedBodies_;
    std::vector<Collider2D*> changedColliders_;
    ContactTracker contacts_;
    PointerRouter pointer_;
    std::function<Vec2(Vec2)> screenToWorld_;
    std::function<bool()> pointerBlocked_;
};

} // namespace engine::physics
