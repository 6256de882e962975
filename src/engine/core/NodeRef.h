// Weak handles to nodes and their components: a destroyed node counts as gone.
#pragma once

#include <cstdint>

namespace engine {

class Node;
class Scene;

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node); // NOLINT: a handle is made from a node wherever one is at hand
    Node* get() const;
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const {
        return scene_ == o.scene_ && index_ == o.index_ && gen_ == o.gen_;
    }
    bool empty() const { return scene_ == nullptr; }
    void reset() { *this = NodeRef{}; }

private:
    friend class Scene;
    Scene* scene_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

// A component handle that is gone when its node is gone or the component was removed.
template <class T> class CompRef {
public:
    CompRef() = default;
    CompRef(T* c); // NOLINT
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    NodeRef& nodeRef() { return node_; }
    const NodeRef& nodeRef() const { return node_; }
    void reset() { node_.reset(), ptr_ = nullptr; }

private:
    template <class U> friend class CompRef;
    NodeRef node_;
    T* ptr_ = nullptr;
};

} // namespace engine
