/*
 * Turns the pointer's state into events on UI nodes, once for each input call. input finds the
 * node under the pointer, notes it in the gate, then runs press, hover change, drag and release,
 * normally in that order. down records the pressed node and the drag target, and later frames work
 * from these until up clears them. Receivers are found by climbing from the hit node, so a press
 * on a plain child lands on the parent that handles it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Past this many pixels of travel, a press that a scrolling parent drags is no longer a click.
constexpr float kDragSlop = 20.0f;

// The search starts at n itself and climbs to the root. Inactive components are passed over, so a
// parent can take what a disabled child would have caught; a null n gives null.
template <class T> Node* nearestWith(Node* n, bool (*accept)(const T&)) {
    for (; n; n = n->parent())
        for (T* c : n->getComponents<T>())
            if (c->isActiveAndEnabled() && accept(*c)) return n;
    return nullptr;
}

Node* receiverOf(Node* hit) {
    Node* r = nearestWith<PointerReceiver>(hit, [](const PointerReceiver&) { return true; });
    // With no receiver on the way up the hit node stands in, so the release still has a node to
    // compare with the press.
    return r ? r : hit;
}

Node* dragTargetOf(Node* hit) {
    return nearestWith<PointerReceiver>(hit, [](const PointerReceiver& p) { return p.wantsDrag(); });
}

} // namespace

bool isPointerOverUI(const Scene& scene) {
    auto* g = scene.service<PointerGate>();
    return g && g->overUI;
}

std::optional<UiSystem::Hit> UiSystem::raycast(Scene& scene, Vec2 px) {
    auto* r = scene.service<render::Renderer>();
    std::vector<Canvas*> canvases = canvases_.of(scene);
    // Later wins among equals, as it is drawn later.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* cv = *it;
        int w = r ? r->width() : static_cast<int>(cv->referenceResolution.x);
        int h = r ? r->height() : static_cast<int>(cv->referenceResolution.y);
        std::optional<Hit> top;
        cv->forEachNode(w, h, [&](const Canvas::Visit& v) {
            if (!v.blocks) return;
            // The far edges are excluded: a clip at x 10 with width 5 takes 10 up to but not
            // including 15, so clips side by side never share a pixel.
            if (v.clip && !(px.x >= v.clip->x && px.y >= v.clip->y && px.x < v.clip->x + v.clip->w &&
                            px.y < v.clip->y + v.clip->h))
                return;
            Vec2 local = v.layout.toLocal(px);
            if (!v.layout.rect.contains(local)) return;
            for (Graphic* g : v.node.getComponents<Graphic>()) {
                if (!g->isActiveAndEnabled() || !g->raycastTarget || !g->hitTest(v.layout, local)) continue;
                bool valid = true;
                for (RaycastFilter* f : v.node.getComponents<RaycastFilter>())
                    if (f->isActiveAndEnabled() && !f->isRaycastLocationValid({px, local, v.layout.rect}))
                        valid = false;
                // A later node is drawn over an earlier one, so each hit overwrites the last. Only
                // the first graphic of a node that passes the hit test counts: when a filter
                // rejects it, the node's other graphics are not tried.
                if (valid) top = Hit{&v.node, g, v.layout};
                break;
            }
        });
        if (top) return top;
    }
    return std::nullopt;
}

void UiSystem::send(Node* n, void (Component::*fn)(const PointerEvent&), const PointerEvent& e) {
    if (!n) return;
    for (Component* c : n->getComponents<Component>())
        if (c->isActiveAndEnabled()) (c->*fn)(e);
}

void UiSystem::down(Scene& scene, Node* hit, const PointerEvent& e) {
    Node* target = hit ? receiverOf(hit) : nullptr;
    // Editing ends before the new press is recorded or sent, also when the press lands on nothing.
    // A press on the field's own node keeps the focus.
    if (InputField* f = focus_.get(); f && (!target || &f->node() != target)) f->endEdit();
    gate_.pressOnUI = hit != nullptr;
    press_ = target;
    drag_ = hit ? dragTargetOf(hit) : nullptr;
    pressAt_ = last_ = e.screen;
    clickCancelled_ = false;
    if (target) {
        hover_ = target;
        send(target, &Component::onPointerEnter, e);
        send(target, &Component::onPointerDown, e);
        // A dragging parent hears of the press too, so it knows where the drag begins. When it is
        // the target itself it has already been told.
        if (Node* d = drag_.get(); d && d != target) send(d, &Component::onPointerDown, e);
    }
}

void UiSystem::up(Node* hit, const PointerEvent& e) {
    Node* press = press_.get();
    Node* over = hit ? receiverOf(hit) : nullptr;
    if (press) {
        send(press, &Component::onPointerUp, e);
        // The release goes to the node where the press began, wherever the pointer is now. The
        // click compares receivers, not hit nodes, so moving from a button's label to its icon
        // still clicks.
        if (over == press && !clickCancelled_) send(press, &Component::onPointerClick, e);
    }
    send(hover_.get(), &Component::onPointerExit, e);
    press_.reset(), hover_.reset(), drag_.reset();
}

void UiSystem::input(Scene& scene) {
    auto* in = scene.service<Input>();
    if (!in) return;
    Vec2 px = in->pointerPosition();
    bool wentDown = in->pointerWentDown(), wentUp = in->pointerWentUp(), held = in->pointerHeld();
    // A pointer resting over a scene that kept its shape hits what it hit last frame.
    if (!hitKnown_ || wentDown || wentUp || held || px.x != hitAt_.x || px.y != hitAt_.y ||
        scene.structureVersion() != hitVersion_) {
        auto hit = raycast(scene, px);
        hit_ = hit ? hit->node : nullptr;
        hitKnown_ = true;
        hitAt_ = px;
        hitVersion_ = scene.structureVersion();
    }
    Node* hitNode = hit_.get();
    gate_.overUI = hitNode != nullptr;

    // Without a renderer or a main camera the world position keeps its default, while the screen
    // position is still valid.
    PointerEvent e{px, {}, 0};
    if (auto* r = scene.service<render::Renderer>())
        if (render::Camera* cam = render::Camera::main(scene))
            e.world = cam->screenToWorld(px, r->width(), r->height()).xy();

    // Cleared only on an idle frame, so the frame of the release still reports a press that began
    // on the UI.
    if (!wentDown && !wentUp && !held) gate_.pressOnUI = false;
    // A release and a new press in one frame: the old press ends first.
    if (wentUp && wentDown && held) up(hitNode, e);
    if (wentDown) down(scene, hitNode, e);

    // Hover is followed only during a press: a pointer merely passing over sends no enter or exit.
    if (held && !wentDown && press_) {
        Node* over = hitNode ? receiverOf(hitNode) : nullptr;
        if (over != hover_.get()) {
            send(hover_.get(), &Component::onPointerExit, e);
            hover_ = over;
            send(over, &Component::onPointerEnter, e);
        }
    }
    // down sets last_ to the press position, so the frame of the press sends no drag.
    if (held && (px.x != last_.x || px.y != last_.y)) {
        if (Node* d = drag_.get()) {
            send(d, &Component::onPointerDrag, e);
            // The distance is taken from the press point, and the flag stays set until the next
            // down: dragging a list 25 pixels and back gives no click.
            if (d != press_.get() && (px - pressAt_).length() > kDragSlop) clickCancelled_ = true;
        }
        last_ = px;
    }
    // A tap that begins and ends within one frame is no longer held, so its release runs here,
    // after its press.
    if (wentUp && !(wentDown && held)) up(hitNode, e);
}

} // namespace engine::ui
