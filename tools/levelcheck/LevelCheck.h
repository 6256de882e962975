// One level file's verdict: winnable within its limit, and its fewest-swipe win inside the top star
// band, so that every level can be finished with three stars.
#pragma once

#include "explore/LevelFile.h"
#include "explore/LevelSolver.h"

#include <string>
#include <vector>

namespace tovrel {

struct LevelCheck {
    LevelSolver::解 解{};
    std::string 星级带;      // the bands in the unit the type rates
    std::string 问题;        // empty when the level passes
    int 三星上限 = 0;        // most swipes (or seconds) that still give three stars
    bool 猫娘可胜 = false;   // the resource race: the rival can win it (or draw)
    std::vector<int> 猫娘胜; // the fewest swipes that let her
    std::vector<int> 被抓;   // the fewest swipes that get the hero or the rival caught (empty: none)

    static LevelCheck check(const LevelFile& level);
};

} // namespace tovrel
