/*
 * Runs a cat's award from the moment its item appears until the payout flies off.
 * setAwardState(true, …) picks the item, shows it and raises isJIshi; from then on fixedUpdate()
 * watches the cat's speed and distance until daodamudidi() closes the award. Closing hides the
 * item, sends off a copy carrying the amount, and hands the cat back to MaoMove for wandering.
 * start() has to run first, because it resolves the item, the plain face and the mover used by the
 * rest.
 */
#include "field/MaoAward.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"
#include "field/AwardRules.h"
#include "field/ItemMove.h"
#include "field/MaoMove.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void MaoAward::describe(engine::FieldList<MaoAward>& f) {
    // The component's own "type" key names its class in scene data, so the kind comes as "kind".
    f.field("kind", &MaoAward::type, engine::kSceneData).field("daoju", &MaoAward::daoju, engine::kSceneData);
    f.field("biaoqing", &MaoAward::biaoqing, engine::kSceneData)
        .field("chili", &MaoAward::chili, engine::kSceneData);
    f.read([](MaoAward& a, const nlohmann::json& j, engine::ConfigContext& ctx) {
        // Entries keep their index: one that is not a string leaves its slot as it was, and
        // entries past the third are ignored.
        if (auto it = j.find("拟态道具"); it != j.end() && it->is_array())
            for (size_t i = 0; i < a.拟态道具.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) a.拟态道具[i] = ctx.node((*it)[i].get<std::string>());
    });
    f.field("awardSize", &MaoAward::awardSize, engine::kDumped)
        .field("isJIshi", &MaoAward::isJIshi, engine::kDumped)
        .field("startTime", &MaoAward::startTime, engine::kDumped)
        .field("自动", &MaoAward::自动, engine::kDumped)
        .field("随机倍数", &MaoAward::随机倍数, engine::kDumped);
    f.write("道具", [](const MaoAward& a, nlohmann::ordered_json& out) {
        out = a.当前道具_ ? nlohmann::ordered_json(a.当前道具_->name()) : nlohmann::ordered_json(nullptr);
    });
    f.ref(&MaoAward::拟态道具).ref(&MaoAward::move).ref(&MaoAward::当前道具_);
}

void MaoAward::start() {
    static const char* const kItems[] = {"rou", "xiangchang", "yu", "baoxiang", "zuanshi"};
    awardSize = type;
    // Scene data may point daoju at a holder of all five items; it is narrowed to the child for
    // this kind, so kind 3 takes index 2, "yu". Without such a child daoju stays as given.
    if (daoju && type >= 1 && type <= 5)
        if (engine::Node* item = daoju->findChild(kItems[type - 1])) daoju = item;
    // Remembers the sprite set in the scene, so that gaibianbiaoqing(0) can put it back.
    if (auto* face = biaoqing ? biaoqing->getComponent<engine::render::SpriteRenderer>() : nullptr)
        putong = face->sprite();
    move = node().getComponent<MaoMove>();
}

void MaoAward::fixedUpdate() {
    if (!isJIshi || !move) return;
    auto* agent = node().getComponent<engine::nav::NavAgent>();
    if (!agent || agent->velocity().length() > 0.15f) return;
    // Only at the delivery point: a carrying cat halted anywhere else keeps its award.
    auto* gm = componentOn<GameMain>(findNode(scene(), "bg_map"));
    if (!gm) return;
    engine::Vec3 p = node().localPosition();
    engine::Vec2 home = gm->awardPoi[0];
    float dx = p.x - home.x, dy = p.y - home.y;
    // Compares squares to avoid a root: offsets of 0.3 and 0.4 give 0.25, within 0.36, so the cat
    // has arrived.
    if (dx * dx + dy * dy <= kCrowded * kCrowded) daodamudidi();
}

void MaoAward::显示道具() {
    int 拟态 = move ? move->拟态 : 0;
    if (拟态 == 0) {
        当前道具_ = daoju;
        随机倍数 = 1;
        return;
    }
    // One draw decides both the slot and the multiplier. The slot must be 0–2, as the array access
    // is unchecked.
    auto [i, m] = AwardRules::拟态道具(scene().random().range(0, 999));
    当前道具_ = 拟态道具[static_cast<size_t>(i)];
    随机倍数 = m;
}

// Uses the multiplier stored by 显示道具(), so it must be asked before another item is drawn.
int32_t MaoAward::奖励数() const {
    int 星级 = move ? move->星级 : 0;
    int 拟态 = move ? move->拟态 : 0;
    return AwardRules::奖励数(awardSize, 星级, type, 拟态, 随机倍数);
}

void MaoAward::setAwardState(bool isOpen, bool isAnima) {
    if (isOpen) {
        // Has to come first: it sets 当前道具_, which the next line switches on.
        显示道具();
        if (当前道具_) 当前道具_->setActive(true);
        isJIshi = true;
        startTime = static_cast<float>(scene().time().time);
        gaibianbiaoqing(1);
        return;
    }
    if (当前道具_) 当前道具_->setActive(false);
    if (!isAnima) return;
    bool girl = move && move->拟态 != 0;
    if (当前道具_) {
        // Flies from where the cat stands, beside the cats rather than among them ("maoguanli" holds
        // only cats).
        engine::Node* main = findNode(scene(), "Main_t/Main");
        engine::Node& copy = scene().instantiate(*当前道具_, main ? main : node().parent());
        engine::Vec3 p = node().worldPosition();
        engine::Vec3 o = copy.parent() ? copy.parent()->worldPosition() : engine::Vec3{};
        // Turns the world position into an offset from the copy's parent. With the cat at y 2 and
        // the parent at y 0.5, a plain cat's item starts at 2.0 and a catgirl's at 2.5.
        copy.setLocalPosition({p.x - o.x, p.y - o.y + (girl ? 1.0f : 0.5f), 20});
        copy.setActive(true);
        auto* fly = copy.getComponent<ItemMove>();
        if (!fly) fly = &copy.addComponent<ItemMove>();
        fly->awardNum = 奖励数();
        // Measured on the original, since the copy may hang under a parent with another scale.
        engine::Vec3 size = 当前道具_->lossyScale();
        fly->飞行尺寸 = {size.x, size.y, 0};
        fly->isMove = true;
        Task::taskSystemBase::报告(scene(), "出征归来");
    }
    if (move) move->initPoi();
    gaibianbiaoqing(0);
    if (!move) return;
    // startMove() draws new wander points only while isExe is 0.
    move->isExe = 0;
    auto* roster = componentOn<Main_Jumao>(move->jumao.get());
    if (roster && roster->movekey) {
        // 最高级别控制 must be cleared before 重置目标(), which returns early while it is set. 控制键 makes
        // animeChange() set it again at the next change to idle.
        move->控制键 = true;
        move->最高级别控制 = false;
    }
    move->重置目标(false);
}

void MaoAward::daodamudidi() {
    // Keeps one award from being paid again on later ticks.
    if (!isJIshi) return;
    setAwardState(false, true);
    isJIshi = false;
}

void MaoAward::gaibianbiaoqing(int type) {
    auto* face = biaoqing ? biaoqing->getComponent<engine::render::SpriteRenderer>() : nullptr;
    if (!face) return;
    if (type == 1) face->setSprite(chili);
    if (type == 0) face->setSprite(putong);
}

} // namespace tovrel
