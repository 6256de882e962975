// A named scene node: transform, active flag, ordered children and its components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class alignas(64) Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool destroyed() const { return destroyPending_; }

    // Hierarchy. Children keep creation or scene order.
    Node* parent() const { return parent_; }
    void setParent(Node* parent, bool keepWorld = false);
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // "a/b/c" below this node, inactive nodes included.
    Node* find(std::string_view path) const;
    Node* findChild(std::string_view name) const;
    // Every descendant with that name, in depth-first order.
    std::vector<Node*> findDescendants(std::string_view name) const;
    bool isDescendantOf(const Node* ancestor) const;
    void forEachDescendant(const std::function<void(Node&)>& fn);

    // Transform: position x, y, z; rotation about the view axis; scale.
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return rot_; }
    void setLocalRotation(Quat q);
    float localRotationDeg() const { return rotDeg_; }
    void setLocalRotationDeg(float deg);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);

    Affine2D localMatrix() const;
    Affine2D worldMatrix() const;
    Vec3 worldPosition() const;
    // worldPosition().z without the plane's transforms.
    float worldZ() const;
    void setWorldPosition(Vec3 p);
    Quat worldRotation() const;
    float worldRotationDeg() const { return worldRotation().degrees(); }
    void setWorldRotationDeg(float deg);
    Vec3 lossyScale() const;
    // Bumped whenever this node's or an ancestor's transform may have changed.
    uint64_t transformVersion() const;
    // This node's own share of it: transformVersion is the largest over the node and its ancestors.
    uint64_t localVersion() const { return localVersion_; }
    // Bumped whenever the turn or scale of this node or an ancestor may have changed (or the parent):
    // what a drawn size depends on, which moving leaves alone.
    uint64_t linearVersion() const;

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = true) {
        std::vector<T*> out;
        forEachDescendant([&](Node& n) {
            if (!includeInactive && !n.activeInHierarchy()) return;
            for (T* t : n.getComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    Component* getComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The contact callbacks its components override (bits as in Component::contactHooks), removed
    // ones included until they go: contacts ask this of every touching node every step.
    unsigned contactHooks() const { return contactHooks_; }
    // Ask for the line of the names or of the transform ahead of a pass over many nodes, so that their
    // misses overlap instead of coming one after another.
    void prefetchNames() const { __builtin_prefetch(&name_); }
    void prefetchTransform() const { __builtin_prefetch(&pos_, 1); }
    // Deferred like node destruction; the component stops receiving calls at once.
    void removeComponent(Component& c);

private:
    friend class Scene;
    friend class NodeRef;
    Node(Scene& scene, std::string name);
    void refreshActive(bool parentActive);
    // linear: the turn or scale changed too, not only the position.
    void markTransformDirty(bool linear = true);
    // Sets the turn and marks the transform; true if it changed.
    bool turnTo(Quat q);
    void cacheTurn();

    // A cache line each, by what is read together: what nearly every pass over the nodes reads; the
    // names, which contacts copy; the transform; the rest.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    unsigned contactHooks_ = 0;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
    Node* parent_ = nullptr;
    uint64_t localVersion_ = 1;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;

    std::string name_;
    std::string tag_ = "Untagged";

    Vec3 pos_;
    Quat rot_;
    // rot_ in degrees with its cosine and sine: layout and world matrices ask every frame, and each is
    // trigonometry.
    float rotDeg_ = 0, rotCos_ = 1, rotSin_ = 0;
    Vec3 scale_{1, 1, 1};
    uint64_t linearVersion_ = 1;

    std::vector<Node*> children_;
    mutable Affine2D world_;
    mutable uint64_t worldVersion_ = 0;
};

} // namespace engine
