/*
 * Glides a castle's node to the cell the board holds for it. 同步 turns the board's record into a
 * target, and fixedUpdate closes the distance step by step, clearing 移动 on arrival. While the
 * target keeps its starting sentinel, the node stays where it is.
 */
#include "explore/castleMove.h"

#include "explore/LevelManager.h"
#include "explore/glide.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"

namespace tovrel {

void castleMove::describe(engine::FieldList<castleMove>& f) {
    f.field("速度", &castleMove::速度, engine::kSceneData)
        .field("方向", &castleMove::方向, engine::kDumped)
        .field("移动", &castleMove::移动, engine::kDumped)
        .field("编号", &castleMove::编号, engine::kDumped)
        .field("target", &castleMove::target, engine::kDumped);
    f.ref(&castleMove::关卡管理);
}

void castleMove::start() {
    if (!关卡管理)
        if (auto* lm = node().getComponentInParent<LevelManager>())
            关卡管理 = engine::CompRef<LevelManager>(lm);
}

void castleMove::同步() {
    LevelManager* lm = 关卡管理.get();
    if (!lm || !lm->棋盘 || 编号 < 0 || static_cast<size_t>(编号) >= lm->棋盘->城堡list.size()) return;
    const LevelBoard::城堡& k = lm->棋盘->城堡list[static_cast<size_t>(编号)];
    engine::Vec2 c = lm->棋盘->格中心(k.位置);
    if (k.移动) 方向 = lm->棋盘->主角方向;
    // Compared with the old target, so this must come before the assignment below. A new cell
    // counts as movement even when the board reports none.
    移动 = k.移动 || !(target.x == c.x && target.y == c.y);
    target = {c.x, c.y, 0};
    if (auto* g = node().getComponent<engine::render::SortingGroup>()) g->sortingOrder = k.位置.y;
}

void castleMove::fixedUpdate() {
    if (target.x < -998) return;
    if (glide(node(), {target.x, target.y}, 速度 * static_cast<float>(engine::Time::kFixedStep)))
        移动 = false;
}

} // namespace tovrel
