// The calendar-day rollover: once per new local day, every daily allowance is refreshed and the
// extra multiplier decays. However many days passed, it counts as one rollover.
#pragma once

#include <cstdint>

namespace tovrel {

struct DayRollover {
    // Main controller.
    int gameTime = 0; // day number of the last rollover; 0 before the first check
    int 第一次自动 = 0;
    int curCZsize = 0;
    int chaoCZsize = 0;
    int pkSize = 0;
    int 限制广告 = 0;
    int isOnePlay = 0;
    int 总游戏时间 = 0;
    int 倍数天数 = 0;
    // Roster.
    int 每日抽奖次数 = 0;
    int 每日赠送 = 0;
    int 倍数 = 0;

    enum class Result {
        SameDay,  // nothing changed
        FirstDay, // only the day number was taken (first check, or a saved day ahead of the clock)
        NewDay,   // allowances refreshed
    };
    // d: whole days since 0001-01-01 in local time. Anything but SameDay wants a save.
    Result apply(int64_t d);
};

} // namespace tovrel
