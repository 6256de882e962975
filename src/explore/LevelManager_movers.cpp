// The level manager's side of the moving pieces: which board piece each node shows, and keeping
// the scene in step with the board as they move.
#include "explore/LevelManager.h"

#include "explore/block.h"
#include "explore/castleMove.h"
#include "explore/catMove.h"
#include "explore/monsterMove.h"
#include "explore/roleMove.h"

#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {
namespace {

template <class List> int indexAt(const List& list, 格 c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].位置 == c) return static_cast<int>(i);
    return -1;
}

} // namespace

// Copies the node's resting place into target, so a freshly linked piece already stands where it
// is headed. The three component checks are independent, and a number of -1 means the board has no
// such piece on c.
void LevelManager::连接移动单位(engine::Node& made, 格 c) {
    if (!棋盘) return;
    engine::Vec3 p = made.localPosition();
    if (auto* m = made.getComponent<monsterMove>()) {
        // Its own number, not its row: a defeat removes exactly this enemy.
        m->序号 = indexAt(棋盘->敌人list, c);
        m->关卡管理 = engine::CompRef<LevelManager>(this);
        m->target = p;
    }
    if (auto* r = made.getComponent<catMove>()) {
        r->编号 = indexAt(棋盘->猫娘list, c);
        r->关卡管理 = engine::CompRef<LevelManager>(this);
        r->target = p;
        r->移动距离 = p.y;
        // Her fish show above her in the race only.
        if (r->资源数量) r->资源数量->setActive(当前关卡类型 == 8);
    }
    if (auto* k = made.getComponent<castleMove>()) {
        k->编号 = indexAt(棋盘->城堡list, c);
        k->关卡管理 = engine::CompRef<LevelManager>(this);
        k->target = p;
    }
}

void LevelManager::爆开(size_t cell) {
    // The flags are sized on first use, to the number of cell units. A cell beyond that list is
    // still out of range after the resize, and the next line turns it away.
    if (爆开_.size() <= cell) 爆开_.resize(格单位.size(), false);
    if (cell >= 爆开_.size() || 爆开_[cell] || !格单位[cell]) return;
    // Marked before the animation starts, so a second report for the same cell neither replays the
    // sound nor starts another tween.
    爆开_[cell] = true;
    playEffect("pengzhuang");
    engine::Node* bubble = 格单位[cell].get();
    engine::Node* image = bubble->findChild("图");
    auto* tweens = scene().service<engine::anim::Tweens>();
    auto* sprite = image ? image->getComponent<engine::render::SpriteRenderer>() : nullptr;
    // Without the tween service or a sprite there is nothing to animate, so the bubble is hidden
    // at once.
    if (!tweens || !sprite) {
        bubble->setActive(false);
        return;
    }
    // The callbacks hold references instead of raw pointers, because the nodes may be destroyed
    // during the quarter second the tween lasts.
    engine::NodeRef ref(bubble), imageRef(image);
    engine::Vec3 scale = image->localScale();
    auto id = tweens->start(
        0.f, 1.f, 0.25f,
        [imageRef, scale](float t) {
            if (engine::Node* n = imageRef.get()) {
                // The scale is taken from the one saved at the start, so it does not compound from
                // call to call: at t = 0.5 the picture is 1.25 times its size and half
                // transparent.
                float s = 1.f + 0.5f * t;
                n->setLocalScale({scale.x * s, scale.y * s, scale.z});
                if (auto* sp = n->getComponent<engine::render::SpriteRenderer>()) sp->color.a = 1.f - t;
            }
        },
        engine::anim::Ease::QuadOut,
        [ref] {
            if (engine::Node* n = ref.get()) n->setActive(false);
        });
    tweens->setOwner(id, ref);
}

void LevelManager::显示其他() {
    if (!棋盘) return;
    for (const auto& ref : 单位list) {
        engine::Node* n = ref.get();
        if (!n) continue;
        if (auto* m = n->getComponent<monsterMove>()) m->同步();
        if (auto* r = n->getComponent<catMove>()) r->同步();
        if (auto* k = n->getComponent<castleMove>()) k->同步();
    }
}

void LevelManager::显示其他结果() {
    if (!棋盘) return;
    roleMove* h = hero();
    for (int y = 0; y < 高; ++y)
        for (int x = 0; x < 宽; ++x) {
            size_t i = static_cast<size_t>(棋盘->index({x, y}));
            // Pick-ups the rival took.
            if (棋盘->已拾取[i] && 格单位[i] && 格单位[i]->activeSelf()) 格单位[i]->setActive(false);
            // Ground she painted.
            bool paints = 当前关卡类型 == 1 || 当前关卡类型 == 8;
            int code = 棋盘->code({x, y});
            // Cells whose code lies between 6 and 35 keep their own picture even when the board
            // marks them as changed.
            if (paints && 棋盘->已修改[i] && !(code >= 6 && code <= 35) && i < 地面list.size() &&
                地面list[i] && h)
                if (auto* b = 地面list[i]->getComponent<block>())
                    if (!b->是否修改 || 当前关卡类型 == 8) {
                        // Outside type 8 a block is painted once and then skipped through this
                        // flag; type 8 sets the sprite again on each call.
                        b->是否修改 = true;
                        if (auto* sprite = 地面list[i]->getComponent<engine::render::SpriteRenderer>())
                            sprite->setSprite(h->met);
                    }
        }
    当前完成的块数 = 棋盘->当前完成的块数;
}

} // namespace tovrel
