// The rules types' figures: rating, reward and the level's resource display.
#include "explore/LevelRules.h"

#include <gtest/gtest.h>

using tovrel::LevelRules;

TEST(LevelRules, MovesLeftRateAgainstTheThresholds) {
    auto moves = *LevelRules::规则(2);
    struct Case {
        int left, stars, percent;
    };
    // A threshold belongs to the higher band: 15 moves left earn three stars where 14 earn two,
    // and 3 earn one where 2 earn none.
    for (auto c : {Case{15, 3, 200}, Case{14, 2, 150}, Case{10, 2, 150}, Case{3, 1, 120}, Case{2, 0, 100}}) {
        int stars = LevelRules::星级(moves, c.left);
        EXPECT_EQ(stars, c.stars) << c.left;
        EXPECT_EQ(LevelRules::倍数百分比(stars), c.percent) << c.left;
    }
}

TEST(LevelRules, RewardsByStarsAndTheRevivedTriple) {
    struct Case {
        int base, stars;
        bool revived;
        int paid;
    };
    // Fractions are dropped: 75 at 150 percent is 112.5 and pays 112. Reviving triples the rated
    // reward, so 120 becomes 360. No row has both, so the order of rounding and tripling is left
    // open.
    const Case cases[] = {{100, 1, false, 120}, {100, 2, false, 150}, {100, 3, false, 200},
                          {100, 1, true, 360},  {100, 2, true, 450},  {100, 3, true, 600},
                          {75, 2, false, 112},  {25, 0, false, 25}};
    for (auto c : cases)
        EXPECT_EQ(LevelRules::最终奖励(c.base, c.stars, c.revived), c.paid) << c.base << "/" << c.stars;
}

TEST(LevelRules, ResourceRaceRatesByTheRatioAndKeepsTheRatingBetweenBands) {
    struct Case {
        int h, c;
        std::optional<int> stars;
    };
    // An empty result marks a ratio between two bands: 14:10 is 1.4 and earns two stars, 7:4 is
    // 1.75 and earns three, but 6:4 is 1.5 and changes nothing. A second count of zero has no
    // ratio and must still rate three.
    const Case cases[] = {{6, 4, std::nullopt},
                          {7, 4, 3},
                          {4, 4, 0},
                          {5, 0, 3},
                          {3, 4, 0},
                          {14, 10, 2},
                          {12, 10, 1},
                          {13, 10, std::nullopt},
                          {11, 10, std::nullopt}};
    for (auto c : cases)
        EXPECT_EQ(LevelRules::资源星级(c.h, c.c), c.stars) << c.h << ":" << c.c;
}

TEST(LevelRules, ResourceTotalShowsThousandsAboveOneThousand) {
    EXPECT_EQ(LevelRules::金币显示(1000), "1000");
    EXPECT_EQ(LevelRules::金币显示(1001), "1K");
    // Thousands are cut, not rounded.
    EXPECT_EQ(LevelRules::金币显示(2600), "2K");
}

TEST(LevelRules, LimitsByType) {
    struct Case {
        int type, time, moves;
        bool counting;
    };
    // -10000 marks the limit a type does not use. Type 4 has a time but no countdown, so the flag
    // cannot be derived from the time.
    for (auto c : {Case{1, 30, -10000, true}, Case{4, 30, -10000, false}, Case{8, -10000, 100, false},
                   Case{11, 60, -10000, true}, Case{9, -10000, 25, false}}) {
        auto r = LevelRules::规则(c.type);
        ASSERT_TRUE(r) << c.type;
        EXPECT_EQ(r->时间, c.time) << c.type;
        EXPECT_EQ(r->步数, c.moves) << c.type;
        EXPECT_EQ(r->倒计时, c.counting) << c.type;
    }
    for (int none : {0, 7, 10, 12})
        EXPECT_FALSE(LevelRules::规则(none)) << none;
}
