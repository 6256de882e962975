// The checker's search: fewest swipes, every start the level may pick, and lost positions left out.
#include "explore/LevelSolver.h"
#include "LevelText.h"

#include <gtest/gtest.h>

using tovrel::LevelSolver;

TEST(LevelSolver, FindsTheFewestSwipesAndTheirDirections) {
    // Right stops against the rock, down then rests on the goal: two swipes, never one.
    auto r = LevelSolver::solve(levelFrom(2, {"H.#.", "....", ".G..", ".#.."}), 25);
    ASSERT_TRUE(r.可赢);
    EXPECT_EQ(r.最少步数, 2);
    EXPECT_EQ(r.方向, (std::vector<int>{2, 4}));
}

TEST(LevelSolver, TakesTheHardestOfSeveralStarts) {
    auto r = LevelSolver::solve(levelFrom(2, {"H.G#", "....", "H..."}), 25);
    ASSERT_TRUE(r.可赢);
    EXPECT_EQ(r.起点, 1);
    EXPECT_GE(r.最少步数, 2);
}

TEST(LevelSolver, AWinOnlyThroughALossIsNoWin) {
    // Every way to the goal rests beside the enemy first.
    auto r = LevelSolver::solve(levelFrom(3, {"H.E", "#.#", "#G#"}), 20);
    EXPECT_FALSE(r.可赢);
}

TEST(LevelSolver, RespectsTheSwipeLimit) {
    auto level = levelFrom(2, {"H.#.", "....", ".G..", ".#.."});
    EXPECT_FALSE(LevelSolver::solve(level, 1).可赢);
}
