/*
 * Turns sizes, levels and random draws into payouts, item choices and waiting times, using only
 * the arguments, so equal input gives equal output.
 */
#include "field/AwardRules.h"

#include <cmath>
#include <limits>

namespace tovrel::AwardRules {
namespace {

int32_t 截断(double v) {
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    // Only NaN differs from itself. It must go first: both clamp comparisons are false for it, and
    // casting it to an integer is undefined.
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::trunc(v < kMin ? kMin : v > kMax ? kMax : v));
}

} // namespace

int32_t 奖励数(int awardSize, int 星级, int kind, int 拟态, float 随机倍数) {
    double d = awardSize + std::trunc(static_cast<double>(awardSize) * 星级);
    double m = 拟态 != 0 && kind >= 1 && kind <= 5 ? kind + 4 : 1;
    // Size 10 with 2 stars gives d = 30; kind 3 with an item gives m = 7, so a 1.2 multiplier pays
    // 252.
    return 截断(d * 随机倍数 * m);
}

std::pair<int, float> 拟态道具(int a) {
    if (a <= 500) return {0, 1.0f};
    if (a <= 800) return {1, 1.2f};
    return {2, 1.5f};
}

int 猫叫(int a) {
    // The top of each band; the value just above a band's own top joins it.
    static constexpr int kTops[] = {150, 250, 350, 450, 500, 580, 650, 720, 800, 880};
    int clip = 0;
    for (int top : kTops) {
        if (a <= top) return clip;
        ++clip;
    }
    return clip;
}

int32_t 时限奖励(int size, float level) {
    // Size 100 at level 5: the factor is 5 / 50 * 10 + 1 = 2, so the sum is 100 + 200 = 300.
    return 截断(size + std::trunc((static_cast<double>(level) / 50 * 10 + 1) * size));
}

std::pair<float, float> 猫叫间隔(float initTime, float timeTOtime, float oldTOtime) {
    return {initTime - timeTOtime + oldTOtime, initTime + timeTOtime};
}

} // namespace tovrel::AwardRules
