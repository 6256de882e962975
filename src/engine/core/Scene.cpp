/*
 * Owns the nodes in reusable slots and drives their components. createNode fills a slot and links
 * the node; destroy only flags and queues a subtree, and flushDestroyed later frees it and raises
 * the slot's generation so that old handles stop matching. After a structure change order()
 * rebuilds the flat call lists from the active tree. The run functions copy those lists, because a
 * callback may change the scene, and check each component again just before its call. instantiate
 * copies a subtree and points its inner references at the copies.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <spdlog/spdlog.h>

namespace engine {

size_t Scene::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

namespace {

// A component that throws loses that one call, as an engine would log and go on.
template <class Fn> void guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("{} in {} on \"{}\": {}", what, c.typeName(), c.node().name(), e.what());
    }
}

class CopyMap final : public RefVisitor {
public:
    // Sorted by source: a prefab is a handful of nodes, and a hash map would cost more to build
    // than its lookups save.
    explicit CopyMap(std::vector<std::pair<const Node*, Node*>>& pairs) : pairs_(pairs) {
        // Sorts the caller's list itself, so instantiate then walks the copies by the address of
        // their sources, not in tree order.
        std::sort(pairs_.begin(), pairs_.end());
    }
    void visit(NodeRef& ref) override {
        if (Node* to = copyOf(ref.get())) ref = NodeRef(to);
    }
    // Answers with the component at the same position on the copied node; one on a node outside
    // the copy comes back unchanged.
    Component* mapComponent(Component* c) override {
        Node* to = copyOf(&c->node());
        if (!to) return c;
        const auto& from = c->node().components();
        const auto& mine = to->components();
        for (size_t i = 0; i < from.size() && i < mine.size(); ++i)
            if (from[i].get() == c) return mine[i].get();
        return c;
    }

private:
    Node* copyOf(const Node* src) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), src,
                                   [](const auto& p, const Node* n) { return p.first < n; });
        return it != pairs_.end() && it->first == src ? it->second : nullptr;
    }
    std::vector<std::pair<const Node*, Node*>>& pairs_;
};

} // namespace

Scene::Scene() {
    setService<Scene>(this);
}

Scene::~Scene() {
    clear();
}

void Scene::clear() {
    // Tear down without callbacks into half-destroyed state.
    for (Node* r : std::vector<Node*>(roots_)) {
        r->forEachDescendant([](Node& n) { n.destroyPending_ = true; });
        r->destroyPending_ = true;
    }
    roots_.clear();
    // Frees the nodes with their components. pendingRemove_ and order_ hold plain pointers to
    // those components, so they are emptied along with them.
    slots_.clear();
    freeSlots_.clear();
    pendingDestroy_.clear();
    pendingRemove_.clear();
    order_.clear();
    markStructureDirty();
    liveCount_ = 0;
}

Node& Scene::createNode(std::string name, Node* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.node.reset(new Node(*this, std::move(name)));
    Node& n = *slot.node;
    n.index_ = index;
    n.gen_ = slot.gen;
    n.localVersion_ = nextTransformVersion();
    ++liveCount_;
    n.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&n);
    n.refreshActive(parent ? parent->activeInHierarchy_ : true);
    markStructureDirty();
    return n;
}

void Scene::destroy(Node& node) {
    if (node.destroyPending_) return;
    pendingDestroy_.push_back(NodeRef(&node));
    // Gone for every handle and lookup from now on; memory stays until the frame ends.
    node.destroyPending_ = true;
    node.forEachDescendant([](Node& n) { n.destroyPending_ = true; });
    // The subtree is flagged first, so this turns all of it inactive: enabled components get
    // onDisable now, but onDestroy has to wait for the flush.
    node.refreshActive(false);
    markStructureDirty();
}

void Scene::release(Node& node) {
    // Children go first. The list is copied because each child takes itself out of it.
    for (Node* c : std::vector<Node*>(node.children_))
        release(*c);
    for (auto& c : node.components_)
        if (!c->removed_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
    auto& list = node.parent_ ? node.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &node), list.end());
    node.children_.clear();
    Slot& slot = slots_[node.index_];
    // A handle made earlier holds the old generation, so it can't match the slot's next node.
    ++slot.gen;
    freeSlots_.push_back(node.index_);
    --liveCount_;
    ++releases_;
    // Freed on return, once the slot is empty and listed as free, so a component's destructor that
    // creates a node can already reuse it.
    std::unique_ptr<Node> dead = std::move(slot.node);
}

void Scene::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingRemove_.empty()) {
        // The queue is taken over before any callback, so removals asked for in onDestroy gather
        // in the emptied one for the next round.
        auto removals = std::move(pendingRemove_);
        pendingRemove_.clear();
        for (Component* c : removals) {
            Node& n = c->node();
            if (n.destroyPending_) continue; // the node's own release handles it
            guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            auto& v = n.components_;
            v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
            // Rebuilt from what is left, because components can share bits: with hooks 1 and 3,
            // clearing the bits of the 3 would lose the 1 that is still needed.
            n.contactHooks_ = 0;
            for (auto& left : v)
                n.contactHooks_ |= left->contactHooks();
        }
        auto nodes = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (NodeRef& ref : nodes) {
            // Looked up directly, since a pending node already counts as gone to its handle.
            // Another generation means it has been released.
            Node* n = ref.index_ < slots_.size() && slots_[ref.index_].gen == ref.gen_
                          ? slots_[ref.index_].node.get()
                          : nullptr;
            if (!n) continue;
            // A node whose ancestor is also going is released with it.
            bool ancestorPending = false;
            // Destroying a child and then its parent queues both; the child is passed over here so
            // that the parent's release frees it just once.
            for (Node* p = n->parent_; p; p = p->parent_)
                if (p->destroyPending_) ancestorPending = true;
            if (!ancestorPending) release(*n);
        }
        markStructureDirty();
    }
}

Node* Scene::find(std::string_view name) const {
    std::function<Node*(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& nodes) -> Node* {
        for (Node* n : nodes) {
            // Below an inactive node nothing is active, so the whole branch is skipped.
            if (!n->activeInHierarchy_) continue;
            if (n->name_ == name) return n;
            if (Node* f = walk(n->children_)) return f;
        }
        return nullptr;
    };
    return walk(roots_);
}

Node* Scene::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Node* r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name: if only the second "UI" has a "Menu", "UI/Menu" goes on to it.
        if (Node* n = r->find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

void Scene::forEachNode(const std::function<void(Node&)>& fn) const {
    for (Node* r : std::vector<Node*>(roots_)) {
        fn(*r);
        r->forEachDescendant(fn);
    }
}

Node& Scene::copyTree(const Node& src, std::string name, Node* parent,
                      std::vector<std::pair<const Node*, Node*>>& map) {
    Node& n = createNode(std::move(name), parent);
    n.tag_ = src.tag_;
    n.pos_ = src.pos_;
    n.rot_ = src.rot_;
    // The turn's cached trigonometry comes with it: the same turn gives the same sums.
    n.rotDeg_ = src.rotDeg_, n.rotCos_ = src.rotCos_, n.rotSin_ = src.rotSin_;
    n.scale_ = src.scale_;
    n.markTransformDirty();
    n.activeSelf_ = src.activeSelf_;
    map.emplace_back(&src, &n);
    n.components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
        if (c->removed_) continue;
        std::unique_ptr<Component> copy = c->clone();
        // Set by hand rather than through attach, which could call awake before the tree is
        // complete.
        copy->node_ = &n;
        n.contactHooks_ |= copy->contactHooks();
        contactHooksSeen_ |= copy->contactHooks();
        n.components_.push_back(std::move(copy));
    }
    n.children_.reserve(src.children_.size());
    for (Node* c : src.children_)
        if (!c->destroyPending_) copyTree(*c, c->name_, &n, map);
    return n;
}

Node& Scene::instantiate(const Node& tmpl, Node* parent) {
    // Kept between calls so a copy allocates only its nodes and components; a callback that
    // instantiates while this one runs takes a fresh list.
    std::vector<std::pair<const Node*, Node*>> map = std::move(copyMap_);
    map.clear();
    // Build detached and inactive so no callback sees a half-wired copy.
    Node& root = copyTree(tmpl, tmpl.name_ + "(Clone)", nullptr, map);
    bool wantActive = root.activeSelf_;
    root.activeSelf_ = false;
    root.refreshActive(false);
    {
        CopyMap visitor(map);
        for (auto& [src, dst] : map)
            for (auto& c : dst->components_)
                visitRefs(*c, visitor);
    }
    // Handed back before callbacks can run below, so an instantiate made from awake finds the
    // list's storage again.
    copyMap_ = std::move(map);
    // Linked only now: with a parent inside the template, building in place would add the copy to
    // a child list that copyTree is still walking. The local transform stays, so the copy sits
    // relative to its new parent.
    if (parent) root.setParent(parent);
    root.activeSelf_ = wantActive;
    // awake and onEnable come here, parents before children, unless the template itself was
    // switched off.
    root.refreshActive(parent ? parent->activeInHierarchy_ : true);
    markStructureDirty();
    return root;
}

Node& Scene::instantiate(const Node& tmpl, Node* parent, Vec3 worldPos, Quat worldRot) {
    Node& n = instantiate(tmpl, parent);
    // The pose is set after the copy has been activated, so awake and onEnable see the template's
    // local one.
    n.setWorldPosition(worldPos);
    n.setWorldRotationDeg(worldRot.degrees());
    return n;
}

const std::vector<Component*>& Scene::order() const {
    if (!orderDirty_) return order_;
    order_.clear();
    std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& nodes) {
        for (Node* n : nodes) {
            if (!n->activeInHierarchy_) continue;
            for (auto& c : n->components_)
                if (c->enabled_ && !c->removed_) order_.push_back(c.get());
            walk(n->children_);
        }
    };
    walk(roots_);
    fixedOrder_.clear();
    updateOrder_.clear();
    lateOrder_.clear();
    unstarted_.clear();
    for (Component* c : order_) {
        unsigned phases = c->phases();
        if (phases & Component::kFixedUpdate) fixedOrder_.push_back(c);
        if (phases & Component::kUpdate) updateOrder_.push_back(c);
        if (phases & Component::kLateUpdate) lateOrder_.push_back(c);
        if (!c->started_) unstarted_.push_back(c);
    }
    orderDirty_ = false;
    return order_;
}

std::vector<Component*> Scene::activeComponents() const {
    return order();
}

void Scene::runStarts() {
    order();
    if (unstarted_.empty()) return;
    // start() may change the structure; what it adds starts at the next call.
    std::vector<Component*> list = unstarted_;
    for (Component* c : list) {
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start that throws isn't tried again.
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    if (!orderDirty_) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Scene::runFixedUpdate() {
    order();
    // Taken before the starts run, so what a start adds waits for the next pass, while what it
    // disables or removes is caught by the check below.
    std::vector<Component*> list = fixedOrder_;
    runStarts();
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) guarded(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
}

void Scene::runUpdate() {
    order();
    std::vector<Component*> list = updateOrder_;
    runStarts();
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) guarded(*c, "update", [&] { c->update(); });
}

void Scene::runLateUpdate() {
    order();
    // No starts run here: a component added during update gets its first lateUpdate after a later
    // pass has started it.
    std::vector<Component*> list = lateOrder_;
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
}

void Scene::broadcastPause(bool paused) {
    // Unlike the update runs, this also reaches components that haven't started yet.
    for (Component* c : std::vector<Component*>(order()))
        guarded(*c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
}

void Scene::broadcastFocus(bool focused) {
    for (Component* c : std::vector<Component*>(order()))
        guarded(*c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
}

void Scene::broadcastQuit() {
    for (Component* c : std::vector<Component*>(order()))
        guarded(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
}

} // namespace engine
