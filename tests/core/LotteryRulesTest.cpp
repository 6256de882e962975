// The lottery's bands and prizes, and a seeded statistical check of the draw against the bands.
#include "core/LotteryRules.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace L = tovrel::LotteryRules;

namespace {

TEST(LotteryRules, ADrawValueFallsInItsBandAndAGapValueJoinsTheBandBelow) {
    // (value, prize)
    const std::tuple<int, int> cases[] = {
        {0, 1},    {2999, 1}, {3000, 1}, {3001, 2}, {3999, 2},  {4000, 2},   {4001, 3}, {6000, 3},
        {6001, 4}, {7000, 4}, {7001, 5}, {8000, 5}, {8001, 6},  {8500, 6},   {8501, 7}, {9000, 7},
        {9001, 8}, {9500, 8}, {9501, 9}, {9800, 9}, {9801, 10}, {50000, 10}, {-5, 1},
    };
    for (auto [a, prize] : cases)
        EXPECT_EQ(L::奖品(a), prize) << a;
}

TEST(LotteryRules, EachPrizeGivesResourcesOrCats) {
    const int64_t resources[] = {200, 1000, 5000, 25000, 50000, 0, 0, 0, 0, 100000};
    const std::array<int, 2> cats[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                       {5, 0}, {1, 2}, {3, 4}, {5, 0}, {0, 0}};
    for (int p = 1; p <= L::kPrizes; ++p) {
        EXPECT_EQ(L::奖品资源(p), resources[p - 1]) << p;
        EXPECT_EQ(L::奖品猫(p), cats[p - 1]) << p;
        EXPECT_EQ(L::奖品是猫娘(p), p >= 7 && p <= 9) << p;
    }
}

TEST(LotteryRules, ARaisedFloorStaysInsideTheRange) {
    engine::Random rnd(3);
    for (int i = 0; i < 2000; ++i) {
        int a = L::抽奖值(0, true, rnd);
        EXPECT_GE(a, 4999);
        EXPECT_LE(a, 5498);
        int b = L::抽奖值(20000, true, rnd);
        EXPECT_GE(b, 7000);
        EXPECT_LE(b, 15498);
    }
}

// Exact prize chances at growth g: every spread r is equally likely, then every value of its range.
std::array<double, L::kPrizes> exactChances(int g) {
    std::array<double, L::kPrizes> p{};
    for (int r = 0; r < 500; ++r) {
        int top = L::上限(g, r);
        for (int a = 0; a < top; ++a)
            p[static_cast<size_t>(L::奖品(a) - 1)] += 1.0 / 500 / top;
    }
    return p;
}

// The chances the game's designers published per growth (percent), edges aside.
struct Published {
    int growth;
    std::array<double, L::kPrizes> percent;
};
const Published kPublished[] = {
    {0, {57.19, 19.04, 23.73, 0, 0, 0, 0, 0, 0, 0}},
    {2000, {48.03, 15.99, 32.00, 3.93, 0, 0, 0, 0, 0, 0}},
    {6000, {36.38, 12.11, 24.24, 12.11, 12.11, 2.98, 0, 0, 0, 0}},
    {10000, {29.28, 9.75, 19.51, 9.75, 9.75, 4.87, 4.87, 4.87, 2.92, 4.36}},
    {20000, {19.67, 6.55, 13.11, 6.55, 6.55, 3.27, 3.27, 3.27, 1.96, 35.72}},
};

TEST(LotteryRules, TheBandsGiveThePublishedChances) {
    // Gap values joining the band below move at most about 0.03 points per band.
    for (const Published& row : kPublished) {
        auto p = exactChances(row.growth);
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i] * 100, row.percent[i], 0.1) << "growth " << row.growth << ", prize " << i + 1;
    }
}

TEST(LotteryRules, TheBigPrizeNeedsAGrowthOfAbout8600) {
    // The highest value is trunc(g ÷ 2) + 5498, which reaches 9801 from a growth of 8606.
    EXPECT_EQ(exactChances(8604)[9], 0);
    EXPECT_GT(exactChances(8606)[9], 0);
    EXPECT_EQ(exactChances(0)[3], 0) << "with no growth only prizes 1–3 come";
}

// 1,000 seeded draws per growth band against the exact chances: Pearson's chi-square over the prizes
// that can come (cells below an expected 5 pooled), failing beyond the 0.1 % critical value.
TEST(LotteryRules, SeededDrawsMatchTheBandsWithinAChiSquareBound) {
    // The 0.999 quantile of chi-square for 1 … 9 degrees of freedom.
    const double kCritical[] = {10.83, 13.82, 16.27, 18.47, 20.52, 22.46, 24.32, 26.12, 27.88};
    constexpr int kDraws = 1000;
    for (const Published& row : kPublished) {
        engine::Random rnd(20261225u + static_cast<uint64_t>(row.growth));
        std::array<int, L::kPrizes> seen{};
        for (int i = 0; i < kDraws; ++i)
            ++seen[static_cast<size_t>(L::奖品(L::抽奖值(row.growth, false, rnd)) - 1)];
        auto p = exactChances(row.growth);
        double chi = 0, poolE = 0, poolO = 0;
        int cells = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            double e = p[i] * kDraws;
            if (p[i] == 0) {
                EXPECT_EQ(seen[i], 0) << "growth " << row.growth << ": prize " << i + 1 << " cannot come";
                continue;
            }
            if (e < 5) {
                poolE += e;
                poolO += seen[i];
                continue;
            }
            chi += (seen[i] - e) * (seen[i] - e) / e;
            ++cells;
        }
        if (poolE > 0) {
            chi += (poolO - poolE) * (poolO - poolE) / poolE;
            ++cells;
        }
        ASSERT_GE(cells, 2) << row.growth;
        EXPECT_LT(chi, kCritical[cells - 2])
            << "growth " << row.growth << ", " << cells - 1 << " degrees of freedom";
        std::printf("growth %5d: chi-square %.2f on %d degrees of freedom (bound %.2f)\n", row.growth, chi,
                    cells - 1, kCritical[cells - 2]);
    }
}

} // namespace
