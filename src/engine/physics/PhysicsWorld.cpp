/*
 * Mirrors nodes into a Box2D world and carries simulated motion back to them. Each component's
 * live_ holds its Box2D pointers together with the transform version last applied, so sync works
 * by comparing versions and dirty flags and skips what has not changed. A step runs sync, Box2D's
 * solver, writeBack, contact collection, the callbacks, and then a small sync of what the
 * callbacks touched. Ray and point queries run a full sync first, so they see nodes moved since
 * the last step. Destroying a body or fixture must clear the pointers to it in live_, because
 * Box2D frees the objects at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/ui/PointerGate.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace engine::physics {
namespace {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1).
Vec2 rotate(Vec2 v, float deg) {
    float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The tolerance is absolute and per axis; it absorbs the rounding left by going to world space and
// back.
bool near(const Vec2& a, const Vec2& b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f;
}

// The nearest body on the node or above it that can carry colliders.
RigidBody2D* ownerOf(const Node& n) {
    // Starts at the node itself and passes over disabled bodies, so a collider under a disabled
    // body falls to the next enabled one further up. Null means the collider stands on a static
    // body of its own.
    for (const Node* p = &n; p; p = p->parent())
        for (RigidBody2D* rb : p->getComponents<RigidBody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Transform versions of nodes that mostly share a parent, the parent's worked out once. Valid while
// no transform changes.
class Versions {
public:
    // The larger of the node's version and its parent's, so a move of either shows. The cache
    // holds one parent: a run of siblings costs one look-up, and a change of parent works it out
    // afresh.
    uint64_t of(const Node& n) {
        const Node* up = n.parent();
        if (!up) return n.localVersion();
        if (up != parent_) parent_ = up, parentVersion_ = up->transformVersion();
        return std::max(n.localVersion(), parentVersion_);
    }

private:
    const Node* parent_ = nullptr;
    uint64_t parentVersion_ = 0;
};

template <class T> void eraseAll(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Fills the gap with the last element instead of shifting the rest, so the order of the list is
// not kept. An absent element leaves the list as it was.
template <class T> void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(std::function<bool(const b2Fixture*)> accept, float length)
        : accept_(std::move(accept)), length_(length) {}
    // Box2D reads the return value: -1 passes over this fixture and carries on, 1 carries on with
    // the ray unclipped. The fraction becomes a distance through the ray's length: 0.25 of a ray
    // of 40 is 10. Hits arrive in no useful order, so raycastAll sorts them.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!accept_(f)) return -1.0f;
        Collider2D* c = Collider2D::fromFixture(f);
        hits.push_back({NodeRef(&c->node()), c, fromB2(point), fromB2(normal), fraction * length_});
        return 1.0f; // keep the full length: every hit is wanted
    }
    std::vector<RaycastHit2D> hits;

private:
    std::function<bool(const b2Fixture*)> accept_;
    float length_;
};

class PointCollector final : public b2QueryCallback {
public:
    PointCollector(b2Vec2 p, std::function<bool(const b2Fixture*)> accept)
        : p_(p), accept_(std::move(accept)) {}
    // The broad phase offers fixtures whose bounding boxes meet the query box; TestPoint then asks
    // the exact shape. Returning true keeps the query going.
    bool ReportFixture(b2Fixture* f) override {
        if (accept_(f) && f->TestPoint(p_)) found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;

private:
    b2Vec2 p_;
    std::function<bool(const b2Fixture*)> accept_;
};

} // namespace

// Gravity is zero until setGravity is called. The ground body has no fixtures, so nothing can
// touch it.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(scene),
      screenToWorld_([](Vec2 p) { return p; }) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
    scene.setService<PhysicsWorld>(this);
}

// live_ is emptied because its Box2D pointers die with world_, which goes right after this body
// runs.
PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world; they must forget it, and new ones must not find it.
    for (RigidBody2D* rb : bodies_)
        rb->live_ = {};
    for (Collider2D* c : colliders_)
        c->live_ = {};
    // Another world may have taken the service since; that one is left in place.
    if (scene_.service<PhysicsWorld>() == this) scene_.setService<PhysicsWorld>(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
}

void PhysicsWorld::setScreenToWorld(std::function<Vec2(Vec2)> fn) {
    // An empty function restores the identity, so screenToWorld_ can be called at all times.
    screenToWorld_ = fn ? std::move(fn) : [](Vec2 p) { return p; };
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::add(RigidBody2D& rb) {
    // The Box2D body is not made here but in the next syncBody.
    rb.live_.world = this;
    bodies_.push_back(&rb);
    ++topology_;
    if (dispatching_) changedBodies_.push_back(&rb);
}

// The order matters: destroyBody works from live_ and lets the colliders go, so live_ is cleared
// last. That also drops the velocity destroyBody saved, which a body that is merely disabled
// keeps.
void PhysicsWorld::remove(RigidBody2D& rb) {
    destroyBody(rb);
    eraseOne(bodies_, &rb);
    // bodyChanged appends without looking, so the same body may be in the list several times; all
    // entries must go before the pointer goes stale.
    if (dispatching_) eraseAll(changedBodies_, &rb);
    rb.live_ = {};
}

void PhysicsWorld::add(Collider2D& c) {
    c.live_.world = this;
    // Ids count up from 1, and a collider that is removed and added again gets a new one.
    c.live_.id = nextId_++;
    colliders_.push_back(&c);
    byId_[c.live_.id] = &c;
    if (dispatching_) changedColliders_.push_back(&c);
}

void PhysicsWorld::remove(Collider2D& c) {
    destroyFixture(c);
    eraseOne(colliders_, &c);
    if (dispatching_) eraseAll(changedColliders_, &c);
    // The id is read from live_, so the map entry goes before live_ is cleared.
    byId_.erase(c.live_.id);
    c.live_ = {};
}

void PhysicsWorld::bodyChanged(RigidBody2D& rb) {
    rb.live_.settingsDirty = true;
    // Enabling or disabling a body can change which one is nearest to a collider, so colliders
    // without a body on their own node search again.
    ++topology_;
    ++changes_;
    if (dispatching_) changedBodies_.push_back(&rb);
}

void PhysicsWorld::touch(Collider2D& c) {
    ++changes_;
    if (dispatching_) changedColliders_.push_back(&c);
}

Collider2D* PhysicsWorld::colliderById(uint32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// --- keeping Box2D in step with the nodes ---------------------------------------------------

void PhysicsWorld::sync(bool colliders) {
    // Bodies first, so colliders find their owners' bodies; syncing moves no node.
    Versions versions;
    // The version covers the node and its ancestors, so moving a parent moves the body too.
    for (size_t i = 0; i < bodies_.size(); ++i)
        syncBody(*bodies_[i], versions.of(bodies_[i]->node()));
    for (size_t i = 0; colliders && i < colliders_.size(); ++i)
        syncCollider(*colliders_[i], versions.of(colliders_[i]->node()));
    // Runs after the fixtures exist, since mass and inertia are worked out from them, and pushes
    // come after mass: an impulse of 10 on a mass of 2 must add a speed of 5, whatever the
    // fixtures' densities add up to.
    for (RigidBody2D* rb : bodies_) {
        if (rb->live_.massDirty) applyMass(*rb);
        if (rb->live_.body) applyPending(*rb);
    }
}

// Colliders elsewhere that a new or removed body would take over or let go are settled by the next
// full sync, before the next step or query.
void PhysicsWorld::syncChanged() {
    Versions versions;
    // The colliders are copied out before syncBody, because destroyBody empties the list. Repeated
    // entries do no harm: the second visit finds the work done.
    for (RigidBody2D* rb : changedBodies_) {
        // A body that goes leaves its colliders to find a new home.
        for (Collider2D* c : rb->live_.colliders)
            changedColliders_.push_back(c);
        syncBody(*rb, versions.of(rb->node()));
    }
    for (Collider2D* c : changedColliders_)
        syncCollider(*c, versions.of(c->node()));
    for (RigidBody2D* rb : changedBodies_) {
        if (rb->live_.massDirty) applyMass(*rb);
        if (rb->live_.body) applyPending(*rb);
    }
    changedBodies_.clear();
    changedColliders_.clear();
}

void PhysicsWorld::syncBody(RigidBody2D& rb, uint64_t v) {
    auto& L = rb.live_;
    // live_ survives here, so enabling the component again builds a new body with the saved
    // velocity.
    if (!rb.isActiveAndEnabled()) {
        if (L.body) destroyBody(rb);
        return;
    }
    Node& n = rb.node();
    // Indexed by the value of type_, so the order here must match BodyType's.
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    b2BodyType type = kTypes[static_cast<int>(rb.type_)];
    if (!L.body) {
        b2BodyDef def;
        def.type = type;
        Vec2 p = n.worldPosition().xy();
        // A position that is not finite would spoil the simulation; the body starts at the origin
        // instead.
        def.position = finite(p) ? toB2(p) : b2Vec2(0, 0);
        def.angle = n.worldRotationDeg() * kDegToRad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        L.body = world_->CreateBody(&def);
        // Velocity set before the body existed, or saved by destroyBody. The angular part is kept
        // in degrees per second and Box2D takes radians.
        L.body->SetLinearVelocity(toB2(L.pendingVelocity));
        L.body->SetAngularVelocity(L.pendingAngular * kDegToRad);
        // Recording the version now keeps the jump below from running for a body just placed
        // there, while settingsDirty sends it through the settings block.
        L.writtenVersion = v;
        L.writtenPos = fromB2(L.body->GetPosition());
        L.writtenAngle = L.body->GetAngle();
        L.settingsDirty = true;
        ++topology_;
    }
    b2Body& b = *L.body;
    if (L.settingsDirty) {
        L.settingsDirty = false;
        if (b.GetType() != type) b.SetType(type);
        b.SetLinearDamping(std::max(0.0f, rb.linearDrag_));
        b.SetAngularDamping(std::max(0.0f, rb.angularDrag_));
        b.SetGravityScale(rb.gravityScale_);
        b.SetBullet(rb.continuous_);
        b.SetFixedRotation(rb.freezeRotation_);
        if (b.IsEnabled() != rb.simulated_) b.SetEnabled(rb.simulated_);
        // Changing the type or fixed rotation makes Box2D work out the mass from the fixtures
        // again, so the component's own mass has to be put back.
        L.massDirty = true;
        rebuildJoint(rb);
    }
    // writeBack records the version its own writes produce, so a difference here means something
    // else moved the node or one of its ancestors.
    if (v != L.writtenVersion) {
        // Moved by code: the body jumps to the node.
        Vec2 p = n.worldPosition().xy();
        if (finite(p)) b.SetTransform(toB2(p), n.worldRotationDeg() * kDegToRad);
        // A sleeping body would otherwise hang where it was put, without falling or meeting
        // anything.
        b.SetAwake(true);
        L.writtenVersion = v;
        L.writtenPos = fromB2(b.GetPosition());
        L.writtenAngle = b.GetAngle();
        // The joint is anchored at the old position and would pull the body back there.
        if (L.joint) rebuildJoint(rb);
    }
}

// Pushes asked for before the body existed; applied once its mass is known.
void PhysicsWorld::applyPending(RigidBody2D& rb) {
    auto& L = rb.live_;
    b2Body& b = *L.body;
    // Each sync comes through here for each body, and applying a push wakes the body; the tests
    // for zero let resting bodies sleep.
    if (L.pendingForce.x != 0 || L.pendingForce.y != 0) b.ApplyForceToCenter(toB2(L.pendingForce), true);
    if (L.pendingImpulse.x != 0 || L.pendingImpulse.y != 0)
        b.ApplyLinearImpulseToCenter(toB2(L.pendingImpulse), true);
    if (L.pendingTorque != 0) b.ApplyTorque(L.pendingTorque, true);
    if (L.pendingAngularImpulse != 0) b.ApplyAngularImpulse(L.pendingAngularImpulse, true);
    // Cleared so that the next sync does not push again.
    L.pendingForce = L.pendingImpulse = {};
    L.pendingTorque = L.pendingAngularImpulse = 0;
}

// Lets Box2D derive mass, centre and inertia from the fixtures, then scales to the component's
// mass. Fixtures weighing 4 with inertia 8 under a mass of 1 give a factor of 0.25 and inertia 2.
// Without mass from the fixtures the inertia is left unscaled. A missing body may clear the flag:
// creating one sets it again.
void PhysicsWorld::applyMass(RigidBody2D& rb) {
    auto& L = rb.live_;
    L.massDirty = false;
    if (!L.body || L.body->GetType() != b2_dynamicBody) return;
    L.body->ResetMassData();
    b2MassData md;
    L.body->GetMassData(&md);
    float m = std::max(rb.mass_, 1e-4f);
    if (md.mass > 0) md.I *= m / md.mass;
    md.mass = m;
    L.body->SetMassData(&md);
}

// Holds frozen axes with a joint to the ground, anchored where the body is now. Needs L.body. The
// old joint goes first, so unfreezing both axes or leaving the dynamic type ends with none.
void PhysicsWorld::rebuildJoint(RigidBody2D& rb) {
    auto& L = rb.live_;
    if (L.joint) world_->DestroyJoint(L.joint), L.joint = nullptr;
    if (rb.type_ != BodyType::Dynamic || (!rb.freezeX_ && !rb.freezeY_)) return;
    b2Vec2 at = L.body->GetPosition();
    if (rb.freezeX_ && rb.freezeY_) {
        // Pins the position on both axes but leaves rotation free; freezeRotation_ is handled by
        // the body's fixed rotation.
        b2RevoluteJointDef def;
        def.Initialize(ground_, L.body, at);
        L.joint = world_->CreateJoint(&def);
    } else {
        // A wheel joint without a spring: free along one axis and in rotation.
        b2WheelJointDef def;
        // The axis given is the one left free: freezing x lets the body slide along (0, 1).
        def.Initialize(ground_, L.body, at, rb.freezeX_ ? b2Vec2(0, 1) : b2Vec2(1, 0));
        L.joint = world_->CreateJoint(&def);
    }
}

void PhysicsWorld::syncCollider(Collider2D& c, uint64_t v) {
    auto& L = c.live_;
    if (!c.isActiveAndEnabled()) {
        if (L.fixture) destroyFixture(c);
        return;
    }
    Node& n = c.node();
    bool moved = v != L.builtVersion;
    // A body on the collider's own node is the nearest there can be: bodies coming or going
    // elsewhere do not change it. (Bodies are synced first: one that is there is active.)
    bool ownedHere = L.fixture && L.owner && &L.owner->node() == &n && L.owner->live_.body;
    // Looks for an owner again when the node moved, when bodies came or went, or when there is no
    // fixture yet. A new owner means a new fixture, since Box2D cannot move one between bodies.
    if (!ownedHere && (moved || L.topology != topology_ || !L.fixture)) {
        RigidBody2D* owner = ownerOf(n);
        if (owner && !owner->live_.body) owner = nullptr; // its body comes with the next sync
        if (owner != L.owner || !L.fixture) {
            // This also sets L.owner to null and takes the collider off the old owner's list, so
            // the new owner is stored afterwards.
            destroyFixture(c);
            L.owner = owner;
            L.ownerHere = owner && &owner->node() == &n;
            L.shapeDirty = true;
        }
        L.topology = topology_;
    }
    if (!moved && !L.shapeDirty) return;
    L.builtVersion = v;

    Vec2 bodyPos;
    float bodyDeg;
    if (L.owner) {
        // The pose comes from the Box2D body, as the fixture is placed in that body's frame.
        bodyPos = fromB2(L.owner->live_.body->GetPosition());
        bodyDeg = L.owner->live_.body->GetAngle() * kRadToDeg;
    } else {
        bodyPos = n.worldPosition().xy();
        bodyDeg = n.worldRotationDeg();
    }
    Vec3 s = n.lossyScale();
    Collider2D::Placement pl;
    // World position brought into the body's frame. With the body at (10, 0) turned by 90 degrees,
    // a centre at world (10, 2) is (0, 2) away and, turned back, lies at (2, 0).
    pl.center = rotate(n.worldMatrix().apply(c.offset_) - bodyPos, -bodyDeg);
    pl.angle = n.worldRotationDeg() - bodyDeg;
    // Shapes take sizes without sign; a mirrored node still mirrors the offset, through the world
    // matrix above.
    pl.scale = {std::abs(s.x), std::abs(s.y)};
    // Leaves before anything is torn down, so a fixture that exists stays as it was.
    if (!finite(pl.center) || !finite(bodyPos)) return;

    if (!L.owner) {
        if (!L.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            L.ownBody = world_->CreateBody(&def);
        }
        // A collider without an owner follows its node by moving this static body, which needs no
        // new fixture as long as its place relative to the body holds.
        L.ownBody->SetTransform(toB2(bodyPos), bodyDeg * kDegToRad);
    }
    // Compares places relative to the body. If a body goes from (0, 0) to (5, 0) with a child
    // collider one unit to its right, the centre is (1, 0) both times and the fixture, with its
    // contacts, is kept.
    bool same = L.fixture && !L.shapeDirty && near(pl.center, L.placement.center) &&
                std::abs(pl.angle - L.placement.angle) < 1e-4f && near(pl.scale, L.placement.scale);
    if (same) return;
    // Not destroyFixture: that would also give up the owner and the static body, which are still
    // needed below.
    if (L.fixture) {
        b2Body* b = L.fixture->GetBody();
        b->DestroyFixture(L.fixture);
        L.fixture = nullptr;
    }
    L.shapeDirty = false;
    L.placement = pl;
    // Box2D copies the shape in CreateFixture, so this one may die at the end of the function.
    std::unique_ptr<b2Shape> shape = c.makeShape(pl);
    b2FixtureDef def;
    def.shape = shape.get();
    def.density = std::max(0.0f, c.density_);
    def.friction = std::max(0.0f, c.friction_);
    def.restitution = std::max(0.0f, c.bounciness_);
    def.restitutionThreshold = 0.0f; // bouncy things bounce at any speed
    def.isSensor = c.trigger_;
    // Box2D has 16 category bits: layer 3 gives 0x0008. A layer of 16 or more gives no bit, so the
    // fixture meets nothing, though queries still find layers up to 31.
    def.filter.categoryBits = static_cast<uint16>(c.layer_ < 16 ? 1u << c.layer_ : 0u);
    def.filter.maskBits = static_cast<uint16>(c.mask_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2Body* body = L.owner ? L.owner->live_.body : L.ownBody;
    L.fixture = body->CreateFixture(&def);
    if (L.owner) {
        auto& list = L.owner->live_.colliders;
        // A rebuilt fixture comes here with its collider already listed; a second entry would
        // outlive the eraseOne in destroyFixture.
        if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
        // A new fixture alters the mass Box2D worked out, so applyMass has to run after the
        // colliders are done.
        L.owner->live_.massDirty = true;
    }
}

// Releases everything the collider holds in Box2D and may be called when it holds nothing. The
// fixture goes before its body, because destroying the body would free it. Leaving shapeDirty set
// makes the next sync of an enabled collider build again.
void PhysicsWorld::destroyFixture(Collider2D& c) {
    auto& L = c.live_;
    if (L.fixture) {
        L.fixture->GetBody()->DestroyFixture(L.fixture);
        L.fixture = nullptr;
    }
    if (L.ownBody) {
        world_->DestroyBody(L.ownBody);
        L.ownBody = nullptr;
    }
    if (L.owner) {
        eraseOne(L.owner->live_.colliders, &c);
        L.owner->live_.massDirty = true;
        L.owner = nullptr;
    }
    L.shapeDirty = true;
}

void PhysicsWorld::destroyBody(RigidBody2D& rb) {
    auto& L = rb.live_;
    if (!L.body) return;
    // Its fixtures and joint go with it; the colliders find a new home at the next sync.
    for (Collider2D* c : L.colliders) {
        c->live_.fixture = nullptr;
        c->live_.owner = nullptr;
        c->live_.shapeDirty = true;
    }
    L.colliders.clear();
    // Saved for the next body this component gets, in the units syncBody reads back.
    L.pendingVelocity = fromB2(L.body->GetLinearVelocity());
    L.pendingAngular = L.body->GetAngularVelocity() * kRadToDeg;
    world_->DestroyBody(L.body);
    L.body = nullptr;
    L.joint = nullptr;
    ++topology_;
}

// Copies the solver's poses to the nodes and records the resulting versions, so the next sync does
// not mistake these writes for moves made by code.
void PhysicsWorld::writeBack() {
    // Bodies usually share a parent: its inverse transform and version are worked out once. They
    // hold while only the parent's children are written, so any other write drops them.
    const Node* parent = nullptr;
    uint64_t parentVersion = 0;
    Affine2D toLocal;
    float parentDeg = 0;
    // Nothing else in the step touches the nodes' transforms or the bodies' lists of colliders: ask for
    // them all first, so the misses overlap instead of coming one body at a time.
    for (RigidBody2D* rb : bodies_) {
        rb->node().prefetchTransform();
        __builtin_prefetch(rb->live_.colliders.data());
    }
    for (RigidBody2D* rb : bodies_) {
        auto& L = rb->live_;
        if (!L.body || L.body->GetType() == b2_staticBody || !L.body->IsEnabled()) continue;
        Vec2 p = fromB2(L.body->GetPosition());
        float a = L.body->GetAngle();
        // An exact comparison on purpose: a body at rest has the same bits as before, its node is
        // not written and its version stays.
        if (p == L.writtenPos && a == L.writtenAngle) continue;
        Node& n = rb->node();
        const Node* up = n.parent();
        if (up && up != parent) {
            parent = up;
            parentVersion = up->transformVersion();
            toLocal = up->worldMatrix().inverse();
            parentDeg = up->worldRotationDeg();
        }
        auto version = [&] { return up ? std::max(n.localVersion(), parentVersion) : n.localVersion(); };
        // Colliders that were current stay current: the write moves them with their body.
        auto& current = scratch_;
        // Taken before the write, while the old versions can still be compared. A collider already
        // out of date is left out, so the next sync still updates it.
        current.clear();
        uint64_t was = version();
        for (Collider2D* c : L.colliders)
            if (c->live_.builtVersion == (&c->node() == &n ? was : c->node().transformVersion()))
                current.push_back(c);
        // Box2D works in world space, so the position goes through the parent's inverse. The
        // node's z is kept.
        n.setLocalPosition({up ? toLocal.apply(p) : p, n.localPosition().z});
        // A body at 90 degrees under a parent at 30 gets a local rotation of 60.
        if (a != L.writtenAngle) n.setLocalRotationDeg(a * kRadToDeg - (up ? parentDeg : 0.0f));
        L.writtenPos = p;
        L.writtenAngle = a;
        L.writtenVersion = version();
        for (Collider2D* c : current)
            c->live_.builtVersion = &c->node() == &n ? L.writtenVersion : c->node().transformVersion();
        // A root may be an ancestor of the cached parent, whose inverse and version would then be
        // stale.
        if (!up) parent = nullptr;
    }
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(Scene& scene) {
    step(scene.time().fixedDeltaTime);
}

void PhysicsWorld::step(float dt) {
    // Box2D pairs a fixture only with one on a dynamic body: without such a body a step meets
    // nothing, and colliders (a field of wandering cats' own) are placed at the next query instead.
    bool meets = std::any_of(bodies_.begin(), bodies_.end(),
                             [](const RigidBody2D* rb) { return rb->type_ == BodyType::Dynamic; });
    sync(meets);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Nodes are written before the callbacks run, so these see positions as the step left them.
    writeBack();
    contacts_.collect(*world_);
    // While this is set, add, bodyChanged and touch also note what they were given, which is all
    // that syncChanged visits. It is cleared before syncChanged empties those lists.
    dispatching_ = true;
    contacts_.dispatch();
    dispatching_ = false;
    // Bodies of nodes destroyed or disabled by the callbacks go now, before anyone queries.
    syncChanged();
}

void PhysicsWorld::input(Scene& scene) {
    Input* in = scene.service<Input>();
    if (!in) return;
    bool blocked = false;
    if (pointerBlocked_)
        blocked = pointerBlocked_();
    else if (auto* gate = scene.service<ui::PointerGate>())
        blocked = gate->taken();
    // The router is called when blocked as well, with the flag telling it so.
    pointer_.route(*this, *in, blocked);
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsWorld::queryable(const b2Fixture* f, uint32_t layerMask, bool includeTriggers) const {
    Collider2D* c = Collider2D::fromFixture(f);
    if (!c || !c->isActiveAndEnabled()) return false;
    if (f->IsSensor() && !includeTriggers) return false;
    // The bound comes first because shifting a 32-bit value by 32 or more is undefined.
    return c->layer_ < 32 && (layerMask & (1u << c->layer_)) != 0;
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   uint32_t layerMask, bool includeTriggers) {
    float len = direction.length();
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(len > 0) || !(distance > 0) || !finite(origin)) return {};
    sync();
    // Keeps the end point finite when the caller passes infinity as the distance.
    distance = std::min(distance, 1e6f);
    Vec2 dir = direction / len;
    auto accept = [&](const b2Fixture* f) { return queryable(f, layerMask, includeTriggers); };
    RayCollector rays(accept, distance);
    world_->RayCast(&rays, toB2(origin), toB2(origin + dir * distance));
    // Box2D skips shapes that hold the origin; they are the nearest hits of all.
    PointCollector inside(toB2(origin), accept);
    b2AABB box;
    // The tiny box serves the broad phase; PointCollector still tests the exact origin.
    box.lowerBound = toB2(origin - Vec2(1e-4f, 1e-4f));
    box.upperBound = toB2(origin + Vec2(1e-4f, 1e-4f));
    world_->QueryAABB(&inside, box);
    for (b2Fixture* f : inside.found) {
        Collider2D* c = Collider2D::fromFixture(f);
        bool already =
            std::any_of(rays.hits.begin(), rays.hits.end(), [&](auto& h) { return h.collider == c; });
        // There is no surface crossing to report, so the hit takes the origin as its point and
        // faces back along the ray.
        if (!already) rays.hits.push_back({NodeRef(&c->node()), c, origin, -dir, 0.0f});
    }
    // Equal distances go to the lower id, so several colliders around the origin come out in the
    // same order each time.
    std::stable_sort(rays.hits.begin(), rays.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
    });
    // A member of a local is not moved by a plain return; without std::move the hits would be
    // copied.
    return std::move(rays.hits);
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                  uint32_t layerMask, bool includeTriggers) {
    auto hits = raycastAll(origin, direction, distance, layerMask, includeTriggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Collider2D*> PhysicsWorld::overlapPointAll(Vec2 point, uint32_t layerMask, bool includeTriggers) {
    if (!finite(point)) return {};
    sync();
    PointCollector q(toB2(point),
                     [&](const b2Fixture* f) { return queryable(f, layerMask, includeTriggers); });
    b2AABB box;
    box.lowerBound = toB2(point - Vec2(1e-4f, 1e-4f));
    box.upperBound = toB2(point + Vec2(1e-4f, 1e-4f));
    world_->QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found)
        out.push_back(Collider2D::fromFixture(f));
    // Of ids 3 and 7 at the same z, 7 comes first: the newer one is taken as lying on top. Rays
    // break ties the other way round.
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->node().worldPosition().z, zb = b->node().worldPosition().z;
        return za != zb ? za < zb : a->id() > b->id();
    });
    return out;
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers) {
    auto all = overlapPointAll(point, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

Collider2D* PhysicsWorld::pickScreen(Vec2 screenPx) {
    // Uses the default arguments: all layers, triggers included.
    return overlapPoint(screenToWorld(screenPx));
}

} // namespace engine::physics
