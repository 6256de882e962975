// The evolution window's sums: the whole price table, the share a bit carries and takes back, and
// the release payment.
#include "core/EvolutionRules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace E = tovrel::EvolutionRules;

namespace {

TEST(EvolutionRules, PlainCatsPayMoreForHigherCharactersAndArePaidForLowerOnes) {
    // Rows: the cat's kind 1–5; columns: the character 1–5.
    const int32_t table[5][5] = {
        {1000, 8000, 20000, 45000, 80000},    {-1200, 5000, 20000, 45000, 80000},
        {-9400, 2800, 12000, 45000, 80000},   {-23600, -5400, 9800, 30000, 80000},
        {-59800, -19600, 1600, 27800, 60000},
    };
    for (int k = 1; k <= 5; ++k)
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(E::升阶价格(k, n, 0), table[k - 1][n - 1]) << "kind " << k << " into " << n;
}

TEST(EvolutionRules, ACatgirlCostsTheSameWhateverTheCharacterAndNoCharacterCostsNothing) {
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(E::升阶价格(3, n, 1), 100000) << n;
    EXPECT_EQ(E::升阶价格(3, 0, 0), 0);
    EXPECT_EQ(E::升阶价格(3, 6, 1), 0);
}

TEST(EvolutionRules, ABitCarriesItsShareAndADrainingBitTakesBackMore) {
    // (cost, character, share forward, share back)
    const std::tuple<int32_t, int, int32_t, int32_t> cases[] = {
        {1000, 1, 16, 54},  {-59800, 1, 996, 3386}, {80000, 5, 266, 904}, {100000, 3, 555, 1887},
        {-1200, 1, 20, 68}, {1600, 3, 8, 27},       {5000, 0, 0, 0},
    };
    for (auto [cost, n, forward, back] : cases) {
        EXPECT_EQ(E::每份(cost, n), forward) << cost << " into " << n;
        EXPECT_EQ(E::退回份(E::每份(cost, n)), back) << cost << " into " << n;
    }
}

TEST(EvolutionRules, ReleasingPaysByKindAndStars) {
    // (kind, stars, paid)
    const std::tuple<int, int, int64_t> cases[] = {{4, 3, 16000}, {1, 0, 1000}, {1, 2, 3000}, {5, 6, 35000}};
    for (auto [k, s, paid] : cases)
        EXPECT_EQ(E::放逐报酬(k, s), paid) << "kind " << k << ", " << s << " stars";
}

} // namespace
