#include "engine/physics/ContactTracker.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <atomic>
#include <box2d/box2d.h>

namespace engine::physics {
namespace {

unsigned hooksOf(const Node& n) {
    unsigned bits = 0;
    for (auto& c : n.components())
        bits |= c->contactHooks();
    return bits;
}

void fillSide(ContactTracker::Side& s, Collider2D& c, const b2Fixture& f) {
    Node& n = c.node();
    s.collider = c.id();
    s.node = NodeRef(&n);
    RigidBody2D* rb = c.attachedBody();
    bool apart = rb && &rb->node() != &n;
    s.bodyNode = apart ? NodeRef(&rb->node()) : NodeRef();
    s.hooks = hooksOf(n) | (apart ? hooksOf(rb->node()) : 0u);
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

// Whether any live component of the node overrides the callback (bit as in contactHooks).
bool hears(const Node* n, unsigned bit) {
    if (!n || !n->activeInHierarchy()) return false;
    for (auto& c : n->components())
        if ((c->contactHooks() & bit) && c->isActiveAndEnabled()) return true;
    return false;
}

void callNode(Node* n, Callback cb, unsigned bit, const Contact2D& contact) {
    if (!hears(n, bit)) return;
    // Callbacks may add or remove components; walk a copy and re-check each one.
    thread_local std::vector<Component*> list;
    size_t base = list.size();
    for (auto& c : n->components())
        if (c->contactHooks() & bit) list.push_back(c.get());
    size_t end = list.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled()) (c->*cb)(contact);
    }
    list.resize(base);
}

// Steps are numbered across all trackers, so a collider's side from another world's step is never
// taken for this one's.
std::atomic<uint64_t> stepCount{0};

} // namespace

uint32_t ContactTracker::sideOf(Collider2D& c, const b2Fixture& f) {
    auto& L = c.live_;
    if (L.sideStep == step_) return L.side;
    if (sides_ == curSides_.size()) curSides_.emplace_back();
    fillSide(curSides_[sides_], c, f);
    L.sideStep = step_;
    L.side = static_cast<uint32_t>(sides_);
    return static_cast<uint32_t>(sides_++);
}

void ContactTracker::collect(b2World& world) {
    std::swap(prev_, cur_);
    std::swap(prevSides_, curSides_);
    std::swap(prevOrder_, curOrder_);
    events_.clear();
    step_ = ++stepCount;
    sides_ = 0;
    size_t n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* a = Collider2D::fromFixture(fa);
        Collider2D* b = Collider2D::fromFixture(fb);
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        if (a->id() > b->id()) std::swap(a, b), std::swap(fa, fb);
        if (n == cur_.size()) cur_.emplace_back();
        Pair& p = cur_[n++];
        p.key = (uint64_t(a->id()) << 32) | b->id();
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.contact = c;
        p.a = sideOf(*a, *fa);
        p.b = sideOf(*b, *fb);
    }
    cur_.resize(n);
    curOrder_.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        curOrder_[i] = i;
    std::sort(curOrder_.begin(), curOrder_.end(),
              [&](uint32_t x, uint32_t y) { return cur_[x].key < cur_[y].key; });

    // Exits first, so leaving one thing and entering another reads in that order.
    enters_.clear();
    stays_.clear();
    auto eventOf = [&](Kind k, Pair& p) {
        p.point = touchPoint(*p.contact, p.trigger);
        return Event{k, p.trigger, &p, &curSides_[p.a], &curSides_[p.b]};
    };
    // A pair at rest is most of the field: its point is worked out only for those listening to
    // stays or exits, and otherwise stays where the pair last had one.
    auto stayOf = [&](const Pair& was, Pair& now) {
        unsigned heard = curSides_[now.a].hooks | curSides_[now.b].hooks;
        unsigned shift = now.trigger ? 3u : 0u;
        if (heard & ((1u << (1 + shift)) | (1u << (2 + shift)))) return eventOf(Kind::Stay, now);
        now.point = was.point;
        return Event{Kind::Stay, now.trigger, &now, &curSides_[now.a], &curSides_[now.b]};
    };
    auto exitOf = [&](const Pair& p) {
        return Event{Kind::Exit, p.trigger, &p, &prevSides_[p.a], &prevSides_[p.b]};
    };
    size_t i = 0, j = 0;
    const size_t np = prevOrder_.size();
    while (i < np || j < n) {
        const Pair* was = i < np ? &prev_[prevOrder_[i]] : nullptr;
        Pair* now = j < n ? &cur_[curOrder_[j]] : nullptr;
        if (!now || (was && was->key < now->key)) {
            events_.push_back(exitOf(*was));
            ++i;
        } else if (!was || now->key < was->key) {
            enters_.push_back(eventOf(Kind::Enter, *now));
            ++j;
        } else {
            if (was->trigger != now->trigger) {
                // Switched between solid and trigger while touching.
                events_.push_back(exitOf(*was));
                enters_.push_back(eventOf(Kind::Enter, *now));
            } else {
                stays_.push_back(stayOf(*was, *now));
            }
            ++i, ++j;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    events_.insert(events_.end(), stays_.begin(), stays_.end());
}

void ContactTracker::dispatch() {
    for (const Event& e : events_) {
        deliver(e.kind, e.trigger, *e.pair, *e.a, *e.b);
        deliver(e.kind, e.trigger, *e.pair, *e.b, *e.a);
    }
    events_.clear();
}

void ContactTracker::deliver(Kind kind, bool trigger, const Pair& p, const Side& self, const Side& other) {
    unsigned bit = 1u << (static_cast<unsigned>(kind) + (trigger ? 3u : 0u));
    // Exits come from the step before, when the components may have been others.
    if (kind != Kind::Exit && !(self.hooks & bit)) return;
    Node* n = self.node.get();
    if (!n) return;
    if (!hears(n, bit) && !hears(self.bodyNode.get(), bit)) return;
    Contact2D& c = contact_;
    c.other = other.node;
    c.otherTag = other.tag;
    c.otherName = other.name;
    c.relativeVelocity = other.velocity - self.velocity;
    c.point = p.point;
    c.isTrigger = trigger;
    Callback cb = callbackFor(static_cast<int>(kind), trigger);
    callNode(n, cb, bit, c);
    callNode(self.bodyNode.get(), cb, bit, c);
}

} // namespace engine::physics
