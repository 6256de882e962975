/*
 * Counts an obstacle's hit points down and keeps its number, picture, animation and sound in step.
 * Damage enters through 减少血量(); at zero it sets 已消失, settles the bomb blocks through 消失() and
 * turns the circle collider into a trigger, while the node itself stays until 删除(). Both ways of
 * changing the points end in 刷新().
 */
#include "yarnball/zhangai.h"

#include "yarnball/boomblock.h"

#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>

namespace tovrel {

void zhangai::describe(engine::FieldList<zhangai>& f) {
    f.field("类型", &zhangai::类型, engine::kSceneData | engine::kDumped)
        .field("血量", &zhangai::血量, engine::kSceneData | engine::kDumped)
        .field("破损图", &zhangai::破损图, engine::kSceneData)
        .field("爆炸", &zhangai::爆炸, engine::kSceneData)
        .read([](zhangai& z, const nlohmann::json& j, engine::ConfigContext& ctx) {
            z.显示 = ctx.component<engine::render::WorldText>(j, "显示");
        })
        .ref(&zhangai::显示);
}

void zhangai::start() {
    刷新();
}

// Sets the current and the full points together, at least 1, so the picture starts whole again.
void zhangai::更改血量(int num) {
    血量 = std::max(num, 1);
    满血 = 血量;
    刷新();
}

void zhangai::减少血量(int num) {
    // Balls pass through a broken obstacle; a late contact of the same step must not break it twice.
    if (已消失) return;
    血量 -= num;
    if (血量 <= 0) {
        血量 = 0;
        // Set before 消失() runs, so a further hit returns at once.
        已消失 = true;
        消失();
        if (auto* c = node().getComponent<engine::physics::CircleCollider2D>()) c->setTrigger(true);
        播放("消失");
        playEffect(scene(), "攻击");
    } else {
        播放("障碍");
        playEffect(scene(), "pengzhuang");
    }
    刷新();
}

void zhangai::消失() {
    // Blocks are looked up by name: four children give "0", "1" and "2", and a missing name is
    // skipped.
    int blocks = static_cast<int>(node().childCount()) - 1;
    for (int k = 0; k < blocks; ++k)
        if (engine::Node* n = node().findChild(std::to_string(k)))
            if (auto* b = n->getComponent<boomblock>()) b->结算();
    if (爆炸) {
        engine::Node& fx = scene().instantiate(*爆炸, node().parent(), node().worldPosition(), {});
        fx.setActive(true);
    }
}

void zhangai::删除() {
    scene().destroy(node());
}

void zhangai::播放(const char* state) {
    auto* a = node().getComponent<engine::anim::Animator>();
    if (a && a->hasState(state)) a->playFromStart(state);
}

void zhangai::刷新() {
    if (auto* t = 显示.get()) t->setText(血量 > 0 ? std::to_string(血量) : "");
    auto* s = node().getComponent<engine::render::SpriteRenderer>();
    if (!s || 破损图.empty()) return;
    int stages = static_cast<int>(破损图.size());
    // Whole at full hit points, the last picture at one point left.
    int lost = 满血 - std::max(血量, 1);
    // Integer division rounds down: with 10 full points and 4 pictures, 7 left gives 3 * 3 / 9 =
    // 1, 4 left gives 2, and 1 left gives 3.
    int stage = 满血 <= 1 ? 0 : std::clamp(lost * (stages - 1) / std::max(满血 - 1, 1), 0, stages - 1);
    s->setSprite(破损图[static_cast<size_t>(stage)]);
}

} // namespace tovrel
