// When a minor may play, by the game's calendar: our own stand-in for the age-check services'
// rules, so the desktop build and tests follow them at any hour the clock is set to.
#pragma once

#include "engine/core/Calendar.h"

#include <string>

namespace tovrel {

struct MinorRules {
    int curfewFrom = 22;      // hour the night curfew starts
    int curfewUntil = 8;      // hour it ends
    int weekdayMinutes = 90;  // play allowed on a school day
    int weekendMinutes = 180; // on Saturday and Sunday

    enum class Verdict { Play, Curfew, TimeUp };

    // Minutes played today before now, by the service's count.
    Verdict judge(const engine::DateTime& now, int playedToday) const;
    int allowance(const engine::DateTime& now) const;
    static bool weekend(const engine::DateTime& now);
    // The kit's notice for a verdict other than Play.
    std::string title(Verdict v) const;
    std::string description(Verdict v) const;
};

} // namespace tovrel
