/*
 * Runs a rising, fading tip on its own node. 重置 prepares a copy, but fixedUpdate does nothing
 * until type is set, which 重置 leaves to its caller.
 */
#include "field/tishishangsheng.h"

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace tovrel {

void tishishangsheng::重置() {
    auto* group = node().getComponent<engine::ui::CanvasGroup>();
    engine::Random& rnd = scene().random();
    // A zero alpha marks the first call. The fade lowers the CanvasGroup's alpha, not this field,
    // so a second call keeps the colour already picked.
    if (alpha == 0) {
        cl = {engine::Color{0.16470589f, 0.8392157f, 1, 1}, engine::Color{1, 0.50980395f, 0.16470589f, 1},
              engine::Color{0.72156864f, 1, 0.16470589f, 1}, engine::Color{1, 0.3764706f, 0.53333336f, 1}};
        alpha = 1;
        if (engine::Node* image = node().findChild("Image"))
            if (auto* img = image->getComponent<engine::ui::Image>()) img->color = cl[rnd.range(0, 3)];
    }
    if (group) group->alpha = alpha;
    float x = static_cast<float>(rnd.range(-245, -146));
    float y = static_cast<float>(rnd.range(425, 524));
    node().setLocalPosition({x, y, 0});
}

void tishishangsheng::fixedUpdate() {
    if (!type) return;
    engine::Vec3 p = node().localPosition();
    node().setLocalPosition({p.x, p.y + 2, p.z});
    auto* group = node().getComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    // From 1 down by 0.025 a step takes about 40 steps, so the tip climbs about 80 units.
    group->alpha -= 0.025f;
    if (group->alpha > 0) return;
    type = false;
    node().setActive(false);
    scene().destroy(node());
}

} // namespace tovrel
