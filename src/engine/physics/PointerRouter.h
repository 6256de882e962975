// Pointer over colliders: down, up, click, drag, enter and exit for the components of the touched
// node (the body's node when the collider belongs to a body), once per frame; a pointer resting
// unpressed is not searched for again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"

namespace engine {
class Input;
}

namespace engine::physics {

class PhysicsWorld;

class PointerRouter {
public:
    // blocked: the UI holds the pointer; colliders get nothing but the exit of the one hovered.
    void route(PhysicsWorld& world, const Input& input, bool blocked);
    Node* hovered() const { return hovered_.get(); }
    Node* pressed() const { return pressed_.get(); }

private:
    NodeRef hovered_, pressed_;
    bool queried_ = false;
    Vec2 queriedAt_;
};

} // namespace engine::physics
