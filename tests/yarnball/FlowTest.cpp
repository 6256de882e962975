// Whole matches played only through the pointer, as a player does: drag the aim, hold the fire
// button, merge balls up to the target, play the overtime out, read the settlement and go back to
// the main screen to be paid. Screenshots of the way go to $YARN_SHOTS when it is set.
#include "yarnball/YarnballFixture.h"

#include "core/SceneLinks.h"
#include "core/taskSystemBase.h"

namespace {

using yarntest::Match;
using yarntest::shot;

class Flow : public Match {
protected:
    // Sweeps the aim across and holds fire for a few seconds at a time until the phase is over.
    void playUntilSettled(int maxSeconds) {
        const char* sweeps[] = {"swipe node Tanqiu_t/Tanqiu/Canvas/zhizhen/handle 140 1720 30\n",
                                "swipe node Tanqiu_t/Tanqiu/Canvas/zhizhen/handle 680 1720 40\n",
                                "swipe node Tanqiu_t/Tanqiu/Canvas/zhizhen/handle 390 1720 20\n"};
        for (int round = 0; round < maxSeconds / 3 && !mao().isJiesuan; ++round) {
            play(std::string(sweeps[round % 3]) + "hold node Tanqiu_t/Tanqiu/Canvas/shoot 130\n");
            game->frames(190);
        }
    }
};

TEST_F(Flow, ANormalMatchThroughThePointerIsPaidOnceIntoTheBank) {
    begin(yarntest::seenGuide(1000));
    play(shot("04_main_before"));
    game->frames(2);
    enterByTouch(true);
    play(shot("05_match_start"));
    game->frames(2);
    playUntilSettled(20);
    play(shot("06_match_playing"));
    game->frames(2);
    playUntilSettled(170);
    ASSERT_TRUE(mao().chaoshi) << "merges reached the target (" << mao().fenshu << " of " << mao().mbfenshu
                               << ")";
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_GE(mao().fenshu, mao().mbfenshu);
    int points = 0;
    for (int t = 0; t < 5; ++t)
        points += (t + 1) * (mao().合并数[t] + mao().吞噬数[t]);
    EXPECT_EQ(mao().fenshu, points) << "every point came from a merge or a swallow";
    auto* tasks =
        tovrel::findNode(game->scene(), "Main_t/Main/Canvas/任务")->getComponent<Task::taskSystemBase>();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->taskList[7].任务状态, 2) << "a finished match readies its task";
    int pay = game->gm().getAward;
    int64_t bank = mj().mZhi.ziyuan;
    play("wait 30\n" + shot("07_settlement") +
         "tap node Tanqiu_t/Tanqiu/Canvas/jiesuan/mianban/返回\nwait 110\n" + shot("08_overlay_back") +
         "wait 200\n" + shot("09_main_paid"));
    game->frames(345);
    EXPECT_EQ(mj().mZhi.ziyuan, bank + pay);
    game->seconds(6);
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi").value("ziyuan", ""), std::to_string(bank + pay));
}

TEST_F(Flow, APkMatchAgainstTheComputer) {
    tovrel::SaveRecord r = yarntest::seenGuide(1000);
    r.growUp = 57; // level 15 opens the PK entry
    begin(r);
    enterByTouch(false);
    // A shorter phase than the real minute keeps the run quick; everything else is as played.
    mao().gameTime = diren().gameTime = 24;
    playUntilSettled(9);
    play(shot("10_pk_playing"));
    game->frames(2);
    playUntilSettled(60);
    ASSERT_TRUE(mao().isJiesuan);
    int pay = game->gm().getAward;
    EXPECT_GE(pay, 0);
    int64_t bank = mj().mZhi.ziyuan;
    play("wait 30\n" + shot("11_pk_settlement") + "tap node Tanqiu_t/Tanqiu/Canvas/jiesuan/mianban/返回\n");
    game->frames(340);
    EXPECT_EQ(mj().mZhi.ziyuan, bank + pay);
    EXPECT_EQ(game->gm().gameSize, 1) << "a PK match is not a daily entry";
}

} // namespace
