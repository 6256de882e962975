#include "engine/physics/PointerRouter.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <vector>

namespace engine::physics {
namespace {

using Callback = void (Component::*)(const PointerEvent&);

void send(Node* n, Callback cb, const PointerEvent& e) {
    if (!n || !n->activeInHierarchy()) return;
    std::vector<Component*> list;
    for (auto& c : n->components())
        list.push_back(c.get());
    for (Component* c : list)
        if (c->isActiveAndEnabled()) (c->*cb)(e);
}

// The node that hears about touches: the body's node for a collider that belongs to a body.
Node* targetOf(Collider2D* c) {
    if (!c) return nullptr;
    RigidBody2D* rb = c->attachedBody();
    return rb ? &rb->node() : &c->node();
}

} // namespace

void PointerRouter::route(PhysicsWorld& world, const Input& input, bool blocked) {
    PointerEvent e;
    e.screen = input.pointerPosition();
    e.world = world.screenToWorld(e.screen);
    // A pointer resting unpressed keeps what it was over: hovering is followed as the pointer
    // moves, and the world is searched each frame only under a pressed one (a held button must
    // hear when what it pressed walks away).
    bool resting = !input.pointerHeld() && !input.pointerWentDown() && !input.pointerWentUp() && queried_ &&
                   e.screen.x == queriedAt_.x && e.screen.y == queriedAt_.y;
    Node* hit = nullptr;
    if (blocked) {
        queried_ = false;
    } else if (resting) {
        hit = hovered_.get();
    } else {
        hit = targetOf(world.overlapPoint(e.world));
        queried_ = true;
        queriedAt_ = e.screen;
    }

    if (blocked) {
        if (input.pointerWentUp()) pressed_.reset();
    } else {
        if (input.pointerWentDown() && hit) {
            pressed_ = NodeRef(hit);
            send(hit, &Component::onPointerDown, e);
        }
        if (input.pointerWentUp()) {
            if (Node* p = pressed_.get()) {
                pressed_.reset();
                send(p, &Component::onPointerUp, e);
                if (p == hit) send(p, &Component::onPointerClick, e);
            }
        } else if (input.pointerHeld() && !input.pointerWentDown()) {
            send(pressed_.get(), &Component::onPointerDrag, e);
        }
    }

    Node* was = hovered_.get();
    if (hit != was) {
        hovered_ = NodeRef(hit);
        send(was, &Component::onPointerExit, e);
        send(hit, &Component::onPointerEnter, e);
    }
}

} // namespace engine::physics
