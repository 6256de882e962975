// The orange cat's sums: its price row and form factor, the step one feed buys, its body and feet.
#include "core/OrangeCatRules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace O = tovrel::OrangeCatRules;

namespace {

TEST(OrangeCatRules, ThePriceRowIsTheGrowthWithinTheTable) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {40, 40}, {5000, 5000}, {5001, 5000}, {6000, 5000}};
    for (auto [growUp, row] : cases)
        EXPECT_EQ(O::价格行(growUp), row) << growUp;
}

TEST(OrangeCatRules, EachFormMultipliesThePriceByTen) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 10}, {2, 100}, {3, 1000}, {4, 1000}, {-1, 1}};
    for (auto [form, factor] : cases)
        EXPECT_EQ(O::形态倍数(form), factor) << "form " << form;
}

TEST(OrangeCatRules, AStepIsATenthOfTheLevelsEndAndNeverCrossesIt) {
    // (upper bound, growth, step)
    const std::tuple<int, int, int> cases[] = {
        {1, 0, 1}, // level 0: a tenth below 2 buys a single point
        {15, 0, 1},    {25, 0, 2},    {25, 23, 2},
        {25, 24, 1},   {100, 50, 10}, {100, 89, 10}, // more than a tenth left: a tenth
        {100, 90, 10}, {100, 95, 5},                 // a tenth or less left: the rest whole
        {100, 100, 1},                               // never less than one point
    };
    for (auto [upper, growUp, step] : cases)
        EXPECT_EQ(O::升级步长(upper, growUp), step) << growUp << " towards " << upper;
}

TEST(OrangeCatRules, TheBodyGrowsWithPointsAndEachFormStartsLarger) {
    // (form, growth, points for a full size, growth of the body)
    const std::tuple<int, int, float, float> cases[] = {
        {0, 0, 300, 0},      {0, 150, 300, 0.5f}, {1, 0, 300, 0.4f},
        {1, 300, 300, 0.9f}, {3, 0, 300, 1.2f},   {3, 400, 100, 2.2f},
    };
    for (auto [form, growUp, big, g] : cases)
        EXPECT_NEAR(O::体型(form, growUp, big), g, 1e-5) << "form " << form << ", " << growUp;
}

TEST(OrangeCatRules, TheFeetSitLowerOnAWiderBody) {
    const std::tuple<int, float, float> cases[] = {{0, 1, -0.25f}, {1, 1, 0}, {2, 2, -0.4f}, {3, 1.2f, 0}};
    for (auto [form, width, feet] : cases)
        EXPECT_NEAR(O::脚底(form, width), feet, 1e-6) << "form " << form << ", width " << width;
}

} // namespace
