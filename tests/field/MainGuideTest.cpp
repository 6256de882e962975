// The first-play guide: shown to a player who has not seen it, each step ending when the player does
// what it shows (or taps "知道了"), "跳过" ending them all, remembered in the save, never in the way.
#include "FieldFixture.h"

#include "field/zhujiemianZhiyin.h"

namespace {

using fieldtest::Field;
using fieldtest::record;
using MainGuide = Field;

tovrel::SaveRecord newPlayer(int64_t total = 1000) {
    auto r = record(total);
    r.主界面指引 = 0;
    return r;
}

TEST_F(MainGuide, StepsFollowThePlayerAndSkippingIsRemembered) {
    start(newPlayer());
    engine::Node* root = tovrel::findNode(game->scene(), "Main_t/Main/Canvas/主界面指引");
    ASSERT_NE(root, nullptr);
    auto& guide = *root->getComponent<tovrel::zhujiemianZhiyin>();
    game->frames(2);
    EXPECT_EQ(guide.step, 1);
    EXPECT_TRUE(root->findChild("board")->activeSelf());
    EXPECT_EQ(game->label("Main_t/Main/Canvas/主界面指引/board/count"), "1/5");
    EXPECT_TRUE(root->findChild("箭头")->activeSelf()) << "pointing at the store's white cat";

    // Buying through the store's button while the guide shows: the guide is no obstacle.
    play("tap 115 1760\n");
    game->frames(4);
    EXPECT_EQ(mj().baimao.y, 1);
    EXPECT_EQ(guide.step, 2) << "the purchase ends the first step";

    guide.知道了();
    EXPECT_EQ(guide.step, 3);
    guide.跳过();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(game->gm().主界面指引, 1);
    game->seconds(6);
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi")["mainzhiyin"], 1);
}

TEST_F(MainGuide, FeedingTheOrangeCatEndsItsStepAndTheLastStepEndsTheGuide) {
    start(newPlayer(1'000'000));
    auto& guide = *tovrel::findNode(game->scene(), "Main_t/Main/Canvas/主界面指引")
                       ->getComponent<tovrel::zhujiemianZhiyin>();
    game->frames(2);
    for (int i = 1; i < 4; ++i)
        guide.知道了();
    ASSERT_EQ(guide.step, 4);
    mj().Big();
    game->frames(2);
    EXPECT_EQ(guide.step, 5);
    guide.知道了();
    EXPECT_GT(guide.step, tovrel::zhujiemianZhiyin::stepCount());
    EXPECT_EQ(game->gm().主界面指引, 1);
}

TEST_F(MainGuide, APlayerWhoHasSeenItNeverSeesItAgain) {
    start(record(1000));
    game->frames(2);
    EXPECT_FALSE(tovrel::findNode(game->scene(), "Main_t/Main/Canvas/主界面指引")->activeSelf());
}

} // namespace
