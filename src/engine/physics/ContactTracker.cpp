#include "engine/physics/ContactTracker.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace engine::physics {
namespace {

void fillSide(ContactTracker::Side& s, Collider2D& c, const b2Fixture& f) {
    Node& n = c.node();
    s.collider = c.id();
    s.node = NodeRef(&n);
    RigidBody2D* rb = c.attachedBody();
    s.bodyNode = rb && &rb->node() != &n ? NodeRef(&rb->node()) : NodeRef();
    s.tag = n.tag();
    s.name = n.name();
    b2Vec2 v = f.GetBody()->GetLinearVelocity();
    s.velocity = {v.x, v.y};
}

Vec2 touchPoint(b2Contact& c, bool trigger) {
    if (!trigger && c.GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        c.GetWorldManifold(&wm);
        return {wm.points[0].x, wm.points[0].y};
    }
    // Sensors have no manifold: the middle of where the two shapes' boxes overlap.
    b2AABB a, b;
    c.GetFixtureA()->GetShape()->ComputeAABB(&a, c.GetFixtureA()->GetBody()->GetTransform(), 0);
    c.GetFixtureB()->GetShape()->ComputeAABB(&b, c.GetFixtureB()->GetBody()->GetTransform(), 0);
    b2Vec2 lo = b2Max(a.lowerBound, b.lowerBound), hi = b2Min(a.upperBound, b.upperBound);
    return {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
}

using Callback = void (Component::*)(const Contact2D&);

Callback callbackFor(int kind, bool trigger) {
    static constexpr Callback kSolid[] = {&Component::onCollisionEnter, &Component::onCollisionStay,
                                          &Component::onCollisionExit};
    static constexpr Callback kTrigger[] = {&Component::onTriggerEnter, &Component::onTriggerStay,
                                            &Component::onTriggerExit};
    return trigger ? kTrigger[kind] : kSolid[kind];
}

void callNode(Node* n, Callback cb, const Contact2D& contact) {
    if (!n || !n->activeInHierarchy()) return;
    // Callbacks may add or remove components; walk a copy and re-check each one.
    thread_local std::vector<Component*> list;
    size_t base = list.size();
    for (auto& c : n->components())
        list.push_back(c.get());
    size_t end = list.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled()) (c->*cb)(contact);
    }
    list.resize(base);
}

} // namespace

void ContactTracker::collect(b2World& world) {
    std::swap(prev_, cur_);
    cur_.clear();
    events_.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* a = Collider2D::fromFixture(fa);
        Collider2D* b = Collider2D::fromFixture(fb);
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        if (a->id() > b->id()) std::swap(a, b), std::swap(fa, fb);
        Pair& p = cur_.emplace_back();
        p.key = (uint64_t(a->id()) << 32) | b->id();
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.point = touchPoint(*c, p.trigger);
        fillSide(p.a, *a, *fa);
        fillSide(p.b, *b, *fb);
    }
    std::sort(cur_.begin(), cur_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Exits first, so leaving one thing and entering another reads in that order.
    std::vector<Event> enters, stays;
    size_t i = 0, j = 0;
    while (i < prev_.size() || j < cur_.size()) {
        if (j == cur_.size() || (i < prev_.size() && prev_[i].key < cur_[j].key)) {
            events_.push_back({Kind::Exit, prev_[i].trigger, &prev_[i]});
            ++i;
        } else if (i == prev_.size() || cur_[j].key < prev_[i].key) {
            enters.push_back({Kind::Enter, cur_[j].trigger, &cur_[j]});
            ++j;
        } else {
            if (prev_[i].trigger != cur_[j].trigger) {
                // Switched between solid and trigger while touching.
                events_.push_back({Kind::Exit, prev_[i].trigger, &prev_[i]});
                enters.push_back({Kind::Enter, cur_[j].trigger, &cur_[j]});
            } else {
                stays.push_back({Kind::Stay, cur_[j].trigger, &cur_[j]});
            }
            ++i, ++j;
        }
    }
    events_.insert(events_.end(), enters.begin(), enters.end());
    events_.insert(events_.end(), stays.begin(), stays.end());
}

void ContactTracker::dispatch() {
    for (const Event& e : events_) {
        deliver(e.kind, e.trigger, *e.pair, e.pair->a, e.pair->b);
        deliver(e.kind, e.trigger, *e.pair, e.pair->b, e.pair->a);
    }
    events_.clear();
}

void ContactTracker::deliver(Kind kind, bool trigger, const Pair& p, const Side& self, const Side& other) {
    Node* n = self.node.get();
    if (!n) return;
    Contact2D c;
    c.other = other.node;
    c.otherTag = other.tag;
    c.otherName = other.name;
    c.relativeVelocity = other.velocity - self.velocity;
    c.point = p.point;
    c.isTrigger = trigger;
    Callback cb = callbackFor(static_cast<int>(kind), trigger);
    callNode(n, cb, c);
    callNode(self.bodyNode.get(), cb, c);
}

} // namespace engine::physics
