/*
 * Runs a yarn-ball match from set-up to settlement, for the player's launcher and for a
 * computer-driven one that shares this class. initGameStyle must come first: it builds the ball
 * container, resets the score and clock and sets 比赛中, without which the physics step does nothing.
 * fixedUpdate then tests the clock and the goal, recharges shots and, for the opponent, aims and
 * fires. Opening balls, shots and bursts are made by 生成球 on the launcher owning the container,
 * which reuses hidden balls before copying a template. jieSuan and backMain destroy the container
 * and with it what was pooled.
 */
#include "yarnball/shooterSystem.h"

#include "core/BackQuit.h"
#include "core/GameMain.h"
#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"
#include "field/hebing.h"
#include "services/SoundManager.h"
#include "yarnball/YarnballRules.h"
#include "yarnball/lizi.h"
#include "yarnball/liziSystem.h"
#include "yarnball/qiuCollision.h"
#include "yarnball/zhizhen.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <SDL_keycode.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {
namespace {

using J = nlohmann::ordered_json;

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

engine::render::Camera* mainCamera(engine::Scene& scene) {
    engine::Node* cam = findNode(scene, "Main Camera");
    return cam ? cam->getComponent<engine::render::Camera>() : nullptr;
}

// The radius a ball of this template has in its parent's units.
float radiusOf(const engine::Node& tmpl) {
    // The x scale is taken without its sign, so a mirrored template keeps a positive radius.
    // Without a circle collider the radius is 0, and 生成球 then lets the centre reach the field's
    // edge.
    auto* c = tmpl.getComponent<engine::physics::CircleCollider2D>();
    return c ? c->radius() * std::abs(tmpl.localScale().x) : 0.0f;
}

} // namespace

void shooterSystem::describe(engine::FieldList<shooterSystem>& f) {
    using S = shooterSystem;
    // An entry that is not a string still takes a place, as null: the index is the tier, so
    // dropping it would shift each later tier down by one.
    f.read([](S& s, const nlohmann::json& j, engine::ConfigContext& ctx) {
        s.obj.clear();
        if (auto it = j.find("obj"); it != j.end() && it->is_array())
            for (const auto& p : *it)
                s.obj.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
    });
    f.ref(&S::obj);
    f.field("kuosan", &S::kuosan, engine::kSceneData)
        .field("对手", &S::对手, engine::kSceneData | engine::kDumped)
        .field("curQiu", &S::curQiu, engine::kSceneData | engine::kDumped)
        .field("huifuNum", &S::huifuNum, engine::kSceneData | engine::kDumped)
        .field("fieldMin", &S::fieldMin, engine::kSceneData)
        .field("fieldMax", &S::fieldMax, engine::kSceneData)
        .field("gameType", &S::gameType, engine::kDumped)
        .field("fenshu", &S::fenshu, engine::kDumped)
        .field("beishu", &S::beishu, engine::kDumped)
        .field("mbfenshu", &S::mbfenshu, engine::kDumped)
        .field("gameTime", &S::gameTime, engine::kDumped)
        .field("startTime", &S::startTime, engine::kDumped)
        .field("jiazaishijian", &S::jiazaishijian, engine::kDumped)
        .field("isJiesuan", &S::isJiesuan, engine::kDumped)
        .field("isShoot", &S::isShoot, engine::kDumped)
        .field("jsbeishu", &S::jsbeishu, engine::kDumped)
        .field("chaoshi", &S::chaoshi, engine::kDumped)
        .field("suo", &S::suo, engine::kDumped)
        .field("isXinshou", &S::isXinshou, engine::kDumped)
        .field("效果", &S::效果, engine::kDumped)
        .field("cameraSize", &S::cameraSize, engine::kDumped)
        .field("比赛中", &S::比赛中, engine::kDumped);
    f.write("shootXZ", [](const S& s, J& out) { out = s.shootXZ; });
    f.write("overTimePlay", [](const S& s, J& out) { out = s.overTimePlay; });
    f.write("合并数", [](const S& s, J& out) { out = s.合并数; });
    f.write("吞噬数", [](const S& s, J& out) { out = s.吞噬数; });
    f.write("球数", [](const S& s, J& out) { out = s.球数; });
    f.write("time", [](const S& s, J& out) { out = s.比赛中 ? s.剩余秒() : 0; });
    f.write("balls", [](const S& s, J& out) { out = s.qiu ? s.qiu->childCount() : 0; });
    f.write("shezhi", [](const S& s, J& out) {
        engine::Node* back = s.ui("Canvas/shezhiback");
        out = back && back->activeSelf();
    });
    f.write("敌人fenshu", [](const S& s, J& out) {
        shooterSystem* o = s.opponent();
        out = o ? o->fenshu : 0;
    });
}

// Runs its body once in the object's life: the opponent is switched on again for each gameType 2
// match, and that leaves jiazaishijian as it is.
void shooterSystem::onEnable() {
    if (曾启用_) return;
    曾启用_ = true;
    jiazaishijian = 1;
}

engine::Node* shooterSystem::tanqiu() const {
    return node().parent();
}

engine::Node* shooterSystem::ui(std::string_view path) const {
    engine::Node* t = tanqiu();
    return t ? t->find(path) : nullptr;
}

shooterSystem* shooterSystem::player() const {
    engine::Node* t = tanqiu();
    return t ? componentOn<shooterSystem>(t->findChild("mao")) : nullptr;
}

// Looked up from the shared parent, so on the opponent itself this returns the opponent, not the
// player.
shooterSystem* shooterSystem::opponent() const {
    engine::Node* t = tanqiu();
    return t ? componentOn<shooterSystem>(t->findChild("敌人")) : nullptr;
}

GameMain* shooterSystem::gameMain() const {
    if (GM) return GM->getComponent<GameMain>();
    return componentOn<GameMain>(findNode(scene(), "bg_map"));
}

float shooterSystem::now() const {
    return static_cast<float>(scene().time().time);
}

float shooterSystem::elapsed() const {
    return now() - startTime;
}

int shooterSystem::剩余秒() const {
    return YarnballRules::倒计时(gameTime, jiazaishijian, elapsed(), chaoshi);
}

float shooterSystem::音量() const {
    SoundManager* s = SoundManager::Instance(scene());
    return s ? s->musicVolume() : 1.0f;
}

// gameType and mbfenshu must be set before the call: both are read here and not assigned. The old
// container goes before the new one is made, and the new one must exist before the first 生成球,
// which makes nothing without it.
void shooterSystem::initGameStyle() {
    if (对手) return 重置对手(效果);
    屏幕适配();
    GM = findNode(scene(), "bg_map");
    Fenshu = ui("Canvas/fenshu");
    isJiesuan = chaoshi = suo = false;
    加时星光(false);
    isShoot = true;
    fenshu = 0;
    beishu = 1;
    startTime = now();
    shoottime = -1;
    比赛中 = true;
    球数 = 0;
    合并数 = {};
    吞噬数 = {};
    合并产生 = 让位数 = 爆炸数 = 0;
    清场();
    qiu = &scene().createNode("qiu", tanqiu());
    jsbeishu = 1;
    if (GameMain* gm = gameMain()) try {
            jsbeishu = gm->getJSbeishu() + 1;
        } catch (const std::runtime_error& e) {
            spdlog::warn("yarn-ball settlement percentage: {}", e.what());
        }
    if (auto* slider = componentOn<engine::ui::Slider>(ui("Canvas/shezhi/yinyue")))
        slider->setValueWithoutNotify(音量());
    engine::Node* js = ui("Canvas/jiesuan");
    disableAnimator(js);
    show(js, false);
    shootXZ = {1, 1, 1};
    closeShezhi();
    overTimePlay = 3;
    shooterSystem* opp = opponent();
    if (gameType == 2) {
        type2Init();
        fenshu = 0;
        gameTime = 60;
        if (opp) {
            opp->node().setActive(true);
            // 对手 has to be true before 重置对手, whose score display picks its label by it; the goal
            // is copied so both sides race to the same score.
            opp->对手 = true;
            opp->mbfenshu = mbfenshu;
            opp->重置对手(效果);
            放置(&opp->node(), {0.16f, 3.7f, 0}, 0);
        }
        show(ui("Canvas/mubiao2"), true);
    } else {
        gameTime = 180;
        type1Init();
        if (opp) opp->node().setActive(false);
        show(ui("Canvas/mubiao2"), false);
    }
    engine::Random& rnd = scene().random();
    int n = rnd.range(5, 9);
    for (int i = 0; i < n; ++i) {
        int t = i == 0 ? 0 : rnd.range(1, 4) - 1;
        engine::Vec3 at{rnd.rangeF(-2, 2), rnd.rangeF(-2, 3), 0};
        if (liziSystem* b = 生成球(t, at, 0, false, 效果))
            if (auto* rb = b->node().getComponent<engine::physics::RigidBody2D>())
                rb->addForce({static_cast<float>(rnd.range(-5, 4)), static_cast<float>(rnd.range(-5, 4))});
    }
    放置(&node(), {0, -1.6f, 0}, 180);
    效果控制(true);
    sysnXianshi();
    sysnDanyao();
}

// Readies the opponent without giving it a container: its balls are made in the player's. With
// preShoot and preTime at 0, its first step tries a shot and chooses an aim at once.
void shooterSystem::重置对手(bool 效果开) {
    suo = isJiesuan = chaoshi = false;
    isShoot = true;
    fenshu = 0;
    beishu = 1;
    startTime = now();
    gameTime = 60;
    shootXZ = {1, 1, 1};
    shoottime = -1;
    preShoot = preTime = 0;
    连续 = {};
    效果 = 效果开;
    比赛中 = true;
    if (auto* aim = componentOn<zhizhen>(node().findChild("xian"))) move = aim->value();
    sysnXianshi();
}

void shooterSystem::放置(engine::Node* launcher, engine::Vec3 local, float deg) {
    if (!launcher) return;
    launcher->setLocalPosition(local);
    launcher->setLocalRotationDeg(deg);
}

// The view grows only on screens taller than 1920: at 2340 the size is 420 × 0.00266 + 5, about
// 6.12. Without a renderer the height counts as 1920 and the size as 5.
void shooterSystem::屏幕适配() {
    auto* cam = mainCamera(scene());
    auto* screen = scene().service<engine::render::Renderer>();
    int h = screen ? screen->height() : 1920;
    if (cam) {
        // Remembered once per match, so a second start inside one does not keep the match's size.
        if (cameraSize <= 0) cameraSize = cam->orthographicSize;
        cam->orthographicSize = h > 1920 ? static_cast<float>(h - 1920) * 0.00266f + 5.0f : 5.0f;
    }
    if (h <= 1920)
        if (auto* canvas = componentOn<engine::ui::Canvas>(ui("Canvas"))) {
            canvas->scaleMode = engine::ui::Canvas::ScaleMode::MatchWidthOrHeight;
            canvas->match = 1;
        }
}

// A cameraSize of 0 means nothing is remembered, so nothing is changed. The value is kept here;
// backMain clears it so that the next match remembers the size afresh.
void shooterSystem::恢复镜头() {
    if (cameraSize <= 0) return;
    if (auto* cam = mainCamera(scene())) cam->orthographicSize = cameraSize;
}

// Balls, rings and kept bursts are children of the container and go with it, so the waiting lists
// are emptied in the same call.
void shooterSystem::清场() {
    if (qiu) scene().destroy(*qiu);
    qiu = nullptr;
    // What waited for a turn went with the container.
    闲环_.clear();
    闲球_.clear();
    闲爆_.clear();
}

// Only the player's launcher answers the back key; were the opponent to answer too, one press
// would open and close the panel.
void shooterSystem::update() {
    if (比赛中 && !对手 && BackQuit::pressed(scene())) 返回键();
}

void shooterSystem::返回键() {
    // The first-run guide walks the player through the panel itself.
    if (isXinshou) return;
    if (isJiesuan) return backMain();
    // shezhiback tells whether the panel is open, not the panel itself, which stays active while
    // its closing clip plays.
    if (engine::Node* back = ui("Canvas/shezhiback"); back && back->activeSelf())
        closeShezhi();
    else
        openShezhi();
}

// The player's launcher decides the endings; the opponent branches off to 对手步 and has none of its
// own. Endings are tested before the goal, so a score reached in the step the time runs out no
// longer brings overtime.
void shooterSystem::fixedUpdate() {
    if (!比赛中) return;
    if (对手) return 对手步();
    float t = now();
    GameMain* gm = gameMain();
    // The guide comes up once: the flag is set and saved as soon as it is shown, not when it is
    // finished. While isXinshou holds, neither ending below can fire.
    if (gm && gm->tishi[0] == 0 && gameType == 1) {
        gm->tishi[0] = 1;
        isXinshou = true;
        show(ui("Canvas/tishi"), true);
        show(ui("Canvas/tishi/1"), true);
        show(ui("Canvas/tishi/Image"), true);
        gm->saveData();
    }
    shooterSystem* opp = gameType == 2 ? opponent() : nullptr;
    auto stopAll = [&] {
        isShoot = false;
        if (opp) opp->isShoot = false;
    };
    float e = t - startTime;
    // Reaching the goal would have set chaoshi, so running out of time here is a loss. With
    // gameTime 180 and jiazaishijian 1 it falls at 181 s.
    if (e >= gameTime + jiazaishijian && !isJiesuan && !chaoshi && !isXinshou) {
        stopAll();
        jieSuan(0);
    }
    // Overtime ends at gameTime itself, without jiazaishijian added. In gameType 2 only a lower
    // score than the opponent's loses: 40 against 40 is a win.
    if (e >= gameTime && chaoshi && !isJiesuan && !isXinshou) {
        stopAll();
        bool lost = (gameType == 1 && fenshu < mbfenshu) || (gameType == 2 && opp && fenshu < opp->fenshu);
        jieSuan(lost ? 0 : 1);
    }
    setLabel(ui("Canvas/time"), std::to_string(剩余秒()));
    if (fenshu >= mbfenshu && !chaoshi && !isJiesuan) 进入加时();
    if (auto* in = scene().service<engine::Input>(); in && in->keyUpThisStep(SDLK_z)) shoot();
    overGamePlay();
    huifuDanyao();
}

// Restarts the clock rather than extending it: elapsed counts from 0 again and whatever was left
// of the normal time is dropped.
void shooterSystem::进入加时() {
    chaoshi = true;
    playEffect(scene(), "lingdang");
    startTime = now();
    gameTime = YarnballRules::kOvertime;
    // The beeps count down the phase that ends the match, so each new phase arms them again.
    overTimePlay = 3;
    加时星光(true);
}

void shooterSystem::加时星光(bool on) {
    engine::Node* stars = ui("星光");
    if (!stars || stars->activeSelf() == on) return;
    stars->setActive(on);
    if (on) return;
    // Its sparkles would wait, frozen, for the next overtime: they go with the comet.
    for (engine::Node* n : stars->children())
        if (n->name() != "流星") scene().destroy(*n);
}

// Stands in for a player: it tries a shot every 0.2 to 0.5 s and reconsiders its aim every 0.1 to
// 1.5 s. shoot still applies its own gap and charge, so a try may bring no ball.
void shooterSystem::对手步() {
    float t = now();
    engine::Random& rnd = scene().random();
    if (t > preShoot) {
        preShoot = t + rnd.rangeF(0.2f, 0.5f);
        shoot();
    }
    auto* aim = componentOn<zhizhen>(node().findChild("xian"));
    if (aim && t > preTime) {
        // A run one way is capped at three: after three lower targets 连续[0] is 3 and the next
        // choice must go up, which clears it. After three higher ones, a draw of 50 or less leaves
        // the target alone.
        int d = rnd.range(0, 99);
        float cur = aim->value();
        if (d > 50 && 连续[0] < 3) {
            正负 = false;
            move = cur - rnd.rangeF(0, 1);
            连续[1] = 0;
            连续[0] += 1;
        } else if (连续[1] < 3) {
            正负 = true;
            move = cur + rnd.rangeF(0, 1);
            连续[0] = 0;
            连续[1] += 1;
        }
        preTime = t + rnd.rangeF(0.1f, 1.5f);
    }
    if (aim) {
        // The aim creeps 0.01 a step, so a shift of 1 takes about 100 steps. 正负 allows movement in
        // the chosen direction only, so a small overshoot does not make the aim tremble about its
        // target.
        if (正负 && aim->value() < move) aim->setValue(aim->value() + 0.01f);
        if (!正负 && aim->value() > move) aim->setValue(aim->value() - 0.01f);
    }
    huifuDanyao();
    // The opponent reaching the goal puts the player into overtime too, and the player's
    // fixedUpdate then ends the match. A player already settled is left alone.
    if (fenshu >= mbfenshu && !chaoshi) {
        chaoshi = true;
        playEffect(scene(), "lingdang");
        startTime = t;
        if (shooterSystem* p = player(); p && !p->isJiesuan) p->进入加时();
    }
}

// Not a plain question: a true result has already taken a charge from shootXZ, so call it once per
// shot. In the last kLastShots seconds of gameTime it refuses and, for the player, shows the clock
// mark.
bool shooterSystem::isFashe() {
    if (now() - startTime >= gameTime - YarnballRules::kLastShots) {
        if (!对手) show(ui("Canvas/shoot/clock"), true);
        return false;
    }
    // A refused shot keeps its charge: firing is tested before one is taken.
    if (!isShoot) return false;
    if (!YarnballRules::取弹(shootXZ)) {
        sysnDanyao();
        return false;
    }
    return true;
}

// The gap runs from the last try that passed it, fired or refused, since shoottime is set before
// isFashe is asked.
void shooterSystem::shoot() {
    float t = now();
    if (t - shoottime <= YarnballRules::kShotGap) return;
    shoottime = t;
    if (!比赛中 || !isFashe()) return;
    engine::Node* mark = node().find("xian/mubiao");
    engine::Vec3 from = node().worldPosition();
    engine::Vec3 to = mark ? mark->worldPosition() : from + engine::Vec3{0, 1, 0};
    // The angle is measured from straight up, hence x before y: a mark directly above gives 0 and
    // a push of (0, 100), one directly to the right (100, 0). The mark's distance does not change
    // the strength.
    float th = std::atan2(to.x - from.x, to.y - from.y);
    shooterSystem* p = player();
    // The player's launcher makes the opponent's balls too, so both sides share one container, one
    // set of waiting balls and one 序号 count.
    liziSystem* b = p ? p->生成球(curQiu, node().localPosition(), 0, 对手, 效果) : nullptr;
    if (b)
        if (auto* rb = b->node().getComponent<engine::physics::RigidBody2D>())
            rb->addForce({100 * std::sin(th), 100 * std::cos(th)});
    sysnXianshi();
    sysnDanyao();
    if (!对手) playEffect(scene(), "fashe");
}

// Takes waiting rings from the end of the list until one fits, and copies the template only when
// none does. Without a container, as after 清场, a hit leaves no ring.
void shooterSystem::碰撞环(engine::Vec3 at, const engine::Node& ball) {
    if (!qiu || !kuosan) return;
    // Rings of an earlier match went with its container.
    while (!闲环_.empty()) {
        qiuCollision* ring = 闲环_.back().get();
        闲环_.pop_back();
        // Ring and ball share the container, so the ball's own turn is the ring's.
        if (ring && ring->node().parent() == qiu.get()) return ring->again(at, ball.localRotationDeg());
    }
    engine::Node& n = scene().instantiate(*kuosan, qiu.get(), at, ball.worldRotation());
    // 池 brings the ring back through 还环 once it has faded; without it the ring would destroy
    // itself.
    if (auto* ring = n.getComponent<qiuCollision>()) ring->池 = this;
    n.setActive(true);
}

void shooterSystem::还环(qiuCollision& ring) {
    闲环_.push_back(&ring);
}

// Puts a finished ball away for 取球, or destroys it if it cannot be used again or enough of its
// tier wait. The template test below must stay first: it proves type is a valid index before 闲球_
// is read with it.
void shooterSystem::还球(liziSystem& ball) {
    engine::Node& n = ball.node();
    const engine::Node* tmpl =
        ball.type >= 0 && ball.type < static_cast<int>(obj.size()) ? obj[ball.type].get() : nullptr;
    if (闲球_.size() < obj.size()) 闲球_.resize(obj.size());
    // Waiting balls stay on the world's lists, where every step passes them over: a few a tier
    // meet the merges' and the shots' demand.
    if (!tmpl || n.parent() != qiu.get() || 闲球_[ball.type].size() >= kWaitingBalls)
        return scene().destroy(n);
    // What grew on it since it was made (a merge's windmill) goes, as it went with a destroyed ball.
    const auto& kids = n.children();
    for (size_t i = tmpl->childCount(); i < kids.size(); ++i)
        scene().destroy(*kids[i]);
    n.setActive(false);
    闲球_[ball.type].push_back({&ball, scene().time().stepCount});
}

// A burst is two nodes, a holder carrying lizi and a child carrying hebing, and they wait and
// return as a pair. newBall is handed to the hebing before it plays.
void shooterSystem::合并爆(engine::Node* box, engine::Vec3 at, engine::Node& newBall,
                           const engine::Node& holderTmpl, const engine::Node& burstTmpl) {
    // Only bursts in the match's own container wait to be played again.
    bool kept = qiu && box == qiu.get();
    // Waiting bursts are copies of the templates they were made from, so a call with different
    // ones drops the whole list.
    if (kept && (爆模板_[0] != &holderTmpl || 爆模板_[1] != &burstTmpl)) {
        闲爆_.clear();
        爆模板_[0] = &holderTmpl, 爆模板_[1] = &burstTmpl;
    }
    while (kept && !闲爆_.empty()) {
        lizi* holder = 闲爆_.back().get();
        闲爆_.pop_back();
        engine::Node* burst =
            holder && holder->node().parent() == qiu.get() && holder->node().childCount() > 0
                ? holder->node().children()[0]
                : nullptr;
        auto* h = componentOn<hebing>(burst);
        if (!h) continue;
        // Burst holders are never turned: a place is all a waiting one needs.
        holder->node().setWorldPosition(at);
        holder->node().setActive(true);
        // start is called by hand, as for a reused ball: the engine's own start came when the
        // holder was new.
        holder->start();
        h->fuduixiang = &newBall;
        return h->again();
    }
    engine::Node& holder = scene().instantiate(holderTmpl, box, at, engine::Quat::identity());
    if (auto* l = holder.getComponent<lizi>(); l && kept) l->池 = this;
    holder.setActive(true);
    engine::Node& burst = scene().instantiate(burstTmpl, &holder);
    burst.setLocalPosition({});
    if (auto* h = burst.getComponent<hebing>()) {
        h->fuduixiang = &newBall;
        if (kept) h->keep();
    }
    burst.setActive(true);
}

// Accepts only a holder of the present container whose first child still carries a hebing, the
// shape 合并爆 looks for; others are destroyed.
void shooterSystem::还爆(lizi& holder) {
    engine::Node& n = holder.node();
    // The burst is the holder's first child; pieces still flying go with the holder as before.
    const auto& kids = n.children();
    if (kids.empty() || !componentOn<hebing>(kids[0]) || n.parent() != qiu.get()) return scene().destroy(n);
    for (size_t i = 1; i < kids.size(); ++i)
        scene().destroy(*kids[i]);
    n.setActive(false);
    闲爆_.push_back(&holder);
}

// Searches from the end and drops lost entries on the way. The last entry can fill a gap because
// the loop has already looked at it. Balls put away in this same step are passed over, and null
// tells the caller to copy the template.
liziSystem* shooterSystem::取球(int t) {
    if (t >= static_cast<int>(闲球_.size())) return nullptr;
    auto& pool = 闲球_[t];
    uint64_t now = scene().time().stepCount;
    for (size_t i = pool.size(); i-- > 0;) {
        liziSystem* b = pool[i].ball.get();
        // Balls of an earlier match went with its container.
        bool lost = !b || b->node().parent() != qiu.get();
        if (!lost && pool[i].step == now) continue;
        pool[i] = pool.back();
        pool.pop_back();
        if (!lost) return b;
    }
    return nullptr;
}

void shooterSystem::音效(SoundName s) {
    if (SoundManager* sound = SoundManager::Instance(scene(), 声音_)) sound->PlayEffect(s, 1.0f);
}

// Null comes back without a container, for a tier outside obj or without a template, or when the
// copy carries no liziSystem; callers have to check it.
liziSystem* shooterSystem::生成球(int t, engine::Vec3 local, float rotationDeg, bool 对手球, bool 效果球) {
    if (!qiu || t < 0 || t >= static_cast<int>(obj.size()) || !obj[t]) return nullptr;
    const engine::Node& tmpl = *obj[t];
    float r = radiusOf(tmpl);
    // The centre is kept a radius inside the field: with limits -3 and 3 and a radius of 0.5, x =
    // 2.9 becomes 2.5. The inner max stops the upper limit falling below the lower, which
    // std::clamp does not allow, when a ball is wider than the field.
    local.x = std::clamp(local.x, fieldMin.x + r, std::max(fieldMin.x + r, fieldMax.x - r));
    local.y = std::clamp(local.y, fieldMin.y + r, std::max(fieldMin.y + r, fieldMax.y - r));
    liziSystem* again = 取球(t);
    engine::Node& n = again ? again->node() : scene().instantiate(tmpl, qiu.get());
    n.setLocalPosition(local);
    n.setLocalRotationDeg(rotationDeg);
    // It keeps its place among the container's children: moving it to the end, where a new copy
    // goes, would cost more than the copy saves on a busy field.
    if (again) again->重来(*tmpl.getComponent<liziSystem>());
    auto* b = again ? again : n.getComponent<liziSystem>();
    if (!b) {
        scene().destroy(n);
        return nullptr;
    }
    // mao is this launcher even for an opponent's ball, so 对手 is what tells the sides apart.
    b->type = t;
    b->对手 = 对手球;
    b->效果 = 效果球;
    b->序号 = ++球数;
    b->mao = this;
    b->diren = opponent();
    show(n.findChild("1"), !对手球);
    show(n.findChild("2"), 对手球);
    if (auto* trail = n.getComponent<engine::render::TrailRenderer>()) trail->setEnabled(!效果球);
    n.setActive(true);
    // A new copy starts with the scene's next round of starts; one back from waiting has started.
    if (again) again->start();
    return b;
}

void shooterSystem::addFenshu(int num) {
    fenshu += num * beishu;
    sysnXianshi();
}

void shooterSystem::baozha(engine::Vec3 pos, bool type, bool 效果球) {
    engine::Node* t = tanqiu();
    if (!t) return;
    // pos is in world units while 生成球 wants local ones; subtracting the parent's position is
    // enough only while that parent is neither turned nor scaled.
    engine::Vec3 centre = pos - t->worldPosition();
    engine::Random& rnd = scene().random();
    int n = rnd.range(9, 17);
    // The first ball takes tier index 0 without a draw. Places near a wall may fall outside the
    // field here; 生成球 brings them back in.
    for (int i = 0; i < n; ++i) {
        int tier = i == 0 ? 0 : rnd.range(1, 4) - 1;
        engine::Vec3 at = centre + engine::Vec3{rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f), 0};
        if (liziSystem* b = 生成球(tier, at, 0, type, 效果球))
            if (auto* rb = b->node().getComponent<engine::physics::RigidBody2D>())
                rb->addForce(
                    {static_cast<float>(rnd.range(-100, 99)), static_cast<float>(rnd.range(-100, 99))});
    }
}

// Called once per physics step by each side, so huifuNum is an amount per step, not per second.
void shooterSystem::huifuDanyao() {
    YarnballRules::充能(shootXZ, huifuNum);
    sysnDanyao();
}

// Gauge paodan1 shows shootXZ[0], paodan2 shootXZ[1] and paodan3 shootXZ[2]. Without the early
// return the opponent's charge would overwrite the player's on the shared canvas.
void shooterSystem::sysnDanyao() {
    if (对手) return;
    for (int i = 0; i < 3; ++i)
        if (auto* gauge = componentOn<engine::ui::Image>(ui("Canvas/fenshu/paodan" + std::to_string(i + 1))))
            gauge->setFillAmount(shootXZ[i]);
}

void shooterSystem::sysnXianshi() {
    if (对手) return setLabel(ui("Canvas/mubiao2"), std::to_string(fenshu));
    setLabel(ui("Canvas/fenshu"), std::to_string(fenshu));
    setLabel(ui("Canvas/mubiao"), std::to_string(mbfenshu));
}

// Each beep sounds once, because overTimePlay drops with it and then waits for the next second.
// With gameTime 180 and jiazaishijian 1, elapsed 178.5 leaves 2.5, cut to 2, for the first beep;
// 179.5 gives the second.
void shooterSystem::overGamePlay() {
    int r = static_cast<int>(std::trunc(jiazaishijian + gameTime - elapsed()));
    if ((r == 2 && overTimePlay == 3) || (r == 1 && overTimePlay == 2) || (r == 0 && overTimePlay == 1)) {
        playEffect(scene(), "daojishi");
        overTimePlay -= 1;
    }
}

// A type of 1 is a win, other values a loss. The reward must be worked out after jsbeishu has its
// final value, which a loss replaces by kFailPercent even in gameType 2. 比赛中 stays true, so the
// back key still reaches backMain.
void shooterSystem::jieSuan(int type) {
    closeShezhi();
    engine::Node* js = ui("Canvas/jiesuan");
    show(js, true);
    playWindowClip(js, "Normal");
    加时星光(false);
    if (gameType == 2) {
        int level = 0;
        // If the level cannot be had, 0 is used and the settlement goes on.
        if (GameMain* gm = gameMain()) try {
                level = static_cast<int>(gm->getCurLevel().x);
            } catch (const std::runtime_error& e) {
                spdlog::warn("yarn-ball PK percentage: {}", e.what());
            }
        jsbeishu = YarnballRules::PK百分比(jsbeishu, level);
        if (shooterSystem* opp = opponent()) opp->node().setActive(false);
        show(ui("Canvas/mubiao2"), false);
    }
    bool won = type == 1;
    playEffect(scene(), won ? "shengli" : "shibai");
    show(ui("Canvas/jiesuan/mianban/chenggong"), won);
    show(ui("Canvas/jiesuan/mianban/shibai"), !won);
    if (!won) jsbeishu = YarnballRules::kFailPercent;
    int R = YarnballRules::奖励(won, fenshu, mbfenshu, jsbeishu);
    isJiesuan = true;
    setLabel(ui("Canvas/jiesuan/mianban/jiesuanshuliang/zongfen"), std::to_string(fenshu - mbfenshu));
    setLabel(ui("Canvas/jiesuan/mianban/jiesuanshuliang/baifenbi"), std::to_string(jsbeishu) + "%");
    setLabel(ui("Canvas/jiesuan/mianban/jiesuanshuliang/shuliang"), std::to_string(mbfenshu));
    setLabel(ui("Canvas/jiesuan/mianban/jiesuanshuliang/jiesuanfenshu"), std::to_string(R));
    GameMain* gm = gameMain();
    if (gm) gm->getAward = R;
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::jiesuan, 1);
    if (gm && gameType == 1) gm->addGameSize();
    Task::taskSystemBase::报告(scene(), "毛线球局数");
    show(ui("Canvas/shoot/clock"), false);
    清场();
    恢复镜头();
}

void shooterSystem::type1Init() {
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::tanqiubeijing, 1);
}

void shooterSystem::type2Init() {
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::tanqiubeijing2, 1);
}

void shooterSystem::openShezhi() {
    engine::Node* panel = ui("Canvas/shezhi");
    show(panel, true);
    playWindowClip(panel, "shezhimianbanAnima");
    show(ui("Canvas/shezhiback"), true);
    playEffect(scene(), "zhanting");
}

// Does no harm when the panel is already closed, so set-up and settlement can call it without
// asking.
void shooterSystem::closeShezhi() {
    engine::Node* panel = ui("Canvas/shezhi");
    if (panel && panel->activeSelf()) {
        // The closing clip hides the panel at its end; without one it goes at once.
        auto* clip = panel->getComponent<engine::anim::Animator>();
        if (clip && clip->hasState("shezhimianbandaobo"))
            playWindowClip(panel, "shezhimianbandaobo");
        else
            show(panel, false);
    }
    show(ui("Canvas/shezhiback"), false);
}

// Effects run at 0.8 of the slider: at 0.5 music gets 0.5 and effects 0.4.
void shooterSystem::yinlianggaibian() {
    auto* slider = componentOn<engine::ui::Slider>(ui("Canvas/shezhi/yinyue"));
    SoundManager* s = SoundManager::Instance(scene());
    if (!slider || !s) return;
    s->setMusicVolume(slider->value());
    s->setEffectVolume(0.8f * slider->value());
    s->saveVolumes();
}

// With init true nothing is toggled; the label and the opponent are only brought into line with
// the present setting.
void shooterSystem::效果控制(bool init) {
    if (!init) 效果 = !效果;
    setLabel(ui("Canvas/shezhi/效果/Text"), 效果 ? "开" : "关");
    if (shooterSystem* opp = opponent()) opp->效果 = 效果;
}

// suo marks the sideways layout and keeps a second call from turning the launchers again: 180
// becomes 90 once, and shuping adds the 90 back. The opponent moves only in gameType 2.
void shooterSystem::hengping() {
    if (suo) return;
    shooterSystem* opp = gameType == 2 ? opponent() : nullptr;
    放置(&node(), {-2, 1.4f, 0}, node().localRotationDeg() - 90);
    if (opp) 放置(&opp->node(), {2.35f, 1.4f, 0}, opp->node().localRotationDeg() - 90);
    playWindowClip(ui("Canvas"), "genghuan2");
    suo = true;
}

void shooterSystem::shuping() {
    if (!suo) return;
    shooterSystem* opp = gameType == 2 ? opponent() : nullptr;
    if (opp) 放置(&opp->node(), {0.16f, 3.7f, 0}, opp->node().localRotationDeg() + 90);
    放置(&node(), {0, -1.6f, 0}, node().localRotationDeg() + 90);
    playWindowClip(ui("Canvas"), "genghuan1");
    suo = false;
}

void shooterSystem::backMain() {
    engine::Node* back = ui("Canvas/shezhiback");
    if (back && back->activeSelf()) closeShezhi();
    engine::Node* js = ui("Canvas/jiesuan");
    disableAnimator(js);
    show(js, false);
    if (GameMain* gm = gameMain()) gm->jiazaijiemian(2, false);
    if (shooterSystem* opp = opponent()) {
        opp->node().setActive(false);
        opp->比赛中 = false;
    }
    show(ui("Canvas/mubiao2"), false);
    加时星光(false);
    // The camera must be restored before cameraSize is zeroed, or the size to go back to is lost.
    恢复镜头();
    cameraSize = 0;
    清场();
    比赛中 = false;
}

// type is the page being left: 3 hides page 3 and shows page 4. Leaving page 10 also opens the
// settings panel, and leaving page 12 closes it.
void shooterSystem::openTishi2(int type) {
    if (type < 1 || type > kGuidePages) return;
    if (type == 10) openShezhi();
    if (type == 12) closeShezhi();
    show(ui("Canvas/tishi/" + std::to_string(type)), false);
    if (type == kGuidePages) {
        // The clock starts afresh here, so time spent in the guide costs nothing of the match.
        startTime = now();
        isXinshou = false;
        show(ui("Canvas/tishi/Image"), false);
        show(ui("Canvas/tishi"), false);
        playEffect(scene(), "jiazaiwancheng");
    } else {
        show(ui("Canvas/tishi/" + std::to_string(type + 1)), true);
    }
    playEffect(scene(), "click");
}

} // namespace tovrel
