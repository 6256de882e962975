// The income multiplier's figures: each source with its cap and the capped total.
#include "core/BonusRules.h"

#include <gtest/gtest.h>

namespace B = tovrel::BonusRules;

namespace {

TEST(BonusRules, EverySourceAddsToTheTotal) {
    // Stars, mimics, levels and days each count a tenth: 0.3 + 0.2 + 2 + 1.5. The 2 of 拟态, the
    // system's 0.5 and the extra 10 bring it to 16.5.
    B::增益 g = B::计算(
        {.满星猫 = 3, .拟态猫 = 2, .等级 = 20, .拟态 = 1, .总游戏时间 = 15, .系统增益 = 0.5f, .倍数 = 10});
    EXPECT_FLOAT_EQ(g.满星猫增益, 0.3f);
    EXPECT_FLOAT_EQ(g.拟态猫增益, 0.2f);
    EXPECT_FLOAT_EQ(g.等级增益, 2);
    EXPECT_FLOAT_EQ(g.拟态收益, 2);
    EXPECT_FLOAT_EQ(g.时间增益, 1.5f);
    EXPECT_FLOAT_EQ(g.总收益, 16.5f);
    EXPECT_EQ(B::计算({}), B::增益{}) << "a new game has no bonus at all";
}

TEST(BonusRules, LevelDaysAndTotalStopAtTheirCaps) {
    // (level, days, extra multiplier, level share, days share, total)
    const std::tuple<float, int, int, float, float, float> cases[] = {
        {48, 0, 0, 4.8f, 0, 4.8f}, {49, 0, 0, 6, 0, 6},    {60, 0, 0, 6, 0, 6},     {0, 30, 0, 0, 3, 3},
        {0, 70, 0, 0, 6, 6},       {49, 70, 54, 6, 6, 66}, {49, 70, 100, 6, 6, 66}, {10, 10, 40, 1, 1, 42},
    };
    for (auto [level, days, extra, levelShare, daysShare, total] : cases) {
        B::增益 g = B::计算({.等级 = level, .总游戏时间 = days, .倍数 = extra});
        std::string what = "level " + std::to_string(level) + ", " + std::to_string(days) + " days, extra " +
                           std::to_string(extra);
        EXPECT_FLOAT_EQ(g.等级增益, levelShare) << what;
        EXPECT_FLOAT_EQ(g.时间增益, daysShare) << what;
        EXPECT_FLOAT_EQ(g.总收益, total) << what;
    }
}

TEST(BonusRules, TheExtraMultiplierIsOfferedUnlessTheSystemShareIsDeeplyNegative) {
    EXPECT_TRUE(B::可加倍数(0));
    // The limit lies between these two values, and -54 itself is already refused.
    EXPECT_TRUE(B::可加倍数(-53.5f));
    EXPECT_FALSE(B::可加倍数(-54));
}

} // namespace
