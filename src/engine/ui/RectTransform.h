// A UI node's rectangle: anchors in its parent's rectangle (0–1), a pivot, and a size added to the
// anchors' span. The node's local position is the pivot's offset from the anchors' reference point,
// in canvas units with y up; its rotation and scale apply about the pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Draw.h"

namespace engine::ui {

class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};

    // "anchor": "center", "top", "bottom", "left", "right", "topLeft", "topRight", "bottomLeft",
    // "bottomRight" (anchors and pivot at that point), "stretch", "stretchTop", "stretchBottom",
    // "stretchLeft", "stretchRight"; "anchorMin", "anchorMax", "pivot" and "size" override.
    static void describe(FieldList<RectTransform>& f);
};

// Where a UI node lies: its rectangle in its own local units and the map from them to pixels.
struct UiLayout {
    Affine2D toPixels;
    render::Rect rect;
    Vec2 toLocal(Vec2 pixel) const { return toPixels.inverse().apply(pixel); }
    bool containsPixel(Vec2 pixel) const { return rect.contains(toLocal(pixel)); }
};

// The child's layout inside its parent's. A node without a RectTransform fills its parent.
UiLayout childLayout(const UiLayout& parent, const Node& child);
// The same with the child's RectTransform (null: none) already found.
UiLayout childLayout(const UiLayout& parent, const Node& child, const RectTransform* rt);

} // namespace engine::ui
