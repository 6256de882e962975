// The orange cat: step sizes inside a level, prices by row and form, the level-up tip, the move to
// the next form at the top level, its body and grass, and the hold-to-repeat feed button.
#include "FieldFixture.h"

#include "core/GameMain.h"
#include "services/Layout.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace {

using fieldtest::Field;
using fieldtest::record;
using OrangeCat = Field;

tovrel::SaveRecord grown(int growUp, int form, int64_t ziyuan = 1'000'000'000) {
    auto r = record(ziyuan);
    r.growUp = growUp;
    r.拟态 = form;
    return r;
}

nlohmann::json shipped(const char* table) {
    return nlohmann::json::parse(coretest::slurp(std::filesystem::path(TOVREL_ASSET_DIR) / "Config" / table));
}

int exp(int row) {
    return *tovrel::ConfigTables::cellInt(shipped("experience.json"), row, "exp");
}

int pointPrice(int row) {
    return *tovrel::ConfigTables::cellInt(shipped("jumao.json"), row, "jumao");
}

TEST_F(OrangeCat, AStepBuysATenthOfTheLevelAndNeverCrossesItsEnd) {
    // Level 9 spans [E(9), E(10)); a tenth of E(10) rounds down, and the rest of the level is taken
    // whole once it is no more than that tenth. Level 0's tenth is below 2, so it buys 1.
    int lo = exp(9), hi = exp(10);
    ASSERT_GT(hi - lo, hi / 10) << "the test needs a level longer than a tenth of its end";
    ASSERT_EQ(exp(1), 1) << "level 1 begins at the first point";
    const std::tuple<int, int, bool> cases[] = {
        {0, 1, true}, {lo, hi / 10, false}, {hi - hi / 10, hi / 10, true}, {hi - 1, 1, true}};
    for (auto [from, step, levelUp] : cases) {
        start(grown(from, 0));
        mj().Big();
        EXPECT_EQ(mj().growUp, from + step) << "from " << from;
        EXPECT_EQ(mj().提示文本, levelUp ? "Lv+1！" : "") << "from " << from;
    }
}

TEST_F(OrangeCat, APointCostsItsRowTimesTheForm) {
    const std::tuple<int, int, int> cases[] = {{0, 0, pointPrice(1)},
                                               {6000, 0, pointPrice(5000)},
                                               {40, 1, pointPrice(40) * 10},
                                               {40, 2, pointPrice(40) * 100},
                                               {40, 3, pointPrice(40) * 1000}};
    for (auto [points, form, price] : cases) {
        start(grown(points, form));
        EXPECT_EQ(mj().getJumaoNum(), price) << points << " points, form " << form;
    }
}

TEST_F(OrangeCat, ExactlyEnoughResourcesBuyTheStepAndLessOpensTheOffer) {
    start(grown(0, 0, pointPrice(1)));
    mj().Big();
    EXPECT_EQ(mj().growUp, 1);
    EXPECT_EQ(mj().mZhi.ziyuan, 0);
    mj().Big();
    EXPECT_EQ(mj().growUp, 1);
    ASSERT_EQ(game->gm().getCurLevel().x, 1) << "one point is level 1";
    EXPECT_EQ(mj().奖励窗口文本, "资源不足了喵~, 是否观看广告以获得 250 资源？ ");
}

TEST_F(OrangeCat, TheTopLevelTurnsIntoTheNextForm) {
    start(grown(exp(50), 1));
    game->frames(1);
    EXPECT_EQ(mj().拟态, 2);
    EXPECT_EQ(mj().growUp, 0);
    EXPECT_EQ(mj().getJumaoNum(), pointPrice(1) * 100);
    engine::Node& cat = mj().node();
    EXPECT_TRUE(cat.findChild("形态2")->activeSelf());
    for (const char* hidden : {"形态1", "形态3", "shenti", "bone", "小猫"})
        EXPECT_FALSE(cat.findChild(hidden)->activeSelf()) << hidden;
    EXPECT_LE(cat.localScale().x, mj().OldScale.x * 1.8f + 1e-4) << "the new form at its own size";
    mj().pre眨眼 = 0;
    game->frames(1);
    auto* eyes = cat.find("形态2/图/头")->getComponent<engine::anim::Animator>();
    EXPECT_TRUE(eyes->enabled());
    EXPECT_EQ(eyes->currentStateName(), "橘猫2眼睛");
    EXPECT_GE(mj().pre眨眼, game->scene().time().time + 2.9) << "the next blink in 3 to 6 seconds";
}

TEST_F(OrangeCat, TheLastFormAtTheTopIsFinal) {
    start(grown(exp(50), 3, 5000));
    mj().longBig();
    EXPECT_EQ(mj().growUp, exp(50));
    EXPECT_EQ(mj().mZhi.ziyuan, 5000);
    EXPECT_EQ(game->label("Main_t/Main/Canvas/store/jumaoshiyong/Text"), "你已经很胖了, 不能再吃了");
    EXPECT_FALSE(
        tovrel::findNode(game->scene(), "Main_t/Main/Canvas/store/jumaoshiyong/Text1")->activeSelf());
}

TEST_F(OrangeCat, BodyGrassAndFloorLineGrowWithThePoints) {
    start(grown(150, 0));
    engine::Node& cat = mj().node();
    float w = mj().OldScale.x * 1.5f;
    EXPECT_NEAR(cat.localScale().x, w, 1e-4);
    EXPECT_NEAR(game->scene().find("item_caocong")->localScale().x, 0.15f, 1e-4);
    EXPECT_NEAR(mj().diPoi, 0.25f - w * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(cat.getComponent<tovrel::Layout>()->diPoi, mj().diPoi);
}

TEST_F(OrangeCat, HoldingTheFeedButtonRepeatsWithTheBarShown) {
    // The scene's first two frames run at start; the press comes on frame 3.
    start(grown(0, 0, 1000), 0, "wait 3\nhold 965 1766 10\n");
    game->frames(11);
    EXPECT_GE(mj().growUp, 9);
    EXPECT_LE(mj().growUp, 11);
    ASSERT_TRUE(mj().m经验条);
    EXPECT_TRUE(mj().m经验条->activeSelf());
    EXPECT_LE(copies("食用效果(Clone)"), 2) << "an eating effect at most every 0.12 s";
    // Each repeat buys one point at the price of the row its growth stands on.
    int64_t paid = 0;
    for (int g = 0; g < mj().growUp; ++g)
        paid += pointPrice(std::max(g, 1));
    EXPECT_EQ(mj().mZhi.ziyuan, 1000 - paid);
    game->frames(2);
    int fed = mj().growUp;
    EXPECT_FALSE(mj().m经验条->activeSelf());
    game->frames(10);
    EXPECT_EQ(mj().growUp, fed) << "released";
}

} // namespace
