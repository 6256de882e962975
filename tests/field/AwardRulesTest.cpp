// The collectibles' sums in tables: award values, the catgirl item draw and the meow draw with
// their between-band values, parcel pay and the wait between meows.
#include "field/AwardRules.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using namespace tovrel::AwardRules;

TEST(AwardRules, AwardValueFromBaseStarsItemAndCatgirl) {
    struct Case {
        int base, stars, kind, 拟态;
        float multiplier;
        int32_t pays;
    } cases[] = {
        {1, 1, 1, 0, 1.0f, 2},               // a plain white cat with one star
        {4, 3, 4, 0, 1.0f, 16},              // a plain red cat with three
        {3, 2, 3, 1, 1.5f, 94},              // a blue catgirl with two stars and the best item
        {5, 0, 5, 2, 1.2f, 54},              // any catgirl form counts alike: 5 × 1.2 × 9
        {1, 0, 1, 0, 1.2f, 1},               // a plain cat never gains the catgirl factor
        {3, 0, 7, 1, 1.0f, 3},               // no kind, no catgirl factor
        {INT_MAX, 6, 5, 1, 1.5f, INT32_MAX}, // stops at the top instead of wrapping
    };
    for (const Case& c : cases)
        EXPECT_EQ(奖励数(c.base, c.stars, c.kind, c.拟态, c.multiplier), c.pays)
            << c.base << " base, " << c.stars << " stars, kind " << c.kind;
}

TEST(AwardRules, EveryDrawGivesACatgirlItemTheGapsJoiningTheBandBelow) {
    struct Case {
        int a, item;
        float multiplier;
    } cases[] = {{0, 0, 1.0f},   {499, 0, 1.0f}, {500, 0, 1.0f}, {501, 1, 1.2f},
                 {799, 1, 1.2f}, {800, 1, 1.2f}, {801, 2, 1.5f}, {999, 2, 1.5f}};
    for (const Case& c : cases) {
        auto [item, m] = 拟态道具(c.a);
        EXPECT_EQ(item, c.item) << c.a;
        EXPECT_FLOAT_EQ(m, c.multiplier) << c.a;
    }
}

TEST(AwardRules, MeowClipBandsWithTheGapsJoiningTheBandBelow) {
    const std::pair<int, int> cases[] = {{0, 0},   {149, 0}, {150, 0}, {151, 1},  {250, 1},  {251, 2},
                                         {450, 3}, {499, 4}, {500, 4}, {501, 5},  {580, 5},  {581, 6},
                                         {720, 7}, {800, 8}, {880, 9}, {881, 10}, {920, 10}, {999, 10}};
    for (auto [a, clip] : cases)
        EXPECT_EQ(猫叫(a), clip) << a;
}

TEST(AwardRules, ParcelPayGrowsWithTheOrangeCatsLevel) {
    const std::tuple<int, float, int32_t> cases[] = {
        {5, 0, 10}, {5, 10, 20}, {5, 50, 60}, {5, 7, 17}, {0, 30, 0}};
    for (auto [size, level, pays] : cases)
        EXPECT_EQ(时限奖励(size, level), pays) << size << " at level " << level;
}

TEST(AwardRules, MeowWaitsSpreadOutAsTheDriftGrows) {
    auto start = 猫叫间隔(10, 3, 0.5f);
    EXPECT_FLOAT_EQ(start.first, 7.5f);
    EXPECT_FLOAT_EQ(start.second, 13.0f);
    auto late = 猫叫间隔(10, 6, 2.3f);
    EXPECT_FLOAT_EQ(late.first, 6.3f);
    EXPECT_FLOAT_EQ(late.second, 16.0f);
}

} // namespace
