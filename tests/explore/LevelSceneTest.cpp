// A puzzle level played in the playground scene through the player's input: broken level files,
// the swipe directions, and a level that is settled and paid once whatever happens after.
#include "core/CoreFixture.h"
#include "explore/LevelManager.h"
#include "explore/roleMove.h"
#include "explore/tansuoShiwan.h"

#include "engine/app/Script.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tovrel::LevelManager;

class LevelScene : public coretest::FolderTest {
protected:
    fs::path extra = coretest::freshFolder("levels");
    std::unique_ptr<engine::Application> app;

    void TearDown() override {
        // The application goes first, because its script and its first resource folder lie in the
        // directory removed below.
        app.reset();
        ::unsetenv("TOVREL_LEVEL");
        fs::remove_all(extra);
        coretest::FolderTest::TearDown();
    }

    // The playground on level <type>/<file>, with `script` as the player's input; past the curtain.
    void start(const std::string& level, const std::string& script = "# nothing\n") {
        ::setenv("TOVREL_LEVEL", level.c_str(), 1);
        coretest::spit(extra / "input.txt", script);
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.scenePath = "scenes/level";
        o.script = extra / "input.txt";
        o.seed = 5;
        app = std::make_unique<engine::Application>(o);
        // The order matters: a level file written to the test's own folder has to win over the
        // shipped file of the same path, or the broken files below would never be read.
        app->resources() = engine::Resources({extra, TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR});
        std::string err;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(app->init(tovrel::installGame, &err)) << err;
        // Scripts that open with a wait of 75 act after these 70 frames, so a test can check the
        // untouched level before running more.
        app->runFrames(70);
    }
    // Looked up afresh on each call, so a null result also shows that the level scene has been
    // left.
    LevelManager* level() {
        engine::Node* n = app->scene().find("关卡");
        return n ? n->getComponent<LevelManager>() : nullptr;
    }
};

TEST_F(LevelScene, ABrokenLevelFileFallsBackToFileOneOfItsFolder) {
    // Each text fails for its own reason: cut-off JSON, a missing width, an array instead of an
    // object, and a cell that is not a number.
    const char* broken[] = {"{\"1001\":4", "{\"1002\":3,\"type\":2}", "[]",
                            "{\"1001\":4,\"1002\":4,\"type\":2,\"5\":\"x\"}"};
    for (const char* text : broken) {
        fs::create_directories(extra / "lowgame/level/2任务目标");
        coretest::spit(extra / "lowgame/level/2任务目标/3.txt", text);
        start("2/3");
        ASSERT_TRUE(level()) << text;
        EXPECT_EQ(level()->关卡文件, "lowgame/level/2任务目标/1") << text;
        EXPECT_EQ(level()->宽, 4) << text;
        EXPECT_EQ(level()->游戏状态, 1) << text;
        // Without this, the assignment in start() would build the next application while the old
        // one is still alive.
        app.reset();
    }
}

TEST_F(LevelScene, WithNoReadableFileTheLevelSaysSoAndTheWayBackWorks) {
    fs::create_directories(extra / "lowgame/level/2任务目标");
    // File 1 is itself the fallback, so breaking it leaves the loader nothing else to try and the
    // level goes to state 3.
    coretest::spit(extra / "lowgame/level/2任务目标/1.txt", "{\"1001\":");
    start("2/1", "wait 75\ntap node 关卡/UI/Canvas/失败/返回\n");
    ASSERT_TRUE(level());
    EXPECT_EQ(level()->游戏状态, 3);
    EXPECT_TRUE(level()->ui("失败")->activeInHierarchy());
    app->runFrames(60);
    EXPECT_FALSE(level());
}

TEST_F(LevelScene, ANumberPastTheFolderPlaysOneOfItsFiles) {
    start("3/13");
    ASSERT_TRUE(level());
    std::string file = level()->关卡文件;
    ASSERT_EQ(file.rfind("lowgame/level/3追逐/", 0), 0u) << file;
    // The name carries no extension, so the digits after the last slash are the file number. Only
    // the range is checked, since any of the seven files is a valid pick.
    int n = std::atoi(file.substr(file.rfind('/') + 1).c_str());
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 7);
}

TEST_F(LevelScene, SwipesAndKeysMoveTheHeroButShortAndDiagonalOnesDoNot) {
    // 2任务目标/1: the hero stands under the goal, one swipe up wins it.
    struct Case {
        const char* input;
        bool won;
        int movesLeft;
    };
    // Screen y grows downward, so 1000 to 700 is a swipe up. The step of 5 by 4 is about 6.4 long
    // and is ignored, and the exact diagonal belongs to no direction; both keep all 25 moves. The
    // swipe down is accepted and costs a move without winning.
    const Case cases[] = {
        {"swipe 540 1000 540 700 6", true, 24},   {"key press W", true, 24}, {"key press Up", true, 24},
        {"swipe 540 1000 545 996 6", false, 25}, // shorter than 10 points
        {"swipe 540 1000 440 900 6", false, 25}, // exactly 315 degrees starts nothing
        {"swipe 540 1000 540 1300 6", false, 24},
    };
    for (const auto& c : cases) {
        start("2/1",
              std::string("wait 75\ntap node 关卡/UI/Canvas/弹窗/提示/开始\nwait 5\n") + c.input + "\n");
        app->runFrames(90);
        ASSERT_TRUE(level()) << c.input;
        EXPECT_EQ(level()->游戏状态 == 2, c.won) << c.input;
        EXPECT_EQ(level()->步数, c.movesLeft) << c.input;
        app.reset();
    }
}

TEST_F(LevelScene, TheCatWaitsWhileTheGoalIsOnScreen) {
    // The same inputs win in the cases above, but here nothing taps the start button first. They
    // must be dropped without costing a move.
    start("2/1", "wait 75\nkey press W\nswipe 540 1000 540 700 6\n");
    app->runFrames(60);
    ASSERT_TRUE(level());
    EXPECT_EQ(level()->游戏状态, 1);
    EXPECT_EQ(level()->步数, 25);
}

TEST_F(LevelScene, AWinIsSettledAndCountedOnceWhateverComesAfter) {
    start("2/1", "wait 75\ntap node 关卡/UI/Canvas/弹窗/提示/开始\nwait 5\nkey press W\n");
    app->runFrames(90);
    LevelManager* lm = level();
    ASSERT_TRUE(lm);
    ASSERT_EQ(lm->游戏状态, 2);
    auto* playground = app->scene().find("探索")->getComponent<tovrel::tansuoShiwan>();
    EXPECT_EQ(playground->关卡进度.类型2, 2);
    int paid = lm->最终奖励;
    // 24 left is above the 15 needed for three stars, which pay 200 percent, so a reward of 50
    // comes from a base of 25.
    EXPECT_EQ(paid, 50); // 24 moves left: three stars
    // A skip bought now, another race end, a second report: nothing more is settled or counted.
    lm->确认跳关();
    // These calls reach the settlement by other routes than the skip, so each must respect that
    // the state is already 2.
    lm->判断资源争夺胜利();
    lm->判断是否成功({0, 0}, true);
    app->runFrames(10);
    EXPECT_EQ(lm->最终奖励, paid);
    EXPECT_EQ(playground->关卡进度.类型2, 2);
    // Tripling works once, and collecting pays the tripled reward once.
    lm->三倍奖励发放();
    lm->三倍奖励发放();
    // A second tripling would give 450 here, and a second collection would raise the paid sum
    // below to 300.
    EXPECT_EQ(lm->最终奖励, 150);
    lm->获得奖励();
    lm->获得奖励();
    EXPECT_EQ(lm->已发放, 150);
    EXPECT_EQ(playground->关卡进度.关卡等级, 2);
}

TEST_F(LevelScene, ASkippedLevelCountsAsPassed) {
    start("2/1");
    LevelManager* lm = level();
    ASSERT_TRUE(lm);
    // No swipe has been made and the goal is still on screen; skipping must work from there and
    // advance the progress just as a win does.
    lm->确认跳关();
    auto* playground = app->scene().find("探索")->getComponent<tovrel::tansuoShiwan>();
    EXPECT_EQ(lm->游戏状态, 2);
    EXPECT_EQ(playground->关卡进度.类型2, 2);
    EXPECT_EQ(lm->最终奖励, 50); // the rating it had: 25 moves left
}

TEST(LevelPlayground, ReadsTheLevelPickOrRefusesIt) {
    using tovrel::tansuoShiwan;
    EXPECT_EQ(tansuoShiwan::解析("3/4"), (std::pair{3, 4}));
    // Only form and range are checked here: 999 is the highest number accepted, whether or not the
    // folder holds that many files. A number past the folder is dealt with when the level loads,
    // as with 3/13 above.
    EXPECT_EQ(tansuoShiwan::解析("0/999"), (std::pair{0, 999}));
    for (const char* bad : {"", "3", "3/", "/4", "12/1", "3/0", "3/1000", "-1/2", "3/4/5", "a/b", "3 /4"})
        EXPECT_FALSE(tansuoShiwan::解析(bad)) << bad;
}

} // namespace
