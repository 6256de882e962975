/*
 * Shows one enemy of the board on its node. 同步 reads its record, turns it and sets the target, and
 * fixedUpdate glides it there. Once the board reports it dead, 死亡消失 hides the node and raises 死亡,
 * after which both methods return early.
 */
#include "explore/monsterMove.h"

#include "explore/LevelManager.h"
#include "explore/glide.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"

namespace tovrel {

void monsterMove::describe(engine::FieldList<monsterMove>& f) {
    f.field("速度", &monsterMove::速度, engine::kSceneData)
        .field("方向", &monsterMove::方向, engine::kDumped)
        .field("移动", &monsterMove::移动, engine::kDumped)
        .field("序号", &monsterMove::序号, engine::kDumped)
        .field("死亡", &monsterMove::死亡, engine::kDumped)
        .field("target", &monsterMove::target, engine::kDumped);
    f.ref(&monsterMove::关卡管理);
}

void monsterMove::start() {
    if (!关卡管理)
        if (auto* lm = node().getComponentInParent<LevelManager>())
            关卡管理 = engine::CompRef<LevelManager>(lm);
}

void monsterMove::同步() {
    LevelManager* lm = 关卡管理.get();
    if (死亡 || !lm || !lm->棋盘 || 序号 < 0 || static_cast<size_t>(序号) >= lm->棋盘->敌人list.size())
        return;
    const LevelBoard::敌人& e = lm->棋盘->敌人list[static_cast<size_t>(序号)];
    if (!e.活着) {
        死亡消失();
        return;
    }
    engine::Vec2 c = lm->棋盘->格中心(e.位置);
    // The turn belongs to the start of a move, so it is decided while 移动 still holds the value
    // from before this call.
    if (e.移动 && !移动) {
        方向 = lm->棋盘->主角方向;
        改变朝向(方向);
    }
    // Stays true when the cell differs from the old target, even if the board reports no move;
    // fixedUpdate clears it on arrival.
    移动 = e.移动 || !(target.x == c.x && target.y == c.y);
    target = {c.x, c.y, 0};
    战力 = e.战力;
    // Drawn with the row it enters, as the ground it touches sets it.
    if (auto* g = node().getComponent<engine::render::SortingGroup>()) g->sortingOrder = e.位置.y;
}

void monsterMove::fixedUpdate() {
    if (死亡 || target.x < -998) return;
    if (glide(node(), {target.x, target.y}, 速度 * static_cast<float>(engine::Time::kFixedStep)))
        移动 = false;
}

void monsterMove::死亡消失() {
    死亡 = true;
    移动 = false;
    for (const char* range : {"上", "下", "左", "右"})
        if (engine::Node* n = node().findChild(range)) n->setActive(false);
    node().setActive(false);
}

void monsterMove::改变朝向(int dic) {
    engine::Node* body = node().findChild("图");
    if (!body) return;
    engine::Vec3 s = body->localScale();
    // The sign of the x scale is the facing, positive for left: 左 at scale -1 flips back to 1, and
    // a vertical move changes nothing.
    if ((dic == 右 && s.x > 0) || (dic == 左 && s.x < 0)) body->setLocalScale({-s.x, s.y, s.z});
}

} // namespace tovrel
