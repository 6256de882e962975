// The daily rollover: allowances refreshed once per new day, the extra multiplier decaying.
#include "core/DayRollover.h"

#include <gtest/gtest.h>

using tovrel::DayRollover;
using Result = DayRollover::Result;

namespace {

constexpr int64_t kToday = 739000;

DayRollover yesterdayPlayed() {
    DayRollover d;
    d.gameTime = kToday - 1;
    d.curCZsize = 10;
    d.chaoCZsize = 3;
    d.pkSize = 0;
    d.限制广告 = 1;
    d.第一次自动 = 1;
    d.总游戏时间 = 30;
    d.每日抽奖次数 = 0;
    d.每日赠送 = -1;
    return d;
}

TEST(DayRollover, ANewDayRefreshesEveryAllowanceOnce) {
    DayRollover d = yesterdayPlayed();
    d.gameTime = kToday - 3; // three days away count as one rollover
    EXPECT_EQ(d.apply(kToday), Result::NewDay);
    EXPECT_EQ(d.gameTime, kToday);
    EXPECT_EQ(d.curCZsize, 0);
    EXPECT_EQ(d.chaoCZsize, 0);
    EXPECT_EQ(d.pkSize, 20);
    EXPECT_EQ(d.限制广告, 15);
    EXPECT_EQ(d.第一次自动, 0);
    EXPECT_EQ(d.每日抽奖次数, 5);
    EXPECT_EQ(d.每日赠送, 1);
    EXPECT_EQ(d.总游戏时间, 40);

    DayRollover again = d;
    EXPECT_EQ(again.apply(kToday), Result::SameDay);
    EXPECT_EQ(again.总游戏时间, 40);
}

TEST(DayRollover, EdgesOfTheRule) {
    DayRollover first;
    first.pkSize = 999;
    EXPECT_EQ(first.apply(kToday), Result::FirstDay);
    EXPECT_EQ(first.gameTime, kToday);
    EXPECT_EQ(first.pkSize, 999) << "the very first check resets nothing";

    // A saved day ahead of the clock (set ahead once, then put back) is taken as today: no
    // allowances now, and the next day rolls over as usual instead of waiting for that date.
    for (int64_t ahead : {int64_t{1}, int64_t{2}, int64_t{3650}}) {
        DayRollover back = yesterdayPlayed();
        back.gameTime = static_cast<int>(kToday + ahead);
        EXPECT_EQ(back.apply(kToday), Result::FirstDay) << ahead;
        EXPECT_EQ(back.gameTime, kToday) << ahead;
        EXPECT_EQ(back.pkSize, 0) << ahead << ": no extra rollover";
        EXPECT_EQ(back.apply(kToday), Result::SameDay) << ahead;
        EXPECT_EQ(back.apply(kToday + 1), Result::NewDay) << ahead;
        EXPECT_EQ(back.pkSize, 20) << ahead;
    }

    DayRollover rich = yesterdayPlayed();
    rich.每日抽奖次数 = 100; // draws pile up only to 104
    rich.apply(kToday);
    EXPECT_EQ(rich.每日抽奖次数, 100);

    DayRollover fresh = yesterdayPlayed();
    fresh.isOnePlay = 1;
    fresh.apply(kToday);
    EXPECT_EQ(fresh.总游戏时间, 30) << "no day counted before the first-run set-up";
}

TEST(DayRollover, MultiplierDecaysOverItsDays) {
    DayRollover d = yesterdayPlayed();
    d.倍数天数 = 3;
    d.倍数 = 10;
    const std::pair<int, int> want[] = {{2, 7}, {1, 3}, {0, 0}, {0, 0}};
    for (int day = 0; day < 4; ++day) {
        d.apply(kToday + day);
        EXPECT_EQ(std::make_pair(d.倍数天数, d.倍数), want[day]) << "day " << day;
    }
}

} // namespace
