// The local calendar: the real clock, or a clock set at start that advances with engine time.
// Days and minutes count from 0001-01-01 00:00 local time (proleptic Gregorian).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
    // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed or out of range.
    static std::optional<DateTime> parse(std::string_view text);
    std::string toString() const;
    // Seconds since 0001-01-01 00:00:00.
    int64_t secondsSinceEpoch() const;
    static DateTime fromSecondsSinceEpoch(int64_t s);
    int64_t wholeDays() const { return secondsSinceEpoch() / 86400; }
    int64_t wholeMinutes() const { return secondsSinceEpoch() / 60; }
};

class Calendar {
public:
    // Uses the machine's local clock until set.
    void setFixed(DateTime start, double engineTimeNow);
    bool isFixed() const { return fixed_.has_value(); }
    // Moves a set clock (or offsets the real one) by whole seconds: scripts jump days ahead.
    void jump(int64_t seconds) { offset_ += seconds; }
    void setEngineTime(double t) { engineTime_ = t; }

    DateTime now() const;
    int64_t days() const { return now().wholeDays(); }
    int64_t minutes() const { return now().wholeMinutes(); }
    int minuteOfHour() const { return now().minute; }

private:
    std::optional<DateTime> fixed_;
    double fixedAt_ = 0;
    double engineTime_ = 0;
    int64_t offset_ = 0;
};

} // namespace engine
