// A small cat on the map: arriving, waiting longer in a crowd, its size, stars and crown, its
// catgirl form, freezing, and walking the nav map to the boards and the delivery point.
#include "FieldFixture.h"

#include "field/MaoAward.h"
#include "field/RotationSelf.h"

#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {

using fieldtest::Field;
using fieldtest::record;
using Cat = Field;

// A cat that only runs the steps the test calls.
tovrel::MaoMove& still(tovrel::MaoMove& m) {
    m.setEnabled(false);
    return m;
}

TEST_F(Cat, ArrivalCountsBothOffsetsWhateverTheirSigns) {
    start(record(100, {{1, {{0, 0, false}}}}));
    auto& m = still(cat(1, 0));
    const std::tuple<engine::Vec2, bool> cases[] = {
        {{1, -1}, false}, // the offsets cancel out but the cat is far away
        {{0.05f, 0.02f}, true},
        {{-0.05f, -0.05f}, false},
    };
    for (auto [offset, arrived] : cases) {
        // The target is placed relative to where the cat stands now, so position minus target
        // gives back exactly the case's offset. The absolute offsets add up to 0.07 in the case
        // that arrives and to 0.10 in the last one that does not, so the limit lies between them.
        engine::Vec3 p = m.node().localPosition();
        m.terget = {p.x - offset.x, p.y - offset.y, 0};
        // Cleared first, so a true value afterwards can only come from this startMove() call.
        m.standKey = false;
        m.startMove();
        EXPECT_EQ(m.standKey, arrived) << offset.x << ", " << offset.y;
    }
}

TEST_F(Cat, TheWaitBaseFollowsHowManyCatsAreOnTheMap) {
    // 30, 40, 50, 20 or fewer and 60 or more keep the base as it was.
    const std::pair<int, int> cases[] = {{20, 777}, {21, 1000}, {29, 1000}, {30, 777},  {31, 1500},
                                         {40, 777}, {45, 2000}, {50, 777},  {55, 3000}, {60, 777}};
    for (auto [cats, base] : cases) {
        start(record(100, {{1, std::vector<fieldtest::Cat>(static_cast<size_t>(cats), {0, 0, false})}}));
        auto& m = still(cat(1, 0));
        // 777 is none of the bases that the crowd sizes lead to, so finding it again proves that
        // startMove() left the base alone.
        m.fixationSize = 777;
        // One past the maximum ends the current wait, which makes startMove() choose a new base
        // and set the counter back to 0.
        m.countSize = m.MaxCountSize + 1;
        m.startMove();
        EXPECT_EQ(m.fixationSize, base) << cats << " cats";
        EXPECT_EQ(m.countSize, 0);
        // start() builds the next game before its pointer lets go of the old one. Without this
        // reset, two games would be alive at once on the same save folder.
        game.reset();
    }
}

TEST_F(Cat, TheWaitIsDrawnAroundItsBase) {
    start(record(100, {{1, {{0, 0, false}}}}));
    auto& m = still(cat(1, 0));
    // The wait runs from half the base to one below one and a half times it: a base of 500 gives
    // 250 to 749. The last two checks ask the 400 draws to come within a tenth of either end, here
    // below 299 and above 700, so a draw from a narrower range fails too.
    for (auto [base, lo, hi] : {std::tuple{500, 250, 749}, std::tuple{3000, 1500, 4499}}) {
        int least = 1 << 30, most = 0;
        for (int i = 0; i < 400; ++i) {
            m.fixationSize = base;
            // Each call draws a new MaxCountSize, so the counter has to be put past the current
            // one again before the next draw.
            m.countSize = m.MaxCountSize + 1;
            m.startMove();
            least = std::min(least, m.MaxCountSize);
            most = std::max(most, m.MaxCountSize);
        }
        EXPECT_GE(least, lo);
        EXPECT_LE(most, hi);
        EXPECT_LT(least, lo + (hi - lo) / 10) << "the whole range is used";
        EXPECT_GT(most, hi - (hi - lo) / 10);
    }
}

TEST_F(Cat, TheBodyGrowsWithStarsAndExperience) {
    start(record(100, {{1, {{0, 0, false}}}, {2, {{1, 10, false}}}, {4, {{5, 0, false}}}}));
    // With no stars or experience the scale is 0.8, and the kind 4 cat with five stars has 1.05.
    // The grey cat with one star and 10 experience lies between them: 45 / 105 * 0.25 + 0.8 is
    // about 0.907.
    const std::tuple<int, float> cases[] = {{1, 0.8f}, {2, 45.0f / 105 * 0.25f + 0.8f}, {4, 1.05f}};
    for (auto [kind, scale] : cases)
        EXPECT_NEAR(cat(kind, 0).node().localScale().x, scale, 1e-4) << "kind " << kind;
}

TEST_F(Cat, StarsShowTheirCrownAndStopAtFull) {
    start(record(100, {{1, {{2, 0, false}}}, {3, {{0, 0, false}}}}));
    auto& white = cat(1, 0);
    // The record already gives this cat two stars, so the call has to leave the count as it is.
    white.addStar();
    EXPECT_EQ(white.星级, 2) << "a white cat holds two stars";
    auto& blue = still(cat(3, 0));
    engine::Node* crown = blue.node().find("lanmao/皇冠");
    EXPECT_FALSE(crown->activeSelf());
    // From zero stars, two calls bring the blue cat to two, which is the number at the end of the
    // crown's sprite name.
    blue.addStar();
    blue.addStar();
    EXPECT_TRUE(crown->activeSelf());
    EXPECT_EQ(crown->getComponent<engine::render::SpriteRenderer>()->sprite(), "sprites/cats/crown_2");
}

TEST_F(Cat, AFrozenCatStaysPutButItsAssignmentCanStillBeCancelled) {
    start(record(100, {{1, {{0, 0, false}}}}));
    auto& m = still(cat(1, 0));
    // This flag is what freezes the cat. The target and the assignment below are set by hand, so
    // any later change comes from the calls under test.
    m.最高级别控制 = true;
    m.terget = {0.5f, 0.5f, 0};
    m.指定位置 = {1, 2};
    m.指定位置暂停 = true;
    // With false, a frozen cat keeps both its target and its assignment; with true, further down,
    // the assignment is dropped but the target still holds.
    m.重置目标(false);
    EXPECT_EQ(m.terget, engine::Vec3(0.5f, 0.5f, 0));
    EXPECT_TRUE(m.指定位置暂停);
    m.重置目标(true);
    EXPECT_FALSE(m.指定位置暂停);
    // (-100, -100) is what the assigned place holds once the assignment is cancelled.
    EXPECT_EQ(m.指定位置, engine::Vec2(-100, -100));
    EXPECT_EQ(m.terget, engine::Vec3(0.5f, 0.5f, 0)) << "no new destination while frozen";
    m.停止移动(false);
    EXPECT_EQ(m.terget, engine::Vec3(0.5f, 0.5f, 0));
}

TEST_F(Cat, CatgirlsWearTheirOwnBodyAndPlayItsStates) {
    // record() puts a kind's catgirls before its plain cats, so cat(3, 0) is the girl and cat(3,
    // 1) the plain one, whatever order they are listed in.
    start(record(100, {{3, {{2, 0, true}, {0, 0, false}}}}));
    game->frames(2);
    auto& girl = cat(3, 0);
    EXPECT_EQ(girl.名字, "lanmao_nitai");
    EXPECT_TRUE(girl.node().findChild("lanmao_nitai")->activeSelf());
    EXPECT_FALSE(girl.node().findChild("lanmao")->activeSelf());
    ASSERT_TRUE(girl.amt);
    std::string state = girl.amt->currentStateName();
    EXPECT_TRUE(state == "蓝猫anima" || state == "蓝猫animamove") << state;
    EXPECT_TRUE(girl.node().find("lanmao_nitai/皇冠")->activeSelf());
    auto& plain = cat(3, 1);
    EXPECT_EQ(plain.名字, "lanmao");
    EXPECT_FALSE(plain.node().findChild("lanmao_nitai")->activeSelf());
}

TEST_F(Cat, AKindOutsideTheFiveHasNoBody) {
    start(record(100, {{1, {{0, 0, false}}}}));
    auto& m = still(cat(1, 0));
    m.node().getComponent<tovrel::MaoAward>()->type = 9;
    // The animator found at the start has to go first, or the check below could not tell an old
    // one from one that 检测animator() has just found.
    m.amt.reset();
    m.检测animator();
    EXPECT_FALSE(m.amt);
    EXPECT_EQ(m.获取普通类型名字(), "");
}

TEST_F(Cat, CatsWalkTheMapToEveryBoardAndTheDeliveryPoint) {
    std::vector<fieldtest::Cat> six(6, {0, 0, false});
    start(record(100, {{1, six}}));
    const engine::Vec2 goals[] = {{2.4f, 6.63f}, {3.2f, -6.4f},  {-4.03f, -5.53f},
                                  {4.3f, 0.22f}, {-4.02f, 0.2f}, {-0.49f, 1.97f}};
    for (size_t i = 0; i < 6; ++i) {
        // These cats are not stilled as in the tests above, since they have to walk by their own
        // updates.
        auto& m = cat(1, i);
        m.style = static_cast<int>(i) + 1; // on an expedition: no wandering off
        m.isExe = 1;
        m.setTerget(goals[i]);
    }
    bool swayed = false;
    for (int f = 0; f < 600; ++f) {
        game->frames(1);
        float z = cat(1, 0).node().findChild("baimao")->localRotation().z;
        // The rocking swings through upright, so a large angle has to show up in just one of the
        // 600 frames, while the upper bound is checked on each of them.
        swayed |= std::abs(z) > 0.2f;
        EXPECT_LE(std::abs(z), 0.28f) << "rocks within about 29 degrees";
    }
    EXPECT_TRUE(swayed) << "a walking plain cat rocks";
    for (size_t i = 0; i < 6; ++i) {
        engine::Vec3 p = cat(1, i).node().localPosition();
        EXPECT_LT(std::abs(p.x - goals[i].x) + std::abs(p.y - goals[i].y), 0.15f) << "goal " << i;
    }
}

} // namespace
