// The calendar counts whole days and minutes from 0001-01-01 00:00.
#include "engine/core/Calendar.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks the calendar's day counts, the strictness of its time parser, a clock driven by engine
// time, and the random generator's whole-number draws. Day 0 is 0001-01-01, so a late hour such as
// 23:59:59 on the next day still counts as 1. Parsed times must also survive a trip through
// seconds and back.
TEST(Calendar, DaysAndMinutesFromYearOne) {
    struct Case {
        const char* text;
        int64_t days;
    } cases[] = {
        {"0001-01-01T00:00:00", 0},      {"0001-01-02T23:59:59", 1},      {"1970-01-01T00:00:00", 719162},
        {"2000-03-01T00:00:00", 730179}, {"2026-12-22T10:00:00", 739971},
    };
    for (const auto& c : cases) {
        auto d = DateTime::parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->wholeDays(), c.days) << c.text;
        EXPECT_EQ(DateTime::fromSecondsSinceEpoch(d->secondsSinceEpoch()), *d) << c.text;
    }
    EXPECT_EQ(DateTime::parse("0001-01-01T01:30:00")->wholeMinutes(), 90);
}

TEST(Calendar, RejectsMalformedTimes) {
    for (const char* bad : {"", "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00",
                            "2026-1-01T00:00:00", "abcd-01-01T00:00:00", "2026-01-01T00:00:00Z"})
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
    EXPECT_TRUE(DateTime::parse("2024-02-29T00:00:00"));
}

TEST(Calendar, ASetClockAdvancesWithEngineTimeAndJumps) {
    Calendar cal;
    cal.setFixed(*DateTime::parse("2026-12-22T23:59:30"), 0);
    int64_t day = cal.days();
    // Engine time 0 stands for 23:59:30 here, so 29.9 engine seconds fall just short of midnight
    // and 30.0 lands on it.
    cal.setEngineTime(29.9);
    EXPECT_EQ(cal.days(), day);
    cal.setEngineTime(30.0);
    EXPECT_EQ(cal.days(), day + 1);
    // A jump adds to the midnight just reached: the 23rd plus three days of 86400 seconds gives
    // the 26th at 00:00:00.
    cal.jump(3 * 86400);
    EXPECT_EQ(cal.days(), day + 4);
    EXPECT_EQ(cal.now().toString(), "2026-12-26T00:00:00");
}

TEST(Random, WholeNumbersIncludeBothEnds) {
    Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLow |= v == 1;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000)) << "same seed, same draws";
}
