/*
 * Runs the scene tree: switches nodes on and off, moves them between parents, composes transforms
 * and attaches components. Activity flows down through refreshActive, which sends awake, onEnable
 * and onDisable as a node's combined flag flips. Transform setters touch no children; they stamp
 * the node with a new version from the scene, and a reader takes the largest version up the parent
 * chain to judge whether its cached matrix still holds. Changes to links, activity or components
 * mark the scene's structure dirty.
 */
#include "engine/core/Node.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyPending_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        scene_->markStructureDirty();
        // Indexed, with the size read anew each round, because awake or onEnable may attach
        // components and move the vector's storage.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->removed_ || !c->enabled_) continue;
            if (now) {
                // awake comes once for a component, onEnable at each switch to active. Both flags
                // are set before the call, so a callback that toggles the node doesn't get it
                // twice.
                if (!c->awoken_) c->awoken_ = true, c->awake();
                if (!c->enabledNotified_) c->enabledNotified_ = true, c->onEnable();
            } else if (c->enabledNotified_) {
                c->enabledNotified_ = false, c->onDisable();
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInHierarchy_);
}

void Node::setParent(Node* parent, bool keepWorld) {
    // A node under itself or its own descendant would close a loop, and the walks up the parent
    // chain would never end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(this))) return;
    // Read before relinking, since both go through the old parent. keepWorld restores position and
    // turn only; the scale is taken as it stands under the new parent.
    Vec3 wp = worldPosition();
    float wr = worldRotationDeg();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (keepWorld) {
        setWorldPosition(wp);
        setWorldRotationDeg(wr);
    }
    // The move itself needs a new stamp: a node at version 9 put under a parent at 4 would still
    // read 9 and keep the matrix made under its old parent.
    markTransformDirty();
    scene_->markStructureDirty();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Node::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // With the node already taken out, index counts among its siblings: moving A to 2 in A, B, C
    // gives B, C, A, and larger values end there too.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    scene_->markStructureDirty();
}

Node* Node::findChild(std::string_view name) const {
    for (Node* c : children_)
        if (c->name_ == name && !c->destroyPending_) return c;
    return nullptr;
}

Node* Node::find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" means "a/b" and an empty path gives this node.
        if (part.empty() || part == ".") continue;
        n = part == ".." ? n->parent_ : n->findChild(part);
    }
    return const_cast<Node*>(n);
}

std::vector<Node*> Node::findDescendants(std::string_view name) const {
    std::vector<Node*> out;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        for (Node* c : n.children_) {
            if (c->name_ == name) out.push_back(c);
            walk(*c);
        }
    };
    walk(*this);
    return out;
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Children that fn appends are visited as well, as the size is read each round. fn must leave the
// child alive, since its own subtree is walked next.
void Node::forEachDescendant(const std::function<void(Node&)>& fn) {
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        fn(*c);
        c->forEachDescendant(fn);
    }
}

void Node::markTransformDirty(bool linear) {
    localVersion_ = scene_->nextTransformVersion();
    if (linear) linearVersion_ = localVersion_;
}

void Node::setLocalPosition(Vec3 p) {
    pos_ = p;
    markTransformDirty(false);
}

bool Node::turnTo(Quat q) {
    // Clips and games set the same turn and scale every frame; only a real change alters drawn sizes.
    bool changed = std::memcmp(&q, &rot_, sizeof q) != 0; // bits: -0 and 0 turn alike but not the same
    rot_ = q;
    markTransformDirty(changed);
    return changed;
}

void Node::setLocalRotation(Quat q) {
    if (turnTo(q)) cacheTurn();
}

void Node::setLocalRotationDeg(float deg) {
    Quat q = Quat::fromDegrees(deg);
    if (!turnTo(q)) return;
    // Bodies turn every step: the angle the quaternion reads back as is deg wrapped into (-360, 360],
    // and the turn's cosine and sine follow from the half angle's.
    float d = std::remainder(deg, 720.0f);
    // 1080 gives a remainder of -360, which is stored as 360; 450 gives -270.
    rotDeg_ = d == -360.0f ? 360.0f : d;
    // Double-angle formulas, with w and z as the half angle's cosine and sine. For 450 degrees
    // both are about -0.707, giving cosine 0 and sine 1, as for 90 degrees.
    rotCos_ = q.w * q.w - q.z * q.z, rotSin_ = 2.0f * q.z * q.w;
}

void Node::cacheTurn() {
    // The same sums as Affine2D::trs from degrees, so a matrix made from the cache is the one it would make.
    rotDeg_ = rot_.degrees();
    float r = rotDeg_ * kDegToRad;
    rotCos_ = std::cos(r), rotSin_ = std::sin(r);
}

void Node::setLocalScale(Vec3 s) {
    bool changed = std::memcmp(&s, &scale_, sizeof s) != 0;
    scale_ = s;
    markTransformDirty(changed);
}

Affine2D Node::localMatrix() const {
    return Affine2D::trs(pos_.xy(), rotCos_, rotSin_, scale_.xy());
}

Affine2D Node::worldMatrix() const {
    // Asked for many times a frame by drawing, physics and the crowd, and a turn costs trigonometry.
    uint64_t v = transformVersion();
    // worldVersion_ starts at 0 and versions at 1, so the first call computes. The recursion
    // refreshes the ancestors' caches on its way.
    if (worldVersion_ != v) {
        world_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
        worldVersion_ = v;
    }
    return world_;
}

Vec3 Node::worldPosition() const {
    Vec2 p = parent_ ? parent_->worldMatrix().apply(pos_.xy()) : pos_.xy();
    return {p, worldZ()};
}

float Node::worldZ() const {
    float z = pos_.z;
    for (const Node* n = parent_; n; n = n->parent_)
        z += n->pos_.z;
    return z;
}

void Node::setWorldPosition(Vec3 p) {
    if (!parent_) return setLocalPosition(p);
    Vec2 local = parent_->worldMatrix().inverse().apply(p.xy());
    Vec3 pw = parent_->worldPosition();
    setLocalPosition({local, p.z - pw.z});
}

Quat Node::worldRotation() const {
    Quat q = rot_;
    for (const Node* n = parent_; n; n = n->parent_)
        q = n->rot_ * q;
    return q;
}

void Node::setWorldRotationDeg(float deg) {
    // Turns share one axis, so angles subtract: 90 in the world under a parent at 30 is 60
    // locally.
    float parentDeg = parent_ ? parent_->worldRotationDeg() : 0.0f;
    setLocalRotationDeg(deg - parentDeg);
}

Vec3 Node::lossyScale() const {
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s = {s.x * n->scale_.x, s.y * n->scale_.y, s.z * n->scale_.z};
    return s;
}

uint64_t Node::linearVersion() const {
    uint64_t v = linearVersion_;
    for (const Node* n = parent_; n; n = n->parent_)
        v = std::max(v, n->linearVersion_);
    return v;
}

uint64_t Node::transformVersion() const {
    uint64_t v = localVersion_;
    for (const Node* n = parent_; n; n = n->parent_)
        v = std::max(v, n->localVersion_);
    return v;
}

Component& Node::attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    Component& ref = *c;
    contactHooks_ |= ref.contactHooks();
    scene_->contactHooksSeen_ |= ref.contactHooks();
    // Stored before awake, so that callbacks already find the component on its node. On an
    // inactive node they wait for refreshActive.
    components_.push_back(std::move(c));
    scene_->markStructureDirty();
    if (activeInHierarchy_ && ref.enabled_) {
        ref.awoken_ = true;
        ref.awake();
        ref.enabledNotified_ = true;
        ref.onEnable();
    }
    return ref;
}

Component* Node::getComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->removed_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

void Node::removeComponent(Component& c) {
    if (c.removed_) return;
    // onDisable runs while the component still counts as present. It stays in components_ until
    // the scene's flush, so loops over the list aren't upset.
    if (c.enabledNotified_) c.enabledNotified_ = false, c.onDisable();
    c.removed_ = true;
    scene_->pendingRemove_.push_back(&c);
    scene_->markStructureDirty();
}

// Component helpers that need Node.
Scene& Component::scene() const {
    return node_->scene();
}

bool Component::isActiveAndEnabled() const {
    return node_ && enabled_ && !removed_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!node_) return;
    node_->scene().markStructureDirty();
    if (!node_->activeInHierarchy() || removed_) return;
    if (on) {
        if (!awoken_) awoken_ = true, awake();
        if (!enabledNotified_) enabledNotified_ = true, onEnable();
    } else if (enabledNotified_) {
        enabledNotified_ = false, onDisable();
    }
}

NodeRef::NodeRef(Node* node) {
    if (!node) return;
    scene_ = &node->scene();
    // Index and generation together tell this node from a later one in the same slot, as releasing
    // a node raises the generation.
    index_ = node->index_;
    gen_ = node->gen_;
}

Node* NodeRef::get() const {
    return scene_ ? scene_->resolve(index_, gen_) : nullptr;
}

} // namespace engine
