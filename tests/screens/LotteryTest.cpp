// The lottery played through the real main scene: the first draw's yellow catgirl, draws paid by
// videos, the reveal and leaving during it, no draw without a draw left, the prize not yet handed
// out paid before the next draw, the "+10" video, and cat prizes past the roster's 30.
#include "PanelFixture.h"
#include "core/GameMain.h"
#include "core/LotteryRules.h"
#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"

namespace {

using fieldtest::record;

constexpr const char* kLottery = "Main_t/Main/Canvas/抽奖";

class Lottery : public screenstest::PanelGame {
protected:
    void open() {
        play("tap node Main_t/Main/Canvas/菜单/anniu_choujiang\n");
        game->frames(30);
    }
    bool panelShown() { return shown("抽奖"); }
    // A cat whose 拟态 is 0 is a plain cat; a non-zero value marks a catgirl, so this counts the
    // catgirls of one kind and leaves the plain cats out.
    int catgirls(int kind) {
        int n = 0;
        for (size_t i = 0; i < mj().list(kind).size(); ++i)
            n += cat(kind, i).拟态 != 0;
        return n;
    }
};

// The tap on the button only raises the offer window. The draw itself starts when the test calls
// 广告处理(1), which takes the place of a watched video, and the count then goes from 5 to 4.
TEST_F(Lottery, TheFirstDrawGivesTheYellowCatgirlAfterTheRevealAndTheCountDrops) {
    start(record(100));
    open();
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(ui().挡住猫());
    EXPECT_EQ(game->label(std::string(kLottery) + "/按钮1/文本/次数"), "5");
    play("tap node " + std::string(kLottery) + "/按钮1\n");
    game->frames(5);
    EXPECT_EQ(mj().提示窗口文本, "感谢支持,看广告后有机会直接获取人物!");
    game->gm().广告处理(1);
    game->frames(2);
    EXPECT_EQ(ui().抽奖情况, 1);
    EXPECT_EQ(ui().抽奖奖励, 9);
    EXPECT_EQ(mj().每日抽奖次数, 4);
    EXPECT_EQ(mj().每日抽奖第一次, 0);
    auto* tasks =
        tovrel::findNode(game->scene(), "Main_t/Main/Canvas/任务")->getComponent<Task::taskSystemBase>();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->taskList[9].任务状态, 2) << "the draw task is ready";
    EXPECT_EQ(catgirls(5), 0) << "handed out only after the reveal";
    // The reveal has to run before the prize exists as a cat: by 4.2 s it is handed out and 抽奖情况
    // has gone from 1 to 2, and 2.2 s later the panel has closed by itself.
    game->seconds(4.2);
    EXPECT_EQ(catgirls(5), 1);
    EXPECT_EQ(ui().抽奖情况, 2);
    game->seconds(2.2);
    EXPECT_FALSE(panelShown());
    game->quit();
    auto saved = coretest::saved(dir, "MaoXinxi");
    EXPECT_EQ(saved["huangmao"]["nitai"], 1);
    EXPECT_EQ(saved["choujiang"], 4);
    EXPECT_EQ(saved["choujiang1"], 0) << "the next run's first draw is an ordinary one";
}

TEST_F(Lottery, WithoutADrawLeftNoVideoIsOfferedAndAPaidDrawDrawsNothing) {
    auto r = record(100);
    start(r);
    mj().每日抽奖次数 = 0;
    open();
    play("tap node " + std::string(kLottery) + "/按钮1\n");
    game->frames(5);
    EXPECT_EQ(mj().提示文本, "今日抽奖次数已经用完");
    EXPECT_TRUE(mj().提示窗口文本.empty());
    // The button offered no video, so the reward is called directly to reach the check behind it:
    // with the count at 0 it must change neither the count, the prize nor the state.
    game->gm().广告处理(1);
    game->frames(2);
    EXPECT_EQ(mj().每日抽奖次数, 0) << "never below zero";
    EXPECT_EQ(ui().抽奖奖励, 0);
    EXPECT_EQ(ui().抽奖情况, 0);
}

TEST_F(Lottery, APrizeStillRevealingIsPaidBeforeTheNextDrawAndLeavingPaysAtOnce) {
    start(record(100));
    // With this flag still set the draw would give the fixed prize 9, as in the first test, and
    // not one of the resource prizes.
    mj().每日抽奖第一次 = 0;
    mj().growUp = 0; // prizes 1–3 only: resources
    open();
    game->gm().广告处理(1);
    game->frames(2);
    int first = ui().抽奖奖励;
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 3);
    // Taken while the first card still shows, so the first prize is not in this total yet.
    int64_t before = mj().mZhi.ziyuan;
    game->gm().广告处理(1); // a second video pays while the first card still shows
    game->frames(2);
    EXPECT_EQ(mj().mZhi.ziyuan, before + tovrel::LotteryRules::奖品资源(first)) << "the first prize was paid";
    int second = ui().抽奖奖励;
    EXPECT_EQ(mj().每日抽奖次数, 3);
    before = mj().mZhi.ziyuan;
    // Leaving is called by its bound name, and no frame runs before the next check, so the prize
    // must be paid inside the call itself.
    tovrel::callBound(game->scene(), tovrel::findNode(game->scene(), "Main_t/Main/Canvas/shezhi"),
                      "mUIScript.退出抽奖界面");
    EXPECT_EQ(mj().mZhi.ziyuan, before + tovrel::LotteryRules::奖品资源(second)) << "leaving pays at once";
    // Six seconds run past the 4.2 s at which a reveal hands out its prize, so a reveal still
    // pending after leaving would pay a second time here.
    game->seconds(6);
    EXPECT_EQ(mj().mZhi.ziyuan, before + tovrel::LotteryRules::奖品资源(second)) << "and only once";
    EXPECT_FALSE(panelShown());
}

TEST_F(Lottery, TheTenMoreDrawsOfferGrantsTenDraws) {
    start(record(100));
    open();
    play("tap node " + std::string(kLottery) + "/底板/加次数\n");
    game->frames(5);
    EXPECT_EQ(mj().提示窗口文本, "是否要观看广告增加 10 次抽奖次数？");
    game->gm().广告处理(tovrel::Main_Jumao::kAdLotteryTen);
    game->frames(2);
    // The five draws of a new record plus ten.
    EXPECT_EQ(mj().每日抽奖次数, 15);
    EXPECT_EQ(game->label(std::string(kLottery) + "/按钮1/文本/次数"), "15");
}

TEST_F(Lottery, TheDaysNewDrawsShowInAPanelLeftOpenOverMidnight) {
    start(record(100));
    mj().每日抽奖次数 = 2;
    open();
    ASSERT_EQ(game->label(std::string(kLottery) + "/按钮1/文本/次数"), "2");
    play("clock +13h\n");
    game->seconds(2);
    ASSERT_TRUE(panelShown());
    // The new day adds its five draws to the two left over, 2 + 5 = 7, rather than setting the
    // count back to five.
    EXPECT_EQ(mj().每日抽奖次数, 7);
    EXPECT_EQ(game->label(std::string(kLottery) + "/按钮1/文本/次数"), "7");
}

TEST_F(Lottery, CatPrizesPastThirtyCatsAreKeptSortedAndSentAside) {
    // 30 cats, then two catgirls of prize 7 and one of prize 9.
    start(record(100, {{1, std::vector<fieldtest::Cat>(30, {0, 0, false})}}));
    open();
    for (int prize : {7, 9, 7}) {
        // Setting the prize and handing it out directly skips the draw and its chance. Prize 7
        // brings one catgirl of kind 1 and one of kind 2, prize 9 one of kind 5, so the roster
        // grows by 2 + 1 + 2 to 35.
        ui().抽奖奖励 = prize;
        ui().发放奖励();
    }
    game->frames(5);
    EXPECT_EQ(mj().猫总数(), 35);
    EXPECT_EQ(catgirls(1), 2);
    EXPECT_EQ(catgirls(2), 2);
    EXPECT_EQ(catgirls(5), 1);
    mj().遣散所有猫(nullptr);
    mj().开始所有猫移动(true, false);
    game->frames(30);
    game->quit();
    auto saved = coretest::saved(dir, "MaoXinxi");
    EXPECT_EQ(saved["baimao"]["len"], 32);
    EXPECT_EQ(saved["baimao"]["nitai"], 2);
}

TEST_F(Lottery, ACatPrizeForAFullRosterIsPaidInResourcesInstead) {
    // The limit for prizes is not the 30 of the test above: with 99 cats no more are added, and
    // kinds 3 and 4 pay 3000 and 4000 instead, on top of the 100 at the start.
    start(record(100, {{1, std::vector<fieldtest::Cat>(99, {0, 0, false})}}));
    open();
    ui().抽奖奖励 = 8; // 娜莎 and 萝莉: kinds 3 and 4
    ui().发放奖励();
    EXPECT_EQ(mj().猫总数(), 99);
    EXPECT_EQ(mj().mZhi.ziyuan, 100 + 3000 + 4000);
}

} // namespace
