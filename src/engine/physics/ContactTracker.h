// Turns Box2D's touching pairs into enter/stay/exit for contacts and triggers. Pairs are keyed by
// collider ids and compared step to step, so a trigger switched mid-contact reads as an exit of
// one kind and an enter of the other, and rebuilt fixtures do not break a contact.
// Each side hears: the other collider's node, its tag and name, the other's velocity minus its own
// (both as the step left them, taken before any callback runs, so a side whose partner destroyed
// itself first still knows how fast it was going) and the first contact point. A pair nobody hears
// stay or exit keeps the point it touched at first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class b2World;
class b2Fixture;
class b2Contact;

namespace engine {
class Scene;
}

namespace engine::physics {

class Collider2D;

class ContactTracker {
public:
    explicit ContactTracker(const Scene& scene) : scene_(scene) {}
    // After a step: reads the world's touching pairs and queues this step's events.
    void collect(b2World& world);
    // Delivers the queued events to the components of both nodes; safe against callbacks that
    // destroy nodes, disable colliders or create bodies.
    void dispatch();
    size_t touchingPairs() const { return cur_.size(); }
    // While on, sums the time spent inside the components' callbacks: what a step costs without
    // the game's own reactions to its contacts.
    void timeCallbacks(bool on) { timing_ = on; }
    std::chrono::nanoseconds callbackTime() const { return callbackTime_; }
    // How many stretches of callbacks were timed: each leaves about one clock reading's cost outside it.
    uint64_t callbackTimings() const { return callbackTimings_; }

    // What a contact tells about one collider, taken once a step however many pairs it is in.
    struct Side {
        uint32_t collider = 0;
        NodeRef node;     // the collider's node
        NodeRef bodyNode; // the body's node when it is another node
        // The same nodes, good while the scene has freed no node since collect: a handle costs a
        // look-up in the scene's table, a miss of its own, at every delivery.
        Node* nodeHere = nullptr;
        Node* bodyNodeHere = nullptr;
        std::string tag, name;
        Vec2 velocity;
        // The contact callbacks the components of both nodes override, as they were at collect:
        // this step's enters and stays skip sides that hear none of them.
        unsigned hooks = 0;
    };
    struct Pair {
        uint64_t key = 0;
        bool trigger = false;
        Vec2 point;
        uint32_t a = 0, b = 0;        // sides, in the same step's list
        b2Contact* contact = nullptr; // Box2D's, valid during collect only
    };

private:
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        const Pair* pair;
        const Side* a;
        const Side* b;
    };
    uint32_t sideOf(Collider2D& c, const b2Fixture& f);
    // A side's node: through its handle, or the pointer taken at collect while that is still good.
    Node* resolve(Kind kind, const NodeRef& ref, Node* here) const;
    void deliver(Kind kind, bool trigger, const Pair& p, const Side& self, const Side& other);

    // Pairs and sides are reused step to step (the sides' strings keep their storage) and pairs
    // are ordered by key through an index, so a step allocates nothing once the field has settled.
    const Scene& scene_;
    std::vector<Pair> prev_, cur_;
    std::vector<Side> prevSides_, curSides_;
    size_t sides_ = 0;
    uint64_t step_ = 0;
    uint64_t releasesAtCollect_ = 0; // the scene's, when the sides' nodes were taken
    struct Keyed {
        uint64_t key;
        uint32_t index;
    };
    std::vector<Keyed> prevOrder_, curOrder_, sortScratch_;
    std::vector<Event> events_, enters_, stays_;
    Contact2D contact_;
    bool timing_ = false;
    std::chrono::nanoseconds callbackTime_{};
    uint64_t callbackTimings_ = 0;
};

} // namespace engine::physics
