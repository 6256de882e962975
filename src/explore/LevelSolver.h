// Exhaustive search over the hero's swipes on a level's own rules: the fewest swipes that win from
// every start the level may pick, and how long a player needs for them.
#pragma once

#include "explore/LevelBoard.h"

#include <functional>
#include <vector>

namespace tovrel {

class LevelSolver {
public:
    struct 解 {
        bool 可赢 = false;
        bool 完整 = true;      // false when the search stopped at its state cap
        std::vector<int> 方向; // the winning swipes of the hardest start
        int 最少步数 = 0;
        int 格数 = 0;   // cells slid along that solution
        int 用时秒 = 0; // a player's time for it, whole seconds as the countdown ticks
        int 起点 = 0;   // the start the figures above are for
    };

    // A player's pace: reading the board and swiping, then the slide itself.
    static constexpr double kSecondsPerSwipe = 0.6;
    static constexpr double kCellsPerSecond = 10.0;

    static constexpr size_t kStateCap = 400'000;

    // Which won endings count (the resource race asks for a rating, or for the rival ahead); none: all.
    using 接受 = std::function<bool(const LevelBoard&)>;

    // The worst start's fewest-swipe win within maxSwipes swipes.
    static 解 solve(const LevelFile& file, int maxSwipes, const 接受& accept = {});
    static 解 solveFrom(const LevelFile& file, size_t start, int maxSwipes, const 接受& accept = {},
                        bool 求败 = false);
    // The fewest swipes from the first start that get the hero or the rival caught (可赢: there are some).
    static 解 solveLoss(const LevelFile& file, int maxSwipes) {
        return solveFrom(file, 0, maxSwipes, {}, true);
    }
};

} // namespace tovrel
