// The UI's visible pieces and the hooks that decide who gets the pointer.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::render {
struct DrawContext;
}

namespace engine::ui {

// Something drawn in a canvas. A raycast target catches the pointer inside its rectangle.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplied into color by selectables (pressed, disabled); not scene data.
    Color tint = Color::white();

    virtual void drawUi(render::DrawContext& ctx, const UiLayout& layout, float alpha) = 0;
    // Whether a pointer at the local point (already inside the rectangle) hits this graphic.
    virtual bool hitTest(const UiLayout& layout, Vec2 local) { return true; }
    Color drawColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }

    static void describe(FieldList<Graphic>& f);
};

// Where a pointer test landed, for custom filters.
struct UiHit {
    Vec2 screen; // pixels, origin top left
    Vec2 local;  // in the node's rectangle units, origin at its pivot, y up
    render::Rect rect;
};

// A component that may let a pointer through its node's graphic (a hole in an overlay …).
class RaycastFilter : public Component {
public:
    virtual bool isRaycastLocationValid(const UiHit& hit) = 0;
};

// Marks a node that takes UI pointer events. Events go to the nearest node, from the element hit up
// through its parents, that carries a PointerReceiver; with none, to the element hit. Every active
// component of that node gets the callbacks (onPointerDown, onPointerUp, onPointerClick, …).
class PointerReceiver : public Component {
public:
    // Receivers that want the pointer's moves while held (sliders, scrolling lists) even when the
    // press began on something inside them.
    virtual bool wantsDrag() const { return false; }
};

// Alpha for a subtree; a group that does not block lets the pointer through its graphics, and a
// group that is not interactable disables the selectables inside.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void describe(FieldList<CanvasGroup>& f);
};

// Clips its children's drawing and pointer tests to its rectangle.
class RectMask : public ComponentOf<RectMask> {
public:
    static constexpr const char* kTypeName = "RectMask";
};

} // namespace engine::ui
