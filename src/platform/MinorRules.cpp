/*
 * Decides from the game's clock and the minutes already played whether a minor may play, and words
 * the notice for a refusal. It keeps no record of play time: the caller supplies the count.
 */
#include "platform/MinorRules.h"

namespace tovrel {

bool MinorRules::weekend(const engine::DateTime& now) {
    // 0001-01-01 was a Monday in the proleptic Gregorian calendar.
    int weekday = static_cast<int>(now.wholeDays() % 7); // 0 Monday … 6 Sunday
    return weekday >= 5;
}

int MinorRules::allowance(const engine::DateTime& now) const {
    return weekend(now) ? weekendMinutes : weekdayMinutes;
}

// With 22 and 8 the curfew crosses midnight, so either test is enough: 23 and 3 are night, 8 is
// not. Equal hours mean no curfew. Curfew is checked first and wins over used-up time.
MinorRules::Verdict MinorRules::judge(const engine::DateTime& now, int playedToday) const {
    bool night = curfewFrom > curfewUntil ? now.hour >= curfewFrom || now.hour < curfewUntil
                                          : now.hour >= curfewFrom && now.hour < curfewUntil;
    if (night) return Verdict::Curfew;
    if (playedToday >= allowance(now)) return Verdict::TimeUp;
    return Verdict::Play;
}

std::string MinorRules::title(Verdict v) const {
    return v == Verdict::Curfew ? "健康游戏提示" : "今日游戏时间已用完";
}

std::string MinorRules::description(Verdict v) const {
    auto two = [](int h) { return (h < 10 ? "0" : "") + std::to_string(h) + ":00"; };
    if (v == Verdict::Curfew)
        return "根据健康游戏规定，未成年人每日 " + two(curfewFrom) + " 至次日 " + two(curfewUntil) +
               " 不能进入游戏。游戏已为你保存，请注意休息。";
    return "未成年人每日可玩 " + std::to_string(weekdayMinutes) + " 分钟，周末 " +
           std::to_string(weekendMinutes) + " 分钟。今天的时间已用完，游戏已为你保存，明天再来吧。";
}

} // namespace tovrel
