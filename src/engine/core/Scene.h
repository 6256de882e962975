// The node store: owns every node, finds them, copies subtrees and runs component callbacks.
#pragma once

#include "engine/core/Calendar.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Node& createNode(std::string name, Node* parent = nullptr);
    // Deferred: the node and its subtree go at the end of the frame (flushDestroyed).
    void destroy(Node& node);
    void destroy(Node* node) {
        if (node) destroy(*node);
    }
    // Drops every node at once, without onDestroy; services and systems stay.
    void clear();
    // Runs the deferred destroys; the app calls it once a frame.
    void flushDestroyed();

    // First active node with that name, in scene order.
    Node* find(std::string_view name) const;
    // "root/child/grandchild" from the top level, inactive nodes included.
    Node* findPath(std::string_view path) const;
    const std::vector<Node*>& roots() const { return roots_; }
    void forEachNode(const std::function<void(Node&)>& fn) const;

    // Copies a subtree; the copy's root is named "<name>(Clone)" and keeps the template's
    // local transform unless given one. Copies of inactive templates stay inactive.
    Node& instantiate(const Node& tmpl, Node* parent);
    Node& instantiate(const Node& tmpl) { return instantiate(tmpl, tmpl.parent()); }
    Node& instantiate(const Node& tmpl, Node* parent, Vec3 worldPos, Quat worldRot);

    // Phases in frame order; each runs pending starts first.
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void broadcastPause(bool paused);
    void broadcastFocus(bool focused);
    void broadcastQuit();
    // Active, enabled components in scene order (the order callbacks run in).
    std::vector<Component*> activeComponents() const;
    // The same list without a copy, good until the structure next changes.
    const std::vector<Component*>& activeInOrder() const { return order(); }
    // Changes whenever nodes or components come, go, move, or are switched on or off; unique
    // across scenes, so a list kept for one scene never passes for another's.
    uint64_t structureVersion() const { return structureVersion_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Calendar& calendar() { return calendar_; }

    // Engine systems (physics world, input, audio…) hang here by type.
    // A slot a type rather than a hash of its type: components ask for services every frame.
    template <class T> void setService(T* s) {
        size_t slot = serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = s;
    }
    template <class T> T* service() const {
        size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // A handle's node, or null once it is destroyed (even before the frame ends).
    Node* resolve(uint32_t index, uint32_t gen) const {
        Node* n = index < slots_.size() && slots_[index].gen == gen ? slots_[index].node.get() : nullptr;
        return n && !n->destroyed() ? n : nullptr;
    }
    size_t nodeCount() const { return liveCount_; }
    // Bumped whenever a destroyed node's memory goes: a node pointer taken since is good while it holds.
    uint64_t releaseCount() const { return releases_; }
    // The contact callbacks any component that was ever in the scene overrides (bits as in
    // Component::contactHooks): a contact event none of them hears needs no look at its nodes.
    unsigned contactHooksSeen() const { return contactHooksSeen_; }
    uint64_t nextTransformVersion() { return ++transformCounter_; }
    void markStructureDirty() {
        orderDirty_ = true;
        structureVersion_ = ++structureCounter_;
    }

private:
    friend class Node;
    struct Slot {
        std::unique_ptr<Node> node;
        uint32_t gen = 1;
    };
    void runStarts();
    Node& copyTree(const Node& src, std::string name, Node* parent,
                   std::vector<std::pair<const Node*, Node*>>& map);
    void release(Node& node);
    const std::vector<Component*>& order() const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Node*> roots_;
    std::vector<std::pair<const Node*, Node*>> copyMap_;
    std::vector<NodeRef> pendingDestroy_;
    std::vector<Component*> pendingRemove_;
    mutable std::vector<Component*> order_;
    // Out of order_: the components whose type has each call, and those not started yet.
    mutable std::vector<Component*> fixedOrder_, updateOrder_, lateOrder_, unstarted_;
    mutable bool orderDirty_ = true;
    static inline uint64_t structureCounter_ = 0;
    uint64_t structureVersion_ = ++structureCounter_;
    size_t liveCount_ = 0;
    uint64_t releases_ = 0;
    unsigned contactHooksSeen_ = 0;
    uint64_t transformCounter_ = 1;
    Time time_;
    Random random_;
    Calendar calendar_;
    static size_t nextServiceSlot();
    template <class T> static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<void*> services_;
};

template <class T> void RefVisitor::visit(CompRef<T>& ref) {
    if (!ref) return;
    T* mapped = dynamic_cast<T*>(mapComponent(ref.get()));
    if (mapped) ref = CompRef<T>(mapped);
}

template <class T> CompRef<T>::CompRef(T* c) : node_(c ? &c->node() : nullptr), ptr_(c) {}

template <class T> T* CompRef<T>::get() const {
    Node* n = node_.get();
    if (!n || !ptr_) return nullptr;
    for (auto& c : n->components())
        if (c.get() == ptr_) return ptr_;
    return nullptr;
}

} // namespace engine
