// The match's sums at their edges: what a settlement pays, the PK percentage, the countdown shown
// and how charges are taken and refilled.
#include "yarnball/YarnballRules.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

namespace R = tovrel::YarnballRules;

TEST(YarnballRules, SettlementPays) {
    struct Case {
        bool won;
        int fenshu, mbfenshu, jsbeishu, pay;
    } cases[] = {
        {true, 500, 500, 130, 500},        // exactly the target pays exactly the target
        {true, 600, 500, 130, 630},        // the target plus its percentage of the excess
        {true, 501, 500, 150, 501},        // 1.5 truncated
        {false, 499, 500, 2, 9},           // two per cent of the score reached
        {false, 0, 500, 2, 0},             //
        {false, -40, 500, 2, 0},           // a negative score pays nothing, not less
        {false, 60000, 500, 2, 500},       // never more than the least win
        {true, INT_MAX, 0, 1000, INT_MAX}, // clamped, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::奖励(c.won, c.fenshu, c.mbfenshu, c.jsbeishu), c.pay)
            << c.won << " " << c.fenshu << "/" << c.mbfenshu << " at " << c.jsbeishu << "%";
}

TEST(YarnballRules, AFailureNeverPaysMoreThanAWin) {
    for (int target : {1, 30, 499, 500, 12345})
        for (int score = 0; score < target; score += 1 + target / 97)
            EXPECT_LE(R::奖励(false, score, target, 2), R::奖励(true, target, target, 101))
                << score << "/" << target;
}

TEST(YarnballRules, PkPercentageGrowsInSteps) {
    struct Case {
        int jsbeishu, level, out;
    } cases[] = {{120, 0, 120},   {120, 50, 120},  {120, 499, 120},
                 {120, 500, 240}, {120, 999, 240}, {120, 1000, 360}};
    for (const Case& c : cases)
        EXPECT_EQ(R::PK百分比(c.jsbeishu, c.level), c.out) << c.level;
}

TEST(YarnballRules, CountdownShowsWholeSecondsAndNeverBelowZero) {
    struct Case {
        float gameTime, lead, elapsed;
        bool overtime;
        int shown;
    } cases[] = {
        {180, 1, 0, false, 181}, {180, 1, 0.5f, false, 180}, {180, 1, 180.9f, false, 0},
        {180, 1, 181, false, 0}, {180, 1, 200, false, 0},    {15, 1, 0, true, 15},
        {15, 1, 14.5f, true, 0}, {15, 1, 15.5f, true, 0},    {15, 1, 30, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::倒计时(c.gameTime, c.lead, c.elapsed, c.overtime), c.shown)
            << c.elapsed << " " << c.overtime;
}

TEST(YarnballRules, ChargesAreTakenInOrderAndRefillToTheirCap) {
    std::array<float, 3> c{1, 1, 1};
    EXPECT_TRUE(R::取弹(c));
    EXPECT_TRUE(R::取弹(c));
    EXPECT_TRUE(R::取弹(c));
    EXPECT_EQ(c, (std::array<float, 3>{0, 0, 0}));
    EXPECT_FALSE(R::取弹(c)) << "a fourth shot without a ready charge";
    int steps = 0;
    while (!R::取弹(c)) {
        R::充能(c, 0.015f);
        ++steps;
    }
    EXPECT_EQ(steps, 67) << "a charge is ready again after about 67 steps";
    for (int i = 0; i < 1000; ++i)
        R::充能(c, 0.015f);
    for (float v : c) {
        EXPECT_GT(v, 1.03f);
        EXPECT_LE(v, 1.045f + 1e-5f);
    }
}

} // namespace
