// Evolution to catgirls: the character choice, the price page, the hold that pays share by share as
// the ring fills, the drain that pays every share back, the card, and releasing a cat to the forest.
// Money moves only when a bit lands, and never more than the price: bits of an earlier batch land
// with nothing to settle, and completion settles whatever the bits in flight had not yet carried.
#include "screens/mUIScript.h"

#include "core/EvolutionRules.h"
#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoudleBase.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/upstarMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tovrel {

namespace {

// Turns one cat into the character chosen for it, moving the price in small shares as the player
// holds. 打开升阶猫 takes the cat, 选择猫 the character, and 打开升阶前景 sets the price; each call of 确定进化 then
// adds a step until it reaches 完成进化. 升阶消耗数量 is the signed price, a negative one being a payout,
// and 升阶保存数量 is the unsigned amount moved so far. A landing bit settles its share only if 升阶批次_
// still has the value it left with, so closing or completing must raise that number. 升阶每步 runs the
// drain, the slides and the delayed hiding.
constexpr engine::Vec2 kCatSpot{0, -1.22f};
constexpr engine::Vec2 kForest{2.4f, 6.63f};
// One step is about a sixtieth of a ring segment, so character 3, with three segments, needs about
// 180 calls of 确定进化.
constexpr float kStep = 0.0166666f;
// This is 3.4 times kStep, the same factor 退化一步 uses for the icons, so progress and icons run back
// together.
constexpr float kDrain = 0.05666666f;

// One row per character, found at 选择人物 - 1, so the row order has to match kButtons in 选择猫 and the
// sprite lists. plain names the cat of that kind before it changes, and target is where the chosen
// portrait slides to.
struct Character {
    const char* name;
    const char* attribute;
    const char* plain;
    engine::Vec2 target;
    engine::Color particles;
};
constexpr Character kCharacters[5] = {
    {"伊糸儿", "秩序", "白猫", {0, -340}, {1, 1, 1, 1}},
    {"空娅", "混沌", "黑猫", {-309, 190}, {232 / 255.f, 153 / 255.f, 1, 1}},
    {"娜莎", "乐观", "蓝猫", {293, 200}, {114 / 255.f, 225 / 255.f, 1, 1}},
    {"萝莉", "真理", "红猫", {-327, -148}, {1, 114 / 255.f, 134 / 255.f, 1}},
    {"贝丝特", "未知", "黄猫", {327, -186}, {1, 253 / 255.f, 153 / 255.f, 1}},
};

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

void setSprite(engine::Node* n, const std::vector<std::string>& sprites, int i) {
    auto* img = n ? n->getComponent<engine::ui::Image>() : nullptr;
    if (img && i >= 0 && static_cast<size_t>(i) < sprites.size())
        img->setSprite(sprites[static_cast<size_t>(i)]);
}

void setFill(engine::Node* n, float f) {
    if (auto* img = n ? n->getComponent<engine::ui::Image>() : nullptr) img->setFillAmount(f);
}

// The price turns pink while the bank cannot pay a share: the field's tip is under the window.
void priceShort(engine::Node* n, bool shortOf) {
    if (auto* t = n ? n->getComponent<engine::ui::Text>() : nullptr)
        t->color = shortOf ? engine::Color::rgb(0xff6f91) : engine::Color::rgb(0x4a3428);
}

upstarMask* maskOf(engine::Node* n) {
    return n ? n->getComponent<upstarMask>() : nullptr;
}

} // namespace

MaoMoudleBase* mUIScript::bank() {
    roster();
    return componentOn<MaoMoudleBase>(jumaoObj.get());
}

// An empty path gives the panel itself. A missing panel or node gives null, which show, setSprite
// and setFill accept.
engine::Node* mUIScript::升阶节点(std::string_view path) {
    engine::Node* panel = canvasNode("升阶");
    return panel ? (path.empty() ? panel : panel->find(path)) : nullptr;
}

// Bits can land in quick succession during a hold, so the sound is limited to one per 0.12 s.
void mUIScript::吃音效() {
    float now = static_cast<float>(scene().time().time);
    if (now - 音效时间_ < 0.12f) return;
    音效时间_ = now;
    音效("shiyong");
}

// Callers that move money do it in arrive, so the bank changes on landing; an empty arrive makes
// the bit a mere picture.
void mUIScript::飞食物(engine::Vec2 from, engine::Vec3 to, std::function<void()> arrive) {
    Main_Jumao* mj = roster();
    engine::Node* tmpl = mj && mj->食用效果 ? mj->食用效果.get() : findNode(scene(), "Main_t/Main/食用效果");
    if (!tmpl) {
        // Without the effect the money still moves.
        if (arrive) arrive();
        return;
    }
    engine::Node& bit = scene().instantiate(*tmpl);
    bit.setActive(true);
    bit.setLocalPosition({from.x, from.y, 0});
    if (auto* food = bit.getComponent<shiyongxiaoguoBase>()) {
        food->mubiao = to;
        food->调用 = std::move(arrive);
    }
}

// A positive charge takes from the bank and a negative one adds to it: 结算(-120) adds 120.
void mUIScript::结算(int64_t charge) {
    MaoMoudleBase* b = bank();
    if (!b || charge == 0) return;
    if (charge > 0)
        b->reduceFood(static_cast<int32_t>(charge));
    else
        b->addFood(-charge);
}

// The sign comes from the price, since the saved amount is kept without one: 120 paid toward a
// price of 300 is added back, 120 received toward -300 is taken again. The price must still be in
// place when this runs.
void mUIScript::退回全部() {
    int64_t back = 升阶保存数量;
    升阶保存数量 = 0;
    结算(升阶消耗数量 > 0 ? -back : back);
}

void mUIScript::打开升阶(int index) {
    Main_Jumao* mj = roster();
    if (!mj || 升阶窗口) return;
    for (int k = 1; k <= kKinds; ++k)
        for (const MaoXinXi& item : mj->list(k))
            if (auto* m = item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
                m && m->index == index) {
                if (!item.isExe) 打开升阶猫(item.obj.get());
                return;
            }
}

void mUIScript::打开升阶猫(engine::Node* mao) {
    Main_Jumao* mj = roster();
    auto* move = mao ? mao->getComponent<MaoMoveBase>() : nullptr;
    if (!mj || !move) return;
    目标猫 = mao;
    mj->遣散所有猫(mao);
    move->指定位置 = kCatSpot;
    move->指定位置暂停 = true;
    move->停止移动(true);
    if (auto* m = maskOf(升阶mask.get())) m->开始进入动画();
    show(升阶节点(""), true);
    播放(升阶节点("动画1"), "升阶背景动画1");
    show(升阶节点("粒子"), true);
    show(升阶节点("动画1/背景"), true);
    show(升阶节点("卡片动画"), false);
    show(升阶节点("前景"), false);
    show(升阶节点("升级动画"), false);
    显示升阶按钮(true);
    音效("jumaoclick");
    float now = static_cast<float>(scene().time().time);
    升阶窗口 = true;
    pre动画 = now;
    // Drops the hiding still due from an earlier exit; 升阶每步 would otherwise hide the window just
    // opened.
    pretime = -1;
    进入或退出 = true;
    退化中 = false;
    延时关闭 = now;
    升阶保存数量 = 0;
    // Bits from an earlier window now see a different batch number and settle nothing, so the
    // in-flight count can restart at 0.
    ++升阶批次_;
    在途_ = 0;
    进化点数 = 0;
    进化环 = {};
    更新环();
    选择猫(0);
    音效("逐渐上升2");
}

void mUIScript::显示升阶按钮(bool choice) {
    show(升阶节点("按钮/选择人物"), choice);
    show(升阶节点("按钮/前景"), !choice);
}

// 0 means no choice: all five targets return to the centre and, while the window is open, 升阶每步
// slides the portraits there. The backboard restarts from an empty fill only if it was hidden.
void mUIScript::选择猫(int type) {
    音效("划过");
    选择人物 = std::clamp(type, 0, 5);
    if (engine::Node* back = 底板遮罩.get(); back && !back->activeSelf()) {
        back->setActive(true);
        开启底板 = true;
        setFill(back, 0);
    }
    for (size_t i = 0; i < 目标点.size(); ++i)
        目标点[i] = 选择人物 == static_cast<int>(i) + 1 ? kCharacters[i].target : engine::Vec2{0, 0};
    if (选择人物 > 0) 更改粒子颜色(kCharacters[选择人物 - 1].particles);
    static constexpr const char* kButtons[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
    for (int i = 0; i < 5; ++i)
        show(升阶节点(std::string("按钮/选择人物/") + kButtons[i] + "/选中"), 选择人物 == i + 1);
    // The chosen character's name under the choice row.
    setLabel(升阶节点("按钮/选择人物/提示"), 选择人物 > 0 ? std::string(kCharacters[选择人物 - 1].name) +
                                                                " · " + kCharacters[选择人物 - 1].attribute
                                                          : "选择一位猫娘");
}

void mUIScript::更改粒子颜色(engine::Color c) {
    auto* p = componentOn<engine::anim::ParticleEmitter>(升阶节点("粒子/Particle System"));
    if (!p) return;
    p->startColor = p->startColorAlt = c;
    // Sparks on the canvas are images: their template carries the colour to every copy.
    if (auto* img = p->templateNode ? p->templateNode->getComponent<engine::ui::Image>() : nullptr)
        img->color = c;
}

void mUIScript::更新升阶信息() {
    auto* move = 目标猫 ? 目标猫->getComponent<MaoMoveBase>() : nullptr;
    if (!move || 选择人物 < 1) return;
    int k = std::clamp(move->猫类型(), 1, 5), n = 选择人物;
    升阶消耗数量 = EvolutionRules::升阶价格(k, n, move->拟态);
    setLabel(升阶节点("前景/选择/数量"), std::to_string(升阶消耗数量));
    priceShort(升阶节点("前景/选择/数量"), false);
    setSprite(升阶节点("升级动画/小猫与大猫/大猫/猫"), 大猫圆形, n - 1);
    // A non-zero 拟态 means the cat is already a character, so it is shown with the character's
    // picture and name instead of the plain cat's.
    if (move->拟态 != 0) {
        setSprite(升阶节点("升级动画/小猫与大猫/小猫/猫"), 大猫圆形, k - 1);
        setLabel(升阶节点("前景/选择/小猫"), kCharacters[k - 1].name);
    } else {
        setSprite(升阶节点("升级动画/小猫与大猫/小猫/猫"), 小猫圆形, k - 1);
        setLabel(升阶节点("前景/选择/小猫"), kCharacters[k - 1].plain);
    }
    setLabel(升阶节点("前景/选择/大猫"), kCharacters[n - 1].name);
    setLabel(升阶节点("前景/选择/属性"), kCharacters[n - 1].attribute);
}

void mUIScript::打开升阶前景() {
    if (选择人物 == 0 || !升阶窗口) return;
    退化中 = false;
    播放(升阶节点("动画1"), "升阶背景动画3");
    show(升阶节点("前景"), true);
    show(升阶节点("升级动画"), true);
    show(升阶节点("前景/前景按钮"), true);
    播放(升阶节点("前景"), "升阶前景动画1");
    显示升阶按钮(false);
    播放(升阶节点("升级动画"), "升阶旋转动画1");
    float now = static_cast<float>(scene().time().time);
    pre动画 = now;
    // Cancels the delayed hiding set by 关闭升阶前景, which would also call 停止进化 on the page just
    // reopened.
    pre前景 = -1;
    进化点数 = 0;
    进化环 = {};
    更新环();
    for (const char* icon : {"升级动画/小猫与大猫/大猫", "升级动画/小猫与大猫/小猫"})
        if (engine::Node* n = 升阶节点(icon)) n->setLocalPosition({0, 0, 0});
    更新升阶信息();
    进入或退出 = false;
    延时关闭 = now;
    音效("逐渐上升1");
    if (auto* move = 目标猫 ? 目标猫->getComponent<MaoMoveBase>() : nullptr) {
        move->指定位置 = kCatSpot;
        move->停止移动(true);
    }
}

void mUIScript::关闭升阶前景() {
    if (!升阶窗口 || 是否可以关闭()) return;
    播放(升阶节点("动画1"), "升阶背景动画4");
    播放(升阶节点("前景"), "升阶前景动画2");
    show(升阶节点("前景/前景按钮"), false);
    显示升阶按钮(true);
    播放(升阶节点("升级动画"), "升阶旋转动画2");
    float now = static_cast<float>(scene().time().time);
    pre动画 = pre前景 = 延时关闭 = now;
    进入或退出 = true;
    选择猫(0);
    退化中 = false;
    音效("逐渐上升1");
    if (升阶保存数量 != 0) {
        // Everything paid comes back now; the bit is the picture of it, and bits still flying are void.
        退回全部();
        飞食物(kCatSpot, {-2.3f, 3.55f, 0}, {});
        吃音效();
    }
    ++升阶批次_;
    在途_ = 0;
}

// True while closing is still refused: callers give up during the first second after 延时关闭 was
// stamped.
bool mUIScript::是否可以关闭() const {
    return scene().time().time - 延时关闭 < 1.0;
}

// Each call is one step of the hold. Progress grows as soon as a bit leaves while the money moves
// when it lands, so 升阶保存数量 lags behind and 完成进化 settles the gap. Once progress has passed the
// character's number, no further share is asked for.
void mUIScript::确定进化() {
    int n = 选择人物;
    if (!升阶窗口 || n < 1 || !目标猫) return;
    退化中 = false;
    if (进化点数 > static_cast<float>(n)) {
        完成进化();
        return;
    }
    int32_t share = EvolutionRules::每份(升阶消耗数量, n);
    Main_Jumao* mj = roster();
    bool shortOf = 升阶消耗数量 > 0 && mj && mj->mZhi.ziyuan < share;
    priceShort(升阶节点("前景/选择/数量"), shortOf);
    if (shortOf) {
        mj->xieRuTishi("资源不足");
        音效("feifacaozuo");
        return;
    }
    int batch = 升阶批次_;
    // Counted before the launch, because 飞食物 runs the landing at once when it has no template, and
    // the landing takes the count off again.
    ++在途_;
    飞食物({-2.3f, 3.55f}, {kCatSpot.x, kCatSpot.y, 0}, [this, batch, share] {
        if (batch != 升阶批次_ || 选择人物 == 0) return;
        --在途_;
        int32_t total = std::abs(升阶消耗数量);
        // Caps the last share at what is left: with a total of 100, 95 moved and a share of 10,
        // only 5 goes through.
        int32_t part = std::min(share, total - 升阶保存数量);
        Main_Jumao* r = roster();
        // The bank may have moved since the bit left; a charge never takes it below zero.
        if (升阶消耗数量 > 0 && r)
            part = static_cast<int32_t>(std::min<int64_t>(part, std::max<int64_t>(0, r->mZhi.ziyuan)));
        if (part <= 0) return;
        升阶保存数量 += part;
        结算(升阶消耗数量 > 0 ? part : -part);
        吃音效();
    });
    进化点数 += kStep;
    for (int s = 0; s < n; ++s) {
        // Progress of 1.4 out of 3 gives segments of 1, 0.4 and 0.
        float f = std::clamp(进化点数 - static_cast<float>(s), 0.0f, 1.0f);
        // Shows the last segment full about ten steps before the end: for character 2, from just
        // above 1.83.
        if (进化点数 + 0.166666f > static_cast<float>(n) && s == n - 1) f = 1;
        进化环[static_cast<size_t>(s)] = f;
    }
    更新环();
    // The icons travel 250 units in 60 calls per segment, in time with the ring: for character 2
    // that is about 2.08 units a call.
    float d = 250.0f / (static_cast<float>(n) * 60);
    if (engine::Node* big = 升阶节点("升级动画/小猫与大猫/大猫")) {
        engine::Vec3 p = big->localPosition();
        if (p.x > -250) big->setLocalPosition({p.x - d, p.y, p.z});
    }
    if (engine::Node* small = 升阶节点("升级动画/小猫与大猫/小猫")) {
        engine::Vec3 p = small->localPosition();
        if (p.x < 250) small->setLocalPosition({p.x + d, p.y, p.z});
    }
}

void mUIScript::更新环() {
    // Each segment's sprite holds only its own fifth of the ring, so a radial fill from the top
    // shows the earlier fifths' empty space and then this one's share.
    for (size_t s = 0; s < 进化环.size(); ++s) {
        float f = 进化环[s];
        // A half-full third segment gives (2 + 0.5) / 5 = 0.5 of the whole circle.
        setFill(升阶节点("升级动画/" + std::to_string(s + 1)),
                f <= 0 ? 0 : (static_cast<float>(s) + f) / 5.0f);
    }
}

// The ring goes blank at once, but 进化点数 and the money are left for 退化一步 to run down.
void mUIScript::停止进化() {
    退化中 = true;
    进化环 = {};
    更新环();
}

void mUIScript::退化一步() {
    if (进化点数 > 0) 进化点数 = std::max(0.0f, 进化点数 - kDrain);
    int n = 选择人物;
    if (n > 0) {
        int32_t back = EvolutionRules::退回份(EvolutionRules::每份(升阶消耗数量, n));
        int batch = 升阶批次_;
        // Bits also go back while nothing is saved but forward ones are in flight, since those may
        // land first and leave something to return.
        if (升阶保存数量 > 0 || 在途_ > 0)
            飞食物(kCatSpot, {-2.3f, 3.55f, 0}, [this, batch, back] {
                if (batch != 升阶批次_ || 选择人物 == 0 || 升阶保存数量 <= 0) return;
                // Several refund bits can be in flight at once, so the amount is capped on landing
                // and not at launch.
                int32_t part = std::min(back, 升阶保存数量);
                升阶保存数量 -= part;
                结算(升阶消耗数量 > 0 ? -part : part);
                吃音效();
            });
        float d = 250.0f / (static_cast<float>(n) * 60) * 3.4f;
        if (engine::Node* big = 升阶节点("升级动画/小猫与大猫/大猫")) {
            engine::Vec3 p = big->localPosition();
            if (p.x < 0) big->setLocalPosition({std::min(0.0f, p.x + d), p.y, p.z});
        }
        if (engine::Node* small = 升阶节点("升级动画/小猫与大猫/小猫")) {
            engine::Vec3 p = small->localPosition();
            if (p.x > 0) small->setLocalPosition({std::max(0.0f, p.x - d), p.y, p.z});
        }
    }
    for (size_t s = 进化环.size(); s-- > 0;)
        if (进化环[s] > 0) {
            进化环[s] = std::max(0.0f, 进化环[s] - kDrain);
            break;
        }
    更新环();
    // Forward bits still flying land first, so what they carry is drained back too.
    if (进化点数 < 0.000001f && 进化环[0] < 0.00001f && 升阶保存数量 < 1 && 在途_ == 0) 退化中 = false;
}

void mUIScript::完成进化() {
    int n = 选择人物;
    Main_Jumao* mj = roster();
    if (!mj || n < 1 || !目标猫) return;
    // The player pays exactly the price (or receives exactly the payout), however many bits are still
    // on their way: the rest is settled now and the bits in flight land with nothing to settle.
    int32_t rest = std::abs(升阶消耗数量) - 升阶保存数量;
    // With a price of 300 and 240 moved, the bank needs 60. A shortfall returns before any state
    // is touched, so the hold can go on later; a payout skips the test.
    if (升阶消耗数量 > 0 && mj->mZhi.ziyuan < rest) {
        mj->xieRuTishi("资源不足");
        音效("feifacaozuo");
        return;
    }
    if (rest > 0) 结算(升阶消耗数量 > 0 ? rest : -static_cast<int64_t>(rest));
    // 升阶保存数量 goes back to 0 here, so without a new batch number a bit landing late would charge
    // its share again.
    ++升阶批次_;
    在途_ = 0;
    升阶保存数量 = 0;
    进化点数 = 0;
    callBound(scene(), 升阶节点("按钮/前景/确定进化"), "deepButtonUpstar.停止");
    播放(升阶节点("前景"), "升阶前景动画3");
    show(升阶节点("按钮/前景"), false);
    播放(升阶节点("升级动画"), "升阶旋转动画3");
    show(升阶节点("粒子"), false);
    show(升阶节点("卡片动画"), true);
    播放(升阶节点("卡片动画"), "卡片动画1");
    setSprite(升阶节点("卡片动画/卡片"), 大猫卡片, n - 1);
    setLabel(升阶节点("卡片动画/卡片/名字"), kCharacters[n - 1].name);
    if (auto* m = maskOf(升阶mask.get())) m->开始退出动画();
    show(升阶节点("前景/前景按钮"), false);
    show(升阶节点("动画1/背景"), false);
    show(升阶节点("卡片动画/Button"), true);
    engine::Node* girl = mj->upstarMao(n, 目标猫.get());
    if (auto* move = girl ? girl->getComponent<MaoMoveBase>() : nullptr) {
        move->拟态 = 1;
        move->检测拟态();
        move->同步身体大小();
    }
    目标猫 = girl;
    mj->计算满星拟态猫();
    进化环 = {};
    更新环();
    音效("咻一声");
}

// There is nothing to refund here, as 完成进化 has settled the price. The panel stays up for the
// card's closing animation until 升阶每步 hides it a second after pretime.
void mUIScript::进化退出() {
    if (auto* a = componentOn<engine::anim::Animator>(升阶节点("前景"))) a->setEnabled(false);
    if (Main_Jumao* mj = roster()) mj->开始所有猫移动(true, false);
    pretime = static_cast<float>(scene().time().time);
    播放(升阶节点("卡片动画"), "卡片动画2");
    show(升阶节点("卡片动画/Button"), false);
    升阶窗口 = false;
    选择人物 = 0;
    音效("铃铃铛铛");
}

void mUIScript::退出升阶() {
    if (!升阶窗口 || 是否可以关闭()) return;
    // Whatever the hold had paid comes back with the window.
    退回全部();
    ++升阶批次_;
    在途_ = 0;
    if (Main_Jumao* mj = roster()) mj->开始所有猫移动(true, false);
    播放(升阶节点("动画1"), "升阶背景动画2");
    音效("jumaoclick");
    if (auto* m = maskOf(升阶mask.get())) m->开始退出动画();
    show(升阶节点("粒子"), false);
    // Nothing stays pressable while the window fades.
    show(升阶节点("按钮/选择人物"), false);
    show(升阶节点("按钮/前景"), false);
    升阶窗口 = false;
    pretime = static_cast<float>(scene().time().time);
    选择猫(0);
    进入或退出 = false;
    音效("逐渐上升2");
}

// The card is tested first, then the price page, and the choice is what remains. The press is
// reported as handled even when the close is refused in its first second.
bool mUIScript::升阶返回() {
    if (!升阶窗口) return false;
    if (engine::Node* done = 升阶节点("卡片动画/Button"); done && done->activeInHierarchy())
        进化退出();
    else if (engine::Node* page = 升阶节点("按钮/前景"); page && page->activeInHierarchy())
        关闭升阶前景();
    else
        退出升阶();
    return true;
}

void mUIScript::是否放逐() {
    if (!升阶窗口) return;
    if (Main_Jumao* mj = roster())
        mj->tishichuangkouxieru(
            "是否要丢弃猫咪呢..., 啊~,也是没有办法的事情, 被丢弃的猫咪任然喜欢着您~, "
            "系统喵喵会将她送到森林里, 可以在未来把她接回来的哦！",
            [this] { 放逐猫咪(); }, 48);
}

void mUIScript::放逐猫咪() {
    Main_Jumao* mj = roster();
    engine::Node* cat = 目标猫.get();
    auto* move = cat ? cat->getComponent<MaoMoveBase>() : nullptr;
    if (!mj || !move || !升阶窗口) return;
    // Read now, because the payment comes after the cat has left the roster.
    int kind = move->猫类型(), stars = move->星级;
    // Puts the stamp far enough back that the one-second wait does not make 退出升阶 refuse.
    延时关闭 = -10;
    退出升阶();
    // Paid once, and out of the roster and the save at the same moment; the walk is only shown.
    if (!mj->送走猫(cat)) return;
    move->指定位置 = kForest;
    move->指定位置暂停 = true;
    move->停止移动(true);
    move->kill = true;
    callBound(scene(), cat, "MaoMove.changeRunState", 1);
    if (MaoMoudleBase* b = bank()) b->addFood(EvolutionRules::放逐报酬(kind, stars));
    目标猫.reset();
    音效("逐渐上升2");
}

void mUIScript::看广告升阶() {
    if (!升阶窗口 || 选择人物 == 0) return;
    if (Main_Jumao* mj = roster())
        mj->奖励窗口写入(
            "喵喵提示: 看广告免除所有费用直接升级！", [this] { 升阶广告开启(); }, 42);
}

void mUIScript::升阶广告开启() {
    if (GameMain* g = gm()) g->播放广告(Main_Jumao::kAdUpstar);
}

void mUIScript::升阶视频奖励() {
    if (!升阶窗口 || 选择人物 == 0 || !目标猫) return;
    // A price is handed back and waived, and the refund must come before the price is zeroed
    // because it needs the sign. A payout keeps its value, and 完成进化 pays what is left of it.
    if (升阶消耗数量 > 0) {
        退回全部();
        升阶消耗数量 = 0;
    }
    完成进化();
}

void mUIScript::升阶每步() {
    float now = static_cast<float>(scene().time().time);
    if (升阶窗口)
        for (size_t i = 0; i < 人物.size(); ++i) {
            engine::Node* p = 人物[i].get();
            if (!p) continue;
            engine::Vec3 at = p->localPosition();
            engine::Vec2 to = 目标点[i], d{to.x - at.x, to.y - at.y};
            // At a fixed step of 0.02 s a portrait moves 20 units, so 340 units take 17 steps; the
            // fraction stops at 1, so it does not pass its target.
            float len = std::sqrt(d.x * d.x + d.y * d.y), step = 1000.0f * scene().time().fixedDeltaTime;
            if (len > 0.02f) {
                float t = std::min(1.0f, step / len);
                p->setLocalPosition({at.x + d.x * t, at.y + d.y * t, at.z});
            }
            // A portrait at rest behind the cat is not drawn.
            p->setActive(len > 0.02f || 目标点[i].x != 0 || 目标点[i].y != 0);
        }
    if (退化中) 退化一步();
    if (pre前景 >= 0 && now - pre前景 > 1) {
        停止进化();
        show(升阶节点("前景"), false);
        pre前景 = -1;
    }
    if (pretime >= 0 && now - pretime > 1) {
        show(底板遮罩.get(), false);
        for (const char* n : {"升级动画", "前景", "卡片动画"})
            show(升阶节点(n), false);
        show(升阶节点(""), false);
        开启底板 = false;
        pretime = -1;
    }
    if (pre动画 >= 0 && now - pre动画 > 1) {
        for (const char* n : {"升级动画", "动画1"})
            if (auto* a = componentOn<engine::anim::Animator>(升阶节点(n))) a->setEnabled(false);
        pre动画 = -1;
    }
    // Twenty steps of 0.05 take the fill from 0 to 1 or back.
    if (开启底板)
        if (auto* img = 底板遮罩 ? 底板遮罩->getComponent<engine::ui::Image>() : nullptr)
            img->setFillAmount(img->fillAmount + (进入或退出 ? 0.05f : -0.05f));
}

} // namespace tovrel
