// The roster's sums, one table each: price rows, the price of a point, the free video, the daily
// gift, room for a cat, the meow-source marks, the wait base and the offline parcels.
#include "core/RosterRules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace R = tovrel::RosterRules;

namespace {

// The count is clamped from both ends. An empty roster, or even -3, gives row 1, and 44 cats under
// a limit of 30 give row 30.
TEST(RosterRules, APriceRowIsTheCountWithinOneAndTheLimit) {
    // (cats, limit, row)
    const std::tuple<int, int, int> cases[] = {{0, 30, 1},   {1, 30, 1},   {5, 30, 5},
                                               {30, 30, 30}, {44, 30, 30}, {-3, 30, 1}};
    for (auto [cats, limit, row] : cases)
        EXPECT_EQ(R::价格行(cats, limit), row) << cats << " of " << limit;
}

// The rows fit exp × kind × 2 × (stars + 1), times 10 × form once the form is above 0. For 12 exp,
// kind 3, form 1 and 3 stars that is 72 × 4 × 10 = 2880.
TEST(RosterRules, APointOfFoodCostsMoreForKindsCatgirlsAndStars) {
    // (exp, kind, form, stars, price)
    const std::tuple<int, int, int, int, int32_t> cases[] = {
        {10, 1, 0, 0, 20},  {10, 1, 0, 1, 40},  {10, 1, 0, 2, 60},   {12, 3, 0, 0, 72},
        {10, 1, 1, 0, 200}, {10, 1, 2, 1, 800}, {12, 3, 1, 3, 2880}, {0, 2, 0, 0, 0},
    };
    for (auto [exp, kind, form, stars, price] : cases)
        EXPECT_EQ(R::喂食单价(exp, kind, form, stars), price)
            << "exp " << exp << ", kind " << kind << ", form " << form << ", stars " << stars;
}

// These sums fit 200 + 50 × level × form, where form 0 counts as 1. Level 10 at form 2 gives 200 +
// 1000 = 1200, and level 7 gives 550 at form 1 just as it would at form 0.
TEST(RosterRules, TheFreeVideoPaysMoreWithTheOrangeCatsLevelAndForm) {
    // (level, form, resources)
    const std::tuple<float, int, int> cases[] = {{0, 0, 200},  {3, 0, 350},   {7, 1, 550},
                                                 {10, 0, 700}, {10, 2, 1200}, {50, 3, 7700}};
    for (auto [level, form, paid] : cases)
        EXPECT_EQ(R::视频资源(level, form), paid) << "level " << level << ", form " << form;
}

// The amounts fit 100 + 100 × games × form / (left + 1), with form 0 counted as 1 and the fraction
// dropped: 1 game with 2 left gives 100 + 33. Only 1 to 4 gifts left pay out, so 5, 0 and -1 give
// nothing.
TEST(RosterRules, TheDailyGiftGrowsThroughTheDayAndEndsWhenSpent) {
    // (games played, form, gifts left, amount)
    const std::tuple<int, int, int, int64_t> cases[] = {
        {1, 0, 4, 120}, {1, 0, 3, 125}, {1, 0, 2, 133},   {1, 0, 1, 150},  {1, 0, 0, 0},
        {1, 0, 5, 0},   {1, 0, -1, 0},  {20, 2, 3, 1100}, {25, 1, 4, 600}, {0, 0, 4, 100},
    };
    for (auto [games, form, left, amount] : cases)
        EXPECT_EQ(R::每日赠送数量(games, form, left), amount)
            << games << " games, form " << form << ", " << left << " left";
}

// Full means that cats minus freed still reaches the limit: 31 - 1 = 30 is full, 31 - 2 = 29 is
// not.
TEST(RosterRules, AMergeMayGoPastTheLimitByTheCatsItFrees) {
    EXPECT_EQ(R::合成数量(1), 2);
    EXPECT_EQ(R::合成数量(3), 4);
    // (cats, limit, freed, full)
    const std::tuple<int, int, int, bool> cases[] = {{29, 30, 0, false}, {30, 30, 0, true}, {31, 30, 1, true},
                                                     {31, 30, 2, false}, {32, 30, 2, true}, {0, 0, 0, true}};
    for (auto [cats, limit, freed, full] : cases)
        EXPECT_EQ(R::满员(cats, limit, freed), full) << cats << " of " << limit << " freeing " << freed;
}

// The match is on the exact count, not on a range: 8 gives source 2, while 7 and 46 give 0.
TEST(RosterRules, MeowSourcesOpenExactlyAtTheirMarks) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {2, 0},  {7, 0},  {8, 2},
                                         {18, 3}, {30, 4}, {45, 5}, {46, 0}, {-1, 0}};
    for (auto [cats, source] : cases)
        EXPECT_EQ(R::猫脚(cats), source) << cats << " cats";
}

// 777 equals none of the bands' values, so a row that returns it shows the old base passed
// through.
TEST(RosterRules, TheWaitBaseFollowsHowManyCatsAreOnTheMap) {
    // 30, 40, 50, 20 or fewer and 60 or more keep the base as it was.
    const std::pair<int, int> cases[] = {{20, 777},  {21, 1000}, {29, 1000}, {30, 777},
                                         {31, 1500}, {39, 1500}, {40, 777},  {45, 2000},
                                         {50, 777},  {55, 3000}, {59, 3000}, {60, 777}};
    for (auto [cats, base] : cases)
        EXPECT_EQ(R::停留基数(cats, 777), base) << cats << " cats";
}

// Whole half hours count, so 599 minutes give 19. The cap is reached at 600, and a negative span
// gives 0.
TEST(RosterRules, AParcelWaitsForEachHalfHourAwayUpToTwenty) {
    const std::pair<int64_t, int> cases[] = {{0, 0},    {29, 0},   {30, 1},   {59, 1},      {60, 2},
                                             {599, 19}, {600, 20}, {629, 20}, {100000, 20}, {-45, 0}};
    for (auto [minutes, parcels] : cases)
        EXPECT_EQ(R::时限奖励数(minutes), parcels) << minutes << " minutes";
}

TEST(RosterRules, EachKindTopsOutOneStarAboveItsCode) {
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(R::满星(kind), kind + 1) << kind;
}

} // namespace
