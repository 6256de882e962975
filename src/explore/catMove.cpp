/*
 * Shows one rival of the board on her node. 同步 reads her record and updates facing, target, food
 * count and capture, while fixedUpdate glides her to the target and shifts her drawing order as
 * she crosses rows. 移动 links the two: 同步 raises it, and the glide clears it on arrival.
 */
#include "explore/catMove.h"

#include "core/SceneLinks.h"
#include "explore/LevelManager.h"
#include "explore/catColor.h"
#include "explore/glide.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

#include <cmath>

namespace tovrel {

void catMove::describe(engine::FieldList<catMove>& f) {
    f.field("速度", &catMove::速度, engine::kSceneData)
        .field("资源数量", &catMove::资源数量, engine::kSceneData)
        .field("方向", &catMove::方向, engine::kDumped)
        .field("移动", &catMove::移动, engine::kDumped)
        .field("资源", &catMove::资源, engine::kDumped)
        .field("移动距离", &catMove::移动距离, engine::kDumped)
        .field("编号", &catMove::编号, engine::kDumped)
        .field("target", &catMove::target, engine::kDumped);
    f.ref(&catMove::关卡管理);
}

void catMove::start() {
    if (!关卡管理)
        if (auto* lm = node().getComponentInParent<LevelManager>())
            关卡管理 = engine::CompRef<LevelManager>(lm);
}

void catMove::同步() {
    LevelManager* lm = 关卡管理.get();
    if (!lm || !lm->棋盘 || 编号 < 0 || static_cast<size_t>(编号) >= lm->棋盘->猫娘list.size()) return;
    const LevelBoard::猫娘& r = lm->棋盘->猫娘list[static_cast<size_t>(编号)];
    engine::Vec2 c = lm->棋盘->格中心(r.位置);
    // She turns when a move begins from rest, so this test must read 移动 before the line below
    // overwrites it.
    if (r.移动 && !移动) {
        方向 = lm->棋盘->主角方向;
        改变朝向(方向);
    }
    移动 = r.移动 || !(target.x == c.x && target.y == c.y);
    target = {c.x, c.y, 0};
    战力 = r.战力;
    // The last amount shown is kept in 资源, so repeated calls with the same amount neither replay
    // the effect nor rewrite the text.
    if (资源 != r.资源) {
        资源 = r.资源;
        playEffect(scene(), "huode");
        if (engine::Node* value = 资源数量 ? 资源数量->findChild("数值") : nullptr)
            if (auto* t = value->getComponent<engine::render::WorldText>()) t->setText(std::to_string(资源));
    }
    engine::Node* body = node().findChild("图");
    // The sensor's flag remembers the capture, so she is greyed once however often 同步 runs
    // afterwards.
    if (auto* sensor = body ? body->getComponent<catColor>() : nullptr)
        if (r.死亡 && !sensor->死亡) {
            sensor->死亡 = true;
            播放失败动画();
        }
}

void catMove::fixedUpdate() {
    if (target.x < -998) return;
    float reach = 速度 * static_cast<float>(engine::Time::kFixedStep);
    if (glide(node(), {target.x, target.y}, reach)) 移动 = false;
    // Drawn in front of the row she stands on, as the row changes under her.
    float y = node().localPosition().y;
    // A full row of travel, with slack for rounding: from 移动距离 3, reaching y 4 lowers the order by
    // one and stores 4 as the new mark.
    if (std::abs(y - 移动距离) >= 0.999f) {
        auto* g = node().getComponent<engine::render::SortingGroup>();
        if (g) g->sortingOrder += y > 移动距离 ? -1 : 1;
        移动距离 = y;
    }
}

void catMove::改变朝向(int dic) {
    engine::Node* body = node().findChild("图");
    if (!body) return;
    engine::Vec3 s = body->localScale();
    // A positive x scale faces left: going 右 at scale 1 flips it to -1, while 左 at scale 1 leaves
    // it. Other directions keep the last facing.
    if ((dic == 右 && s.x > 0) || (dic == 左 && s.x < 0)) body->setLocalScale({-s.x, s.y, s.z});
}

void catMove::播放成功动画() {
    if (engine::Node* body = node().findChild("图")) {
        engine::Vec3 s = body->localScale();
        body->setLocalScale({s.x * 1.15f, s.y * 1.15f, s.z});
    }
}

void catMove::播放失败动画() {
    // Greyed from her body to her face.
    for (const char* part : {"图", "图/头", "图/头/表情"})
        if (engine::Node* n = node().find(part))
            if (auto* sprite = n->getComponent<engine::render::SpriteRenderer>())
                sprite->color = {0.55f, 0.55f, 0.6f, 1};
}

} // namespace tovrel
