/*
 * Stateless roster arithmetic, working from its arguments alone. Counts and levels pass through
 * clamps, bands or small tables, and the results are prices, gifts, limits and marks.
 */
#include "core/RosterRules.h"

#include <algorithm>
#include <cmath>

namespace tovrel::RosterRules {

int 满星(int kind) {
    return kind + 1;
}

int 价格行(int count, int limit) {
    return std::max(std::min(count, limit), 1);
}

int32_t 喂食单价(int32_t exp, int kind, int 拟态, int 星级) {
    // With exp 2 and kind 3 the price is 12; form 1 makes it 120, and two stars make that 360.
    int32_t c = exp * kind * 2;
    if (拟态 != 0) c = c * 拟态 * 10;
    if (星级 > 0) c = c * (星级 + 1);
    return c;
}

int 视频资源(float level, int 拟态) {
    float m = 拟态 > 0 ? static_cast<float>(拟态) : 1.0f;
    return static_cast<int>(level / 5.0f * 250.0f * m + 200.0f);
}

int64_t 每日赠送数量(int gameSize, int 拟态, int 每日赠送) {
    static const double kDivisor[] = {20, 30, 40, 50};
    // This guard also keeps the table index below within 0 to 3.
    if (每日赠送 < 1 || 每日赠送 > 4) return 0;
    double g = static_cast<double>(gameSize);
    double m = 拟态 > 0 ? static_cast<double>(拟态) : 1.0;
    // For gameSize 10, the count 4 divides by 50 and gives 300, while the count 1 divides by 20
    // and gives 600.
    return static_cast<int64_t>(std::trunc(g / kDivisor[每日赠送 - 1] * 1000.0 * m + 100.0));
}

int 合成数量(int source) {
    return source + 1;
}

bool 满员(int cats, int limit, int freed) {
    return cats >= limit + freed;
}

int 猫脚(int cats) {
    static const int kAt[] = {1, 8, 18, 30, 45};
    for (int i = 0; i < 5; ++i)
        if (cats == kAt[i]) return i + 1;
    return 0;
}

int 停留基数(int cats, int base) {
    // Exactly 30, 40, 50, 20 or fewer, and 60 or more keep the base as it is.
    if (cats >= 21 && cats <= 29) return 1000;
    if (cats >= 31 && cats <= 39) return 1500;
    if (cats >= 41 && cats <= 49) return 2000;
    if (cats >= 51 && cats <= 59) return 3000;
    return base;
}

int 时限奖励数(int64_t minutes) {
    // 60 minutes make 3, less one is 2; a negative span ends at 0.
    int64_t n = minutes < 630 ? minutes / 30 + 1 : 21;
    return static_cast<int>(std::max<int64_t>(n - 1, 0));
}

} // namespace tovrel::RosterRules
