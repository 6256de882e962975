// A screen-space canvas: a reference resolution (1080 × 1920) scaled to the window, the origin at the
// window's centre with y up, drawn over every camera in ascending sorting order. Its children are
// laid out by their RectTransforms and drawn in scene order.
#pragma once

#include "engine/render/Drawable.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine::ui {

class CanvasGroup;
class Graphic;

class Canvas : public ComponentOf<Canvas, render::ScreenLayer> {
public:
    static constexpr const char* kTypeName = "Canvas";

    enum class ScaleMode {
        Fit,                // the whole reference area shows: width on tall windows, height on wide ones
        MatchWidthOrHeight, // blend of width (match 0) and height (match 1), as a UI designer sets it
        Constant            // scaleFactor pixels per canvas unit
    };
    Vec2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::Fit;
    float match = 0;
    float scaleFactor = 1;
    int sortingOrder = 0;

    // Pixels per canvas unit and the canvas's size in units for a window of w × h pixels.
    float scaleFor(int w, int h) const;
    Vec2 sizeFor(int w, int h) const;
    UiLayout rootLayout(int w, int h) const;
    // The same for the window the renderer draws into now (the reference size without one).
    Vec2 size() const;
    float scale() const;
    // Viewport (0–1 from the bottom left) or window pixels → canvas units (centre origin, y up).
    Vec2 viewportToCanvas(Vec2 viewport) const;
    Vec2 screenToCanvas(Vec2 pixel) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    struct Visit {
        Node& node;
        const UiLayout& layout;
        float alpha;          // product of the canvas groups above
        bool blocks;          // every group above blocks the pointer
        bool interactable;    // every group above is interactable
        const SDL_Rect* clip; // pixels; null when nothing clips
    };
    // Active nodes of the canvas in drawing order, the canvas's own node first.
    void forEachNode(int w, int h, const std::function<void(const Visit&)>& fn) const;

    // The layout of a node inside a canvas, for the renderer's window; nullopt outside any canvas.
    static std::optional<UiLayout> layoutOf(const Node& node);
    // The canvas a node belongs to.
    static Canvas* of(const Node& node);

    static void describe(FieldList<Canvas>& f);
    int screenOrder() const override { return sortingOrder; }
    void drawScreen(render::DrawContext& ctx) override;

private:
    void screenSize(int& w, int& h) const;

    // The active nodes in drawing order with what drawing asks of each, gathered again only when the
    // scene's structure changes: every frame draws the canvas, seen or not, and most frames change
    // only places, sizes and alphas.
    struct Drawn {
        Node* node = nullptr;
        int parent = -1; // in drawn_; -1 for the canvas's own node
        const RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr; // active and enabled
        bool mask = false;
        uint32_t first = 0, count = 0; // its active graphics in graphics_
    };
    // A RectTransform's fields as a layout last read them.
    struct Box {
        Vec2 anchorMin, anchorMax, pivot, size;
        bool operator==(const Box&) const = default;
        static Box of(const RectTransform& r) { return {r.anchorMin, r.anchorMax, r.pivot, r.size}; }
    };
    struct Placed {
        UiLayout layout;
        float alpha = 1;
        std::optional<SDL_Rect> clip;
        // What layout was worked out from, and whether it changed this frame.
        uint64_t local = 0;
        Box rect;
        bool moved = true;
    };
    void gather();
    std::vector<Drawn> drawn_;
    std::vector<Graphic*> graphics_;
    std::vector<Placed> placed_;
    uint64_t gathered_ = 0;
};

} // namespace engine::ui
