#include "engine/physics/ContactTracker.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <atomic>
#include <box2d/box2d.h>

namespace engine::physics {
namespace {

// ownerHere: the body, if any, is on the collider's own node (settled when the collider found it,
// where asking the body costs a cache miss a side).
void fillSide(ContactTracker::Side& s, Collider2D& c, const b2Fixture& f, bool ownerHere) {
    Node& n = c.node();
    s.collider = c.id();
    s.node = NodeRef(&n);
    RigidBody2D* rb = c.attachedBody();
    bool apart = rb && !ownerHere;
    s.bodyNode = apart ? NodeRef(&rb->node()) : NodeRef();
    s.nodeHere = &n;
    s.bodyNodeHere = apart ? &rb->node() : nullptr;
    s.hooks = n.contactHooks() | (apart ? rb->node().contactHooks() : 0u);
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

// The live components of the node that override the callback (bit as in contactHooks).
void listenersOf(const Node* n, unsigned bit, std::vector<Component*>& out) {
    if (!n || !(n->contactHooks() & bit) || !n->activeInHierarchy()) return;
    for (auto& c : n->components())
        if ((c->contactHooks() & bit) && c->isActiveAndEnabled()) out.push_back(c.get());
}

// By key, least significant byte first, skipping the bytes all keys share. A step's hundred-odd pairs
// sort several times faster than by comparison, whose every other branch goes the wrong way on them.
template <class T> void sortByKey(std::vector<T>& v, std::vector<T>& scratch) {
    if (v.size() < 2) return;
    uint64_t differ = 0;
    for (const T& x : v)
        differ |= x.key ^ v[0].key;
    scratch.resize(v.size());
    for (int shift = 0; shift < 64 && (differ >> shift) != 0; shift += 8) {
        if (((differ >> shift) & 0xff) == 0) continue;
        size_t start[257] = {};
        for (const T& x : v)
            ++start[((x.key >> shift) & 0xff) + 1];
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        for (const T& x : v)
            scratch[start[(x.key >> shift) & 0xff]++] = x;
        v.swap(scratch);
    }
}

// Steps are numbered across all trackers, so a collider's side from another world's step is never
// taken for this one's.
std::atomic<uint64_t> stepCount{0};

} // namespace

uint32_t ContactTracker::sideOf(Collider2D& c, const b2Fixture& f) {
    auto& L = c.live_;
    if (L.sideStep == step_) return L.side;
    if (sides_ == curSides_.size()) curSides_.emplace_back();
    fillSide(curSides_[sides_], c, f, L.ownerHere);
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
    // Every side reads its node's names and writes its collider's side slot, which nothing else in the
    // step touches: ask for them all first, so the misses overlap.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching())
            for (const b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
                if (Collider2D* col = Collider2D::fromFixture(f)) {
                    col->node().prefetchNames();
                    __builtin_prefetch(&col->live_.sideStep, 1);
                }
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
    releasesAtCollect_ = scene_.releaseCount();
    cur_.resize(n);
    curOrder_.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        curOrder_[i] = {cur_[i].key, i};
    sortByKey(curOrder_, sortScratch_);

    // Exits first, so leaving one thing and entering another reads in that order.
    enters_.clear();
    stays_.clear();
    auto heard = [&](const Pair& p, Kind k) {
        unsigned bit = 1u << (static_cast<unsigned>(k) + (p.trigger ? 3u : 0u));
        return ((curSides_[p.a].hooks | curSides_[p.b].hooks) & bit) != 0;
    };
    auto eventOf = [&](Kind k, const Pair& p) {
        return Event{k, p.trigger, &p, &curSides_[p.a], &curSides_[p.b]};
    };
    // Enters and stays go only to sides that hear them as collected, so one heard by neither side is
    // dropped here; exits are asked of the components as they are by then.
    auto enter = [&](Pair& p) {
        p.point = touchPoint(*p.contact, p.trigger);
        if (heard(p, Kind::Enter)) enters_.push_back(eventOf(Kind::Enter, p));
    };
    // A pair at rest is most of the field: its point is worked out only for those listening to
    // stays or exits, and otherwise stays where the pair last had one.
    auto stay = [&](const Pair& was, Pair& now) {
        bool stays = heard(now, Kind::Stay);
        if (stays || heard(now, Kind::Exit))
            now.point = touchPoint(*now.contact, now.trigger);
        else
            now.point = was.point;
        if (stays) stays_.push_back(eventOf(Kind::Stay, now));
    };
    auto exitOf = [&](const Pair& p) {
        return Event{Kind::Exit, p.trigger, &p, &prevSides_[p.a], &prevSides_[p.b]};
    };
    size_t i = 0, j = 0;
    const size_t np = prevOrder_.size();
    while (i < np || j < n) {
        const Pair* was = i < np ? &prev_[prevOrder_[i].index] : nullptr;
        Pair* now = j < n ? &cur_[curOrder_[j].index] : nullptr;
        if (!now || (was && was->key < now->key)) {
            events_.push_back(exitOf(*was));
            ++i;
        } else if (!was || now->key < was->key) {
            enter(*now);
            ++j;
        } else {
            if (was->trigger != now->trigger) {
                // Switched between solid and trigger while touching.
                events_.push_back(exitOf(*was));
                enter(*now);
            } else {
                stay(*was, *now);
            }
            ++i, ++j;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    events_.insert(events_.end(), stays_.begin(), stays_.end());
}

Node* ContactTracker::resolve(Kind kind, const NodeRef& ref, Node* here) const {
    // Exits' sides are a step old, their nodes may be gone; and a callback may free nodes (loading a
    // scene does).
    if (kind == Kind::Exit || !here || scene_.releaseCount() != releasesAtCollect_) return ref.get();
    return here->destroyed() ? nullptr : here;
}

void ContactTracker::dispatch() {
    // Each delivery walks its node's components: ask for their lists, then for them, before the first
    // delivery, so the misses overlap. No callback has run since collect, so the sides' nodes are good.
    auto listening = [](const Event& e, const Side& s) { return e.kind != Kind::Exit && s.hooks; };
    for (const Event& e : events_)
        for (const Side* s : {e.a, e.b})
            if (listening(e, *s)) __builtin_prefetch(s->nodeHere->components().data());
    for (const Event& e : events_)
        for (const Side* s : {e.a, e.b})
            if (listening(e, *s))
                for (auto& c : s->nodeHere->components())
                    __builtin_prefetch(c.get());
    for (const Event& e : events_) {
        deliver(e.kind, e.trigger, *e.pair, *e.a, *e.b);
        deliver(e.kind, e.trigger, *e.pair, *e.b, *e.a);
    }
    events_.clear();
}

void ContactTracker::deliver(Kind kind, bool trigger, const Pair& p, const Side& self, const Side& other) {
    unsigned bit = 1u << (static_cast<unsigned>(kind) + (trigger ? 3u : 0u));
    // Exits come from the step before, when the components may have been others: only a scene that
    // never had a component hearing them spares the look.
    if (kind == Kind::Exit ? !(scene_.contactHooksSeen() & bit) : !(self.hooks & bit)) return;
    Node* n = resolve(kind, self.node, self.nodeHere);
    if (!n) return;
    // Callbacks may add or remove components and call back into physics: the listeners are
    // gathered first, each re-checked before its call, and the list allows for nesting.
    thread_local std::vector<Component*> list;
    size_t base = list.size();
    listenersOf(n, bit, list);
    listenersOf(resolve(kind, self.bodyNode, self.bodyNodeHere), bit, list);
    if (list.size() == base) return;
    Contact2D& c = contact_;
    c.other = other.node;
    c.otherTag = other.tag;
    c.otherName = other.name;
    c.relativeVelocity = other.velocity - self.velocity;
    c.point = p.point;
    c.isTrigger = trigger;
    Callback cb = callbackFor(static_cast<int>(kind), trigger);
    size_t end = list.size();
    auto t0 = timing_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    for (size_t i = base; i < end; ++i)
        if (list[i]->isActiveAndEnabled()) (list[i]->*cb)(c);
    if (timing_) callbackTime_ += std::chrono::steady_clock::now() - t0, ++callbackTimings_;
    list.resize(base);
}

} // namespace engine::physics
