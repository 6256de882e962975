/*
 * Decides whether a touch is blocked by the overlay or passes through its hole. Both entry points
 * end in takes, which records the result in LocationCanClick: true means the touch goes through,
 * the opposite of the returned value.
 */
#include "services/imageMask.h"

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"

namespace tovrel {

void imageMask::describe(engine::FieldList<imageMask>& f) {
    f.inherit<engine::ui::Image>()
        .field("_Center", &imageMask::_Center, engine::kSceneData)
        .field("_Size", &imageMask::_Size, engine::kSceneData)
        .field("radius", &imageMask::radius, engine::kSceneData);
}

void imageMask::changePlace(engine::Vec2 pos, engine::Vec2 sz, float r) {
    _Center = pos;
    _Size = sz;
    radius = r;
    // The fields are already set here, so the hole takes touches correctly even when there is no
    // material to draw it.
    if (!material) return;
    material->setFloat("_CenterX", pos.x);
    material->setFloat("_CenterY", pos.y);
    material->setFloat("_Width", sz.x);
    material->setFloat("_Height", sz.y);
    material->setFloat("_LengthRate", r);
}

bool imageMask::IsRaycastLocationValid(engine::Vec2 screenPoint) {
    auto layout = engine::ui::Canvas::layoutOf(node());
    if (!layout) {
        LocationCanClick = true;
        return false;
    }
    engine::Vec2 p = layout->toLocal(screenPoint);
    return takes(*layout, p, layout->rect.contains(p));
}

// Passes true for inside, so the caller must have checked the point against the rectangle.
bool imageMask::hitTest(const engine::ui::UiLayout& layout, engine::Vec2 localPoint) {
    return takes(layout, localPoint, true);
}

bool imageMask::takes(const engine::ui::UiLayout& layout, engine::Vec2 p, bool inside) {
    // Tested before inside, so a threshold of 0 blocks points outside the rectangle too.
    if (alphaHitThreshold <= 0) {
        LocationCanClick = false;
        return true;
    }
    const auto& r = layout.rect;
    if (alphaHitThreshold > 1 || !inside || r.w <= 0 || r.h <= 0) {
        LocationCanClick = true;
        return false;
    }
    // From the pivot-centred rectangle to 0–1 with y down, as the hole is placed.
    local = {p.x - r.x, p.y - r.y};
    float u = local.x / r.w, v = 1.0f - local.y / r.h;
    float dx = u - _Center.x, dy = v - _Center.y;
    // With the default _Size and radius, a point 0.1 right of the centre gives 0.2² = 0.04 and
    // passes; at 0.2 it gives 0.16 and is blocked.
    float s = (dx / _Size.x) * (dx / _Size.x) + (dy / _Size.y) * (dy / _Size.y);
    LocationCanClick = s < radius;
    return !LocationCanClick;
}

} // namespace tovrel
