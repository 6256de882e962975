/*
 * Carries an award item in a straight line to one of two points at the resource counter, then pays
 * its value and destroys the node. start derives the points from the counter's layout, and nothing
 * moves until isMove is set. The first moving step picks the point and sets the scale, with
 * targetinit keeping that from happening again; each step then advances and tests for arrival.
 */
#include "field/ItemMove.h"

#include "core/MaoMoudleBase.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tovrel {

void ItemMove::describe(engine::FieldList<ItemMove>& f) {
    f.field("speedUp", &ItemMove::speedUp, engine::kSceneData | engine::kDumped)
        .field("isMove", &ItemMove::isMove, engine::kDumped)
        .field("awardNum", &ItemMove::awardNum, engine::kDumped)
        .field("targetinit", &ItemMove::targetinit, engine::kDumped);
    f.write("terget", [](const ItemMove& m, nlohmann::ordered_json& out) {
        engine::Vec3 p = m.node().localPosition();
        out = {{"to", {m.terget.x, m.terget.y}}, {"at", {p.x, p.y}}};
    });
}

void ItemMove::start() {
    speedUp = 0.1f;
    找计数器();
}

void ItemMove::找计数器() {
    // The counter's place on screen follows the screen's shape, so the landing points come from it.
    engine::Node* counter = findNode(scene(), "Main_t/Main/Canvas/ziyuanshuliang");
    auto* world = scene().service<engine::physics::PhysicsWorld>();
    // On each early return the default landing points from the header stay in use.
    if (!counter || !world) return;
    auto layout = engine::ui::Canvas::layoutOf(*counter);
    if (!layout) return;
    const auto& r = layout->rect;
    float cy = r.y + r.h * 0.5f;
    // Half the height, measured from the left edge, is the centre of a square at that end: in a
    // 200 by 40 counter it lies 20 in, while the middle lies 100 in.
    engine::Vec2 icon = world->screenToWorld(layout->toPixels.apply({r.x + r.h * 0.5f, cy}));
    engine::Vec2 mid = world->screenToWorld(layout->toPixels.apply({r.x + r.w * 0.5f, cy}));
    terget1 = {icon.x, icon.y, 0};
    terget2 = {mid.x, mid.y, 0};
}

void ItemMove::fixedUpdate() {
    if (!isMove) return;
    // The destinations are in world units; the item moves in its parent's space.
    engine::Vec3 origin = node().parent() ? node().parent()->worldPosition() : engine::Vec3{};
    if (!targetinit) {
        node().setLocalScale({飞行尺寸.x, 飞行尺寸.y, 0});
        engine::Vec3 w = scene().random().range(0, 1) == 0 ? terget1 : terget2;
        // Only the parent's position is subtracted, so this conversion relies on a parent without
        // rotation or scale.
        terget = {w.x - origin.x, w.y - origin.y, 0};
        targetinit = true;
        starttime = static_cast<float>(scene().time().time);
    }
    engine::Vec3 p = node().localPosition();
    float dx = terget.x - p.x, dy = terget.y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // speedUp is the distance covered per fixed step. From 0.25 away at 0.1 a step, the item moves
    // twice and snaps onto the point on the third. The test also keeps d = 0 away from the
    // division.
    if (d > speedUp)
        p = {p.x + dx / d * speedUp, p.y + dy / d * speedUp, p.z};
    else
        p = {terget.x, terget.y, p.z};
    node().setLocalPosition(p);
    if (std::abs(p.x - terget.x) + std::abs(p.y - terget.y) > kArrive) return;
    isMove = false;
    engine::Node* jumao = findNode(scene(), "Main_t/Main/jumao");
    if (auto* bank = componentOn<MaoMoudleBase>(jumao)) {
        float now = static_cast<float>(scene().time().time);
        // The time of the last sound is kept on the bank, which the items share, so several
        // landing within 0.2 seconds make one sound while each still pays.
        if (now - bank->pre获得音效 > 0.2f) {
            playEffect(scene(), "huode");
            bank->pre获得音效 = now;
        }
        bank->addFood(awardNum);
    }
    scene().destroy(node());
}

} // namespace tovrel
