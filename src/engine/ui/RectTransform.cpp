/*
 * Turns anchors, pivot and size into a rectangle and a transform for each UI node. describe loads
 * the fields from scene data, with named presets as shorthand. childLayout takes the parent's
 * finished layout and returns the child's, so layouts must be worked out from the root down.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/io/Json.h"

#include <spdlog/spdlog.h>

namespace engine::ui {
namespace {

// A named pair of anchors. pivotToo marks the point presets, where min equals max and the pivot
// moves to the same point.
struct Preset {
    const char* name;
    Vec2 min, max;
    bool pivotToo;
};

constexpr Preset kPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, true}, {"top", {0.5f, 1}, {0.5f, 1}, true},
    {"bottom", {0.5f, 0}, {0.5f, 0}, true},       {"left", {0, 0.5f}, {0, 0.5f}, true},
    {"right", {1, 0.5f}, {1, 0.5f}, true},        {"topLeft", {0, 1}, {0, 1}, true},
    {"topRight", {1, 1}, {1, 1}, true},           {"bottomLeft", {0, 0}, {0, 0}, true},
    {"bottomRight", {1, 0}, {1, 0}, true},        {"stretch", {0, 0}, {1, 1}, false},
    {"stretchTop", {0, 1}, {1, 1}, false},        {"stretchBottom", {0, 0}, {1, 0}, false},
    {"stretchLeft", {0, 0}, {0, 1}, false},       {"stretchRight", {1, 0}, {1, 1}, false},
};

} // namespace

void RectTransform::describe(FieldList<RectTransform>& f) {
    // A named anchor first, so the plain corners below may still adjust it.
    f.read([](RectTransform& r, const nlohmann::json& j, ConfigContext&) {
        if (auto a = j.find("anchor"); a != j.end() && a->is_string()) {
            bool known = false;
            for (const Preset& p : kPresets)
                if (*a == p.name) {
                    r.anchorMin = p.min, r.anchorMax = p.max, known = true;
                    if (p.pivotToo) r.pivot = p.min;
                    // An edge preset pins the pivot only on the axis where its anchors meet:
                    // "stretchTop" sets pivot.y to 1 and leaves pivot.x alone. Plain "stretch"
                    // meets on neither axis, so it keeps the pivot.
                    if (!p.pivotToo && p.min.y == p.max.y) r.pivot.y = p.min.y;
                    if (!p.pivotToo && p.min.x == p.max.x) r.pivot.x = p.min.x;
                }
            // An unknown name leaves anchors and pivot unchanged.
            if (!known) spdlog::warn("\"{}\": unknown anchor \"{}\"", r.node().name(), a->get<std::string>());
        }
    });
    f.field("anchorMin", &RectTransform::anchorMin, kSceneData)
        .field("anchorMax", &RectTransform::anchorMax, kSceneData)
        .field("pivot", &RectTransform::pivot, kSceneData)
        .field("size", &RectTransform::size, kSceneData);
    // Each axis has its own track, so animating the width leaves the height alone.
    f.animate(
        "size.x", [](const RectTransform& r) { return r.size.x; },
        [](RectTransform& r, float v) { r.size.x = v; });
    f.animate(
        "size.y", [](const RectTransform& r) { return r.size.y; },
        [](RectTransform& r, float v) { r.size.y = v; });
}

UiLayout childLayout(const UiLayout& parent, const Node& child) {
    return childLayout(parent, child, child.getComponent<RectTransform>());
}

UiLayout childLayout(const UiLayout& parent, const Node& child, const RectTransform* rt) {
    const render::Rect& pr = parent.rect;
    Vec3 p = child.localPosition();
    Affine2D trs = child.localMatrix();
    // A plain node passes on the parent's rectangle, moved by its own transform, so RectTransforms
    // below it still have something to anchor to.
    if (!rt) {
        trs.tx = p.x, trs.ty = p.y;
        return {parent.toPixels * trs, pr};
    }
    // The size adds to the span, so a negative one makes an inset: anchors 0 to 1 in a parent 400
    // wide with size.x -20 give a width of 380.
    Vec2 span{(rt->anchorMax.x - rt->anchorMin.x) * pr.w, (rt->anchorMax.y - rt->anchorMin.y) * pr.h};
    Vec2 size = rt->size + span;
    // The anchors' reference point takes the pivot's place between them.
    Vec2 ref{pr.x + (rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x) * pr.w,
             pr.y + (rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y) * pr.h};
    // Only the translation is replaced; rotation and scale stay as the node's local matrix has
    // them.
    trs.tx = ref.x + p.x, trs.ty = ref.y + p.y;
    // The rectangle is placed so that the pivot is local (0, 0), the point rotation and scale turn
    // about. A width of 380 with pivot 0.5 runs from -190 to 190.
    return {parent.toPixels * trs, {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

} // namespace engine::ui
