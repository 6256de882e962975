// The dark overlay with an elliptical hole: an interface image that lets a touch through only
// inside the hole, so a guide can point at one button and block the rest of the screen.
#pragma once

#include "engine/ui/Image.h"

namespace tovrel {

class imageMask : public engine::ComponentOf<imageMask, engine::ui::Image> {
public:
    static constexpr const char* kTypeName = "imageMask";

    engine::Vec2 _Center{0.5f, 0.5f}; // 0–1 over the image, y down
    engine::Vec2 _Size{0.5f, 0.15f};  // half-axes, 0–1
    float radius = 0.1f;              // compared with the squared normalised distance
    bool LocationCanClick = false;
    engine::Vec2 local;

    // The hole only works with a threshold in (0, 1]; an overlay that should block every touch
    // sets it to 0 in the scene.
    imageMask() { alphaHitThreshold = 0.5f; }

    // The image's own fields, then "_Center", "_Size", "radius".
    static void describe(engine::FieldList<imageMask>& f);

    // Moves the hole, on this component and in its material.
    void changePlace(engine::Vec2 pos, engine::Vec2 sz, float r);
    // Whether the overlay takes a touch at this window pixel (false: it reaches what lies below).
    bool IsRaycastLocationValid(engine::Vec2 screenPoint);
    bool hitTest(const engine::ui::UiLayout& layout, engine::Vec2 localPoint) override;

private:
    bool takes(const engine::ui::UiLayout& layout, engine::Vec2 localPoint, bool inside);
};

} // namespace tovrel
