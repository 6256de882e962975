// A drawn level as a board with its hero placed, and one swipe played on it to its end.
#pragma once

#include "LevelText.h"
#include "explore/LevelBoard.h"

#include <gtest/gtest.h>

inline tovrel::LevelBoard board(int type, const std::vector<std::string>& rows) {
    tovrel::LevelBoard b(levelFrom(type, rows));
    b.放置主角(0);
    return b;
}

// Slides the hero once and returns the first outcome of the slide; nothing is left moving after it.
inline tovrel::LevelBoard::结果 slide(tovrel::LevelBoard& b, int d) {
    using R = tovrel::LevelBoard::结果;
    std::vector<tovrel::LevelBoard::一步> steps;
    b.滑到底(d, &steps);
    EXPECT_FALSE(b.有移动());
    for (const auto& s : steps)
        if (s.结局 != R::无) return s.结局;
    return R::无;
}
