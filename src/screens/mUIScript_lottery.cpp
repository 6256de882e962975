// The card lottery: a draw for every video watched, the card revealed for four seconds, then the
// prize handed out. A prize not yet handed out is paid before another draw can replace it, and a
// draw needs a draw left, however it was started.
#include "screens/mUIScript.h"

#include "core/EvolutionRules.h"
#include "core/GameMain.h"
#include "core/LotteryRules.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoudleBase.h"
#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace tovrel {

namespace {

// Runs each draw through three states in 抽奖情况: 0 is idle, 1 is a card on show with its prize
// unpaid, 2 is the panel closing. 抽奖开始 uses up a draw, picks the prize and stamps pre抽奖; 抽奖每步
// watches that stamp, pays after the reveal and later hides the panel. Leaving early or drawing
// again pays through the same 发放奖励, and its callers move 抽奖情况 off 1 so that one card is paid once.
constexpr engine::Vec2 kPrizeCatAt{0, 0.21f};

// Resource prizes are named by their amount, so 50 gives "+50 资源"; prizes 6 to 9 take their name
// from kCats at prize - 6, and other values give an empty text.
std::string 奖品名(int prize) {
    static constexpr const char* kCats[] = {"一只黄猫", "伊糸儿 和 空娅", "娜莎 和 萝莉", "贝丝特"};
    if (int64_t n = LotteryRules::奖品资源(prize)) return "+" + std::to_string(n) + " 资源";
    return prize >= 6 && prize <= 9 ? kCats[prize - 6] : "";
}

} // namespace

void mUIScript::抽奖计数文本() {
    Main_Jumao* mj = roster();
    if (!mj) return;
    显示抽奖次数_ = mj->每日抽奖次数;
    setLabel(抽奖 ? 抽奖->find("按钮1/文本/次数") : nullptr, std::to_string(显示抽奖次数_));
}

void mUIScript::打开抽奖界面() {
    if (!抽奖) 抽奖 = canvasNode("抽奖");
    if (!抽奖) return;
    抽奖->setActive(true);
    抽奖情况 = 0;
    pre抽奖 = -1;
    if (engine::Node* base = 抽奖->findChild("底板")) base->setActive(true);
    播放(抽奖.get(), "抽卡打开动画");
    // closeShezhi calls 猫碰撞(true), so it has to come before 取消所有猫碰撞; the other way round it would
    // undo that call.
    if (isopen == 1) closeShezhi();
    if (Main_Jumao* mj = roster()) {
        mj->取消所有猫碰撞();
        mj->遣散所有猫(nullptr);
    }
    抽奖计数文本();
}

void mUIScript::抽奖花费资源进行() {
    Main_Jumao* mj = roster();
    if (!mj) return;
    if (mj->每日抽奖次数 <= 0) {
        mj->xieRuTishi("今日抽奖次数已经用完");
        return;
    }
    mj->tishichuangkouxieru(
        "感谢支持,看广告后有机会直接获取人物!", [this] { 看广告抽奖(); }, 48);
}

void mUIScript::是否观看广告抽奖() {
    if (Main_Jumao* mj = roster())
        mj->tishichuangkouxieru(
            "是否要观看广告增加 10 次抽奖次数？", [this] { 看广告增加抽奖(); }, 48);
}

void mUIScript::看广告抽奖() {
    if (GameMain* g = gm()) g->播放广告(1);
}

void mUIScript::看广告增加抽奖() {
    if (GameMain* g = gm()) g->播放广告(Main_Jumao::kAdLotteryTen);
}

void mUIScript::抽奖直接进行() {
    Main_Jumao* mj = roster();
    if (!抽奖) 抽奖 = canvasNode("抽奖");
    if (!mj || !抽奖) return;
    // The card still showing is paid before this draw replaces it.
    if (抽奖情况 == 1) {
        发放奖励();
        抽奖奖励 = 0;
    }
    播放(抽奖.get(), "抽卡卡片动画1");
    if (GameMain* g = gm()) g->saveData();
    抽奖情况 = 0;
    抽奖开始(false);
}

void mUIScript::抽奖开始(bool 权重增加) {
    Main_Jumao* mj = roster();
    if (!mj || !抽奖) return;
    if (auto* a = 抽奖->getComponent<engine::anim::Animator>()) a->setEnabled(true);
    if (engine::Node* base = 抽奖->findChild("底板")) base->setActive(false);
    if (抽奖情况 != 0) return;
    if (mj->每日抽奖次数 <= 0) {
        mj->xieRuTishi("今日抽奖次数已经用完");
        return;
    }
    抽奖->setActive(true);
    pre抽奖 = static_cast<float>(scene().time().time);
    抽奖情况 = 1;
    播放(抽奖.get(), "抽卡卡片动画2");
    int prize = LotteryRules::奖品(LotteryRules::抽奖值(mj->growUp, 权重增加, scene().random()));
    // While this flag is 1 the roll is thrown away for prize 9, which 奖品名 calls 贝丝特. Clearing the
    // flag lets the next draw keep its roll.
    if (mj->每日抽奖第一次 == 1) {
        mj->每日抽奖第一次 = 0;
        prize = 9;
    }
    抽奖奖励 = prize;
    if (!出卡) 出卡 = 抽奖->find("出卡");
    // Prizes count from 1 and sprites from 0, so prize 9 shows entry 8; a prize past the end of
    // the list keeps the old picture.
    if (auto* img = 出卡 ? 出卡->getComponent<engine::ui::Image>() : nullptr;
        img && static_cast<size_t>(prize) <= 抽奖贴图.size())
        img->setSprite(抽奖贴图[static_cast<size_t>(prize - 1)]);
    setLabel(出卡 ? 出卡->findChild("奖品") : nullptr, 奖品名(prize));
    mj->每日抽奖次数 -= 1;
    抽奖计数文本();
    Task::taskSystemBase::报告(scene(), "抽奖次数");
    if (GameMain* g = gm()) g->saveData();
}

void mUIScript::抽奖增加() {
    Main_Jumao* mj = roster();
    if (!mj) return;
    mj->每日抽奖次数 += 10;
    if (GameMain* g = gm()) g->saveData();
    抽奖计数文本();
}

// Pays nothing itself: it puts the panel in state 2 with a fresh stamp, and 抽奖每步 hides it after
// two seconds.
void mUIScript::抽奖结束() {
    猫碰撞(true);
    if (engine::Node* base = 抽奖 ? 抽奖->findChild("底板") : nullptr) base->setActive(false);
    pre抽奖 = static_cast<float>(scene().time().time);
    抽奖情况 = 2;
}

// An exit during the reveal pays at once and leaves the panel up for its closing animation, which
// 抽奖每步 ends; in the other states the panel is hidden straight away.
void mUIScript::退出抽奖界面() {
    if (!抽奖 || !抽奖->activeSelf()) return;
    Main_Jumao* mj = roster();
    if (抽奖情况 == 1) {
        if (engine::Node* base = 抽奖->findChild("底板")) base->setActive(false);
        播放(抽奖.get(), "抽卡出卡2");
        抽奖情况 = 2;
        pre抽奖 = static_cast<float>(scene().time().time);
        if (mj) mj->开始所有猫移动(true, false);
        猫碰撞(true);
        发放奖励();
        return;
    }
    抽奖->setActive(false);
    抽奖情况 = 0;
    pre抽奖 = -1;
    猫碰撞(true);
    if (mj) mj->开始所有猫移动(true, false);
}

bool mUIScript::抽奖返回() {
    if (!抽奖 || !抽奖->activeSelf() || 抽奖情况 == 2) return false;
    退出抽奖界面();
    return true;
}

void mUIScript::奖励资源(int64_t n) {
    if (MaoMoudleBase* b = bank()) b->addFood(n);
    飞食物({0, 0}, {-2.3f, 3.55f, 0}, {});
    音效("huode");
}

// 抽奖奖励 is left as it was, so a second call would pay again; callers guard against that through
// 抽奖情况. A prize outside 1 to kPrizes, such as the 0 left by 抽奖直接进行, pays nothing.
void mUIScript::发放奖励() {
    Main_Jumao* mj = roster();
    int prize = 抽奖奖励;
    if (!mj || prize < 1 || prize > LotteryRules::kPrizes) return;
    if (int64_t n = LotteryRules::奖品资源(prize)) {
        奖励资源(n);
    } else {
        for (int kind : LotteryRules::奖品猫(prize))
            // A full roster takes no more cats: the prize is paid as the forest pays for a cat.
            if (kind != 0 && !mj->直接new一个猫(kind, kPrizeCatAt, LotteryRules::奖品是猫娘(prize)))
                奖励资源(EvolutionRules::放逐报酬(kind, 0));
        mj->initLayout();
        音效("铃铃铛铛2");
    }
    if (GameMain* g = gm()) g->saveData();
}

void mUIScript::抽奖每步() {
    if (!抽奖) return;
    // The day can roll over while the panel is open.
    if (Main_Jumao* mj = roster(); mj && 抽奖->activeSelf() && mj->每日抽奖次数 != 显示抽奖次数_)
        抽奖计数文本();
    if (pre抽奖 < 0) return;
    float now = static_cast<float>(scene().time().time);
    // A card drawn at 10 s is paid on the first step after 14 s; the stamp then restarts and the
    // panel goes more than 2 s later. The state changes before the payment, so the next step
    // cannot pay again.
    if (抽奖情况 == 1 && now - pre抽奖 > 4) {
        if (Main_Jumao* mj = roster()) mj->开始所有猫移动(true, false);
        猫碰撞(true);
        抽奖情况 = 2;
        pre抽奖 = now;
        播放(抽奖.get(), "抽卡出卡2");
        发放奖励();
    } else if (抽奖情况 == 2 && now - pre抽奖 > 2) {
        pre抽奖 = -1;
        抽奖情况 = 0;
        抽奖->setActive(false);
    }
}

} // namespace tovrel
