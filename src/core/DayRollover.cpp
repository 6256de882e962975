#include "core/DayRollover.h"

namespace tovrel {

DayRollover::Result DayRollover::apply(int64_t d) {
    if (d < gameTime) {
        // The clock was once set ahead: waiting for that date would stop the allowances for years.
        gameTime = static_cast<int>(d);
        return Result::FirstDay;
    }
    if (d == gameTime) return Result::SameDay;
    Result r = Result::FirstDay;
    if (gameTime != 0) {
        r = Result::NewDay;
        第一次自动 = 0;
        if (每日抽奖次数 <= 99) 每日抽奖次数 += 5;
        curCZsize = 0;
        chaoCZsize = 0;
        pkSize = 20;
        限制广告 = 15;
        每日赠送 = 1;
        if (isOnePlay != 1) 总游戏时间 += 10;
        if (倍数天数 >= 1) {
            int o = 倍数天数;
            倍数天数 = o - 1;
            // Whole-number factors, so 10 × 0.7 is 7 and not 6.999….
            int64_t num = o == 2 ? 5 : o == 3 ? 7 : 10;
            倍数 = static_cast<int>(static_cast<int64_t>(倍数) * num / 10);
            if (倍数天数 == 0) 倍数 = 0;
        }
    }
    gameTime = static_cast<int>(d);
    return r;
}

} // namespace tovrel
