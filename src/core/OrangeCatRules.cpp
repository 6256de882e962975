/*
 * Stateless sums that clamp or branch at the edges of growth and form, so out-of-table input still
 * gives a usable value.
 */
#include "core/OrangeCatRules.h"

#include <algorithm>

namespace tovrel::OrangeCatRules {

int 价格行(int growUp) {
    return growUp >= 5001 ? 5000 : growUp == 0 ? 1 : growUp;
}

int 形态倍数(int 拟态) {
    static const int kFactor[] = {1, 10, 100, 1000};
    return kFactor[std::clamp(拟态, 0, kLastForm)];
}

int 升级步长(int upper, int growUp) {
    int left = upper - growUp;
    // With upper 100, growth 50 buys 10, and growth 95 buys the last 5, landing exactly on the
    // bound.
    if (static_cast<float>(upper) / 10.0f >= static_cast<float>(left)) return std::max(left, 1);
    int s = upper / 10;
    return s < 2 ? 1 : s;
}

float 体型(int 拟态, int growUp, float bigNum) {
    float f = static_cast<float>(拟态);
    return f * 0.4f + static_cast<float>(growUp) / bigNum / (f + 1.0f);
}

float 脚底(int 拟态, float width) {
    return (拟态 == 0 ? 0.25f : 拟态 == 1 ? 0.5f : 0.6f) - width * 0.5f;
}

} // namespace tovrel::OrangeCatRules
