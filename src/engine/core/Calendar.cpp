/*
 * Converts between date fields and seconds counted from 0001-01-01, and builds the clock on that
 * count. now() picks a base second, from the set start plus elapsed engine time or from the
 * machine's local time, then adds the jump offset and converts back to fields. Once set, the clock
 * moves only through setEngineTime(), jump() or another setFixed().
 */
#include "engine/core/Calendar.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Howard Hinnant's civil-date algorithms, shifted so day 0 is 0001-01-01.
constexpr int64_t kEpochShift = 719162; // days from 0001-01-01 to 1970-01-01

// Counts years from March, so a leap day falls at the end of its year and month lengths follow one
// formula. For 0001-01-01 the year becomes 0 and doy 306, giving 306 - 719468 + 719162 = 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kEpochShift;
}

// Inverse of daysFromCivil: day 0 becomes 306, which gives mp 10, so January 1, and the year moves
// back up from 0 to 1.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z -= kEpochShift;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Checks each character first because from_chars would accept a minus sign or stop early at a
// non-digit.
bool readInt(std::string_view s, size_t pos, size_t len, int& out) {
    if (pos + len > s.size()) return false;
    for (size_t i = pos; i < pos + len; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
    return r.ec == std::errc{};
}

} // namespace

std::optional<DateTime> DateTime::parse(std::string_view t) {
    DateTime d;
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    if (!readInt(t, 0, 4, d.year) || !readInt(t, 5, 2, d.month) || !readInt(t, 8, 2, d.day) ||
        !readInt(t, 11, 2, d.hour) || !readInt(t, 14, 2, d.minute) || !readInt(t, 17, 2, d.second))
        return std::nullopt;
    // The month range must be tested before daysInMonth(), which uses the month as an array index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

std::string DateTime::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

int64_t DateTime::secondsSinceEpoch() const {
    int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSecondsSinceEpoch(int64_t s) {
    // Anything before the first day clamps to 0001-01-01 00:00:00, keeping the divisions below
    // non-negative.
    if (s < 0) s = 0;
    DateTime d;
    civilFromDays(s / 86400, d.year, d.month, d.day);
    int64_t rem = s % 86400;
    d.hour = static_cast<int>(rem / 3600);
    d.minute = static_cast<int>(rem / 60 % 60);
    d.second = static_cast<int>(rem % 60);
    return d;
}

// Sets both engine times, so now() returns the start at once, and drops earlier jumps.
void Calendar::setFixed(DateTime start, double engineTimeNow) {
    fixed_ = start;
    fixedAt_ = engineTimeNow;
    engineTime_ = engineTimeNow;
    offset_ = 0;
}

DateTime Calendar::now() const {
    int64_t base;
    if (fixed_) {
        // Whole seconds only: set at engine time 10.0 and read at 12.9, the clock has advanced 2.
        base = fixed_->secondsSinceEpoch() + static_cast<int64_t>(std::floor(engineTime_ - fixedAt_));
    } else {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        DateTime d{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
        base = d.secondsSinceEpoch();
    }
    return DateTime::fromSecondsSinceEpoch(base + offset_);
}

} // namespace engine
