/*
 * Stateless integer arithmetic: a price is a base figure plus a step and a drop for lower
 * characters, and truncating divisions cut it into shares.
 */
#include "core/EvolutionRules.h"

#include <cstdlib>

namespace tovrel::EvolutionRules {

namespace {

int32_t 基础价格(int kind, int n) {
    switch (n) {
    case 1:
        return 1000;
    case 2:
        return kind < 2 ? 8000 : 5000;
    case 3:
        return kind < 3 ? 20000 : 12000;
    case 4:
        return kind < 4 ? 45000 : 30000;
    case 5:
        return kind < 5 ? 80000 : 60000;
    default:
        return 0;
    }
}

int32_t 降阶补贴(int kind, int n) {
    static constexpr int32_t kDrop[] = {-2000, -10000, -24000, -60000, -120000};
    int d = kind - n;
    return d >= 1 && d <= 5 ? kDrop[d - 1] : 0;
}

} // namespace

// Kind 5 into character 1 gives 1000 − 800 − 60000 = −59800.
int32_t 升阶价格(int kind, int n, int 拟态) {
    if (n < 1 || n > 5) return 0;
    if (拟态 != 0) return 100000;
    int32_t step = n < kind ? (n - kind) * 200 : 0;
    return 基础价格(kind, n) + step + 降阶补贴(kind, n);
}

int32_t 每份(int32_t cost, int n) {
    if (n < 1) return 0;
    return std::abs(cost) / (n * 60);
}

int32_t 退回份(int32_t share) {
    // Multiplying in 64 bits keeps a large share from overflowing before the division; 7 gives 238
    // / 10 = 23.
    return static_cast<int32_t>(static_cast<int64_t>(share) * 34 / 10);
}

int64_t 放逐报酬(int kind, int 星级) {
    return static_cast<int64_t>(kind) * (星级 + 1) * 1000;
}

} // namespace tovrel::EvolutionRules
