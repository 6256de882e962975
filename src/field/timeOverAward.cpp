/*
 * Pays out a parcel when it is touched: a copy of daoju wearing the parcel's sprite takes the
 * amount along in its ItemMove, and the parcel hides. The amount is worked out from the parcel's
 * size and the current level. Both the level and the first-time message are reached through jumao,
 * which start looks up unless it is already set.
 */
#include "field/timeOverAward.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"
#include "field/AwardRules.h"
#include "field/ItemMove.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {

void timeOverAward::describe(engine::FieldList<timeOverAward>& f) {
    f.field("size", &timeOverAward::size, engine::kSceneData | engine::kDumped)
        .field("daoju", &timeOverAward::daoju, engine::kSceneData);
    f.ref(&timeOverAward::jumao);
}

void timeOverAward::start() {
    if (!jumao) jumao = findNode(scene(), "Main_t/Main/jumao");
}

int32_t timeOverAward::奖励数() const {
    auto* roster = componentOn<Main_Jumao>(jumao.get());
    float level = 0;
    if (roster && roster->GMmanager) try {
            level = roster->GMmanager->getCurLevel().x;
        } catch (const std::exception& e) {
            // A broken level table must not eat the parcel: it pays as at level 0.
            spdlog::warn("parcel: {}", e.what());
        }
    return AwardRules::时限奖励(size, level);
}

void timeOverAward::onPointerDown(const engine::PointerEvent&) {
    领取();
}

void timeOverAward::领取() {
    // 领取 hides the node at its end, so a second call before it is shown again pays nothing.
    if (!node().activeInHierarchy()) return;
    if (auto* roster = componentOn<Main_Jumao>(jumao.get()); roster && roster->第一次获取时间收益 == 1) {
        // Cleared before the message, so the explanation comes up once.
        roster->第一次获取时间收益 = 0;
        roster->tishichuangkouxieru(
            "猫咪们时不时带回来的食物, 需要您收取呢, 退出游戏后, 会根据离线时间进行增加哟！", nullptr, 48);
    }
    playEffect(scene(), "chidongxi");
    if (daoju) {
        auto* look = node().getComponent<engine::render::SpriteRenderer>();
        // The look goes onto the template first, because the copy is made from it.
        if (auto* item = daoju->getComponent<engine::render::SpriteRenderer>(); item && look)
            item->setSprite(look->sprite());
        engine::Node& copy = scene().instantiate(*daoju, daoju->parent());
        engine::Vec3 p = node().localPosition();
        copy.setLocalPosition({p.x, p.y + 0.1f, p.z});
        copy.setActive(true);
        auto* fly = copy.getComponent<ItemMove>();
        if (!fly) fly = &copy.addComponent<ItemMove>();
        // Filled in before isMove is set, so the item has its amount when it sets off.
        fly->awardNum = 奖励数();
        fly->isMove = true;
    }
    node().setActive(false);
    Task::taskSystemBase::报告(scene(), "领取包裹");
}

} // namespace tovrel
