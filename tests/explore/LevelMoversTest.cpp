// The pieces that move with the hero's swipe: the rival catgirl, enemies, castles, and what they do
// to bubbles and portals, on small drawn boards.
#include "DrawnBoard.h"
#include "explore/LevelBoard.h"
#include "explore/LevelRules.h"
#include "explore/LevelSolver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using tovrel::LevelBoard;
using tovrel::格;
using R = LevelBoard::结果;

TEST(LevelMovers, OneSwipeMovesEveryPieceAndTheyPackAgainstTheFirstStop) {
    // The enemy ahead glides to the cell before the rock, the hero follows it and rests beside it:
    // both stand still, so the hero is caught.
    auto chase = board(3, {"H.E..#", "....G."});
    EXPECT_EQ(slide(chase, 2), R::失败);
    EXPECT_EQ(chase.主角, (格{3, 0}));
    EXPECT_EQ(chase.敌人list[0].位置, (格{4, 0}));
    // A castle ahead packs against the edge the same way; it catches nobody.
    auto castle = board(6, {"HC..", "..G."});
    EXPECT_EQ(slide(castle, 2), R::无);
    EXPECT_EQ(castle.城堡list[0].位置, (格{3, 0}));
    EXPECT_EQ(castle.主角, (格{2, 0}));
    EXPECT_EQ(slide(castle, 4), R::成功); // the castle goes down beside the goal
    EXPECT_EQ(castle.城堡list[0].位置, (格{3, 1}));
}

TEST(LevelMovers, TheRivalAndTheHeroStopEachOther) {
    auto b = board(8, {"H..R.", "F...F"});
    slide(b, 2);
    EXPECT_EQ(b.猫娘list[0].位置, (格{4, 0}));
    EXPECT_EQ(b.主角, (格{3, 0})); // stopped by her
    slide(b, 1);
    EXPECT_EQ(b.主角, (格{0, 0}));
    EXPECT_EQ(b.猫娘list[0].位置, (格{1, 0})); // stopped by him
}

TEST(LevelMovers, AnEnemyCatchesTheRivalUnlessSheHoldsAWeapon) {
    struct Case {
        int type;
        std::vector<std::string> rows;
        R outcome;
        bool 死亡;
    };
    const Case cases[] = {
        {3, {"R..E", "H..#", "...G"}, R::失败, true},
        {3, {"RW.E", "H..#", "...G"}, R::无, false}, // the weapon only keeps her safe
        {8, {"R..E", "H..#", "F..."}, R::无, true},  // the race has no loss by capture
    };
    for (const auto& c : cases) {
        auto b = board(c.type, c.rows);
        EXPECT_EQ(slide(b, 2), c.outcome) << c.rows[0];
        EXPECT_EQ(b.猫娘list[0].死亡, c.死亡) << c.rows[0];
        EXPECT_TRUE(b.敌人list[0].活着);
    }
}

TEST(LevelMovers, TheRivalPaintsForTheHerosGoal) {
    // The hero cannot move; her one slide paints the last cell.
    auto b = board(1, {"H#.R"});
    EXPECT_EQ(b.当前完成的块数, 2); // both start cells
    EXPECT_EQ(slide(b, 1), R::成功);
}

TEST(LevelMovers, TheRaceEndsOnBothTotalsAndTheLastRivalIsTheOneRated) {
    auto tie = board(8, {"HF..", "RF.."});
    EXPECT_EQ(slide(tie, 2), R::成功);
    EXPECT_EQ(tie.资源, 1);
    EXPECT_EQ(tie.主猫娘()->资源, 1);
    EXPECT_EQ(tovrel::LevelRules::资源星级(tie.资源, tie.主猫娘()->资源), 0);
    // With two rivals the second is rated, and the fish the first takes still end the race.
    auto two = board(8, {"R.F", "H..", "R.F"});
    EXPECT_EQ(two.主猫娘()->位置, (格{0, 2}));
    EXPECT_EQ(slide(two, 2), R::成功);
    EXPECT_EQ(two.主猫娘()->资源, 1);
}

TEST(LevelMovers, TheCheckerFindsTheRaceWonByFarAndLostOnOneLevel) {
    // Sideways twice takes both fish before she gets one; up then right lets her take one first.
    auto level = levelFrom(8, {"FH..F", ".....", "R...."});
    auto rated = [](int stars) {
        return [stars](const LevelBoard& b) {
            return tovrel::LevelRules::资源星级(b.资源, b.主猫娘()->资源) == stars;
        };
    };
    auto won = tovrel::LevelSolver::solve(level, 10, rated(3));
    ASSERT_TRUE(won.可赢);
    EXPECT_EQ(won.方向.size(), 2u);
    EXPECT_EQ(won.方向[0] + won.方向[1], 3); // one left, one right
    auto lost =
        tovrel::LevelSolver::solve(level, 10, [](const LevelBoard& b) { return b.资源 <= b.主猫娘()->资源; });
    ASSERT_TRUE(lost.可赢);
    EXPECT_EQ(lost.方向.size(), 2u);
}

TEST(LevelMovers, EnemiesGoThroughPortalsAndANewCellIsComputedOnTheOtherSide) {
    auto b = board(9, {"E1...", ".....", "..1..", "H#..."});
    EXPECT_EQ(slide(b, 2), R::无);
    EXPECT_EQ(b.敌人list[0].位置, (格{4, 2}));
    EXPECT_FALSE(b.传送门list[0].占用);
    EXPECT_FALSE(b.传送门list[1].占用);
}

TEST(LevelMovers, APortalWhosePartnerIsTakenOrJustUsedSendsNobody) {
    // The enemy comes out of the lower portal against the rock and stays on it.
    auto b = board(9, {"E1...", "H....", "..1#.", "....."});
    slide(b, 2);
    EXPECT_EQ(b.敌人list[0].位置, (格{2, 2}));
    EXPECT_TRUE(b.传送门list[1].占用);
    // The hero's turn through the upper portal: its partner holds the enemy, so the hero slides on.
    auto h = board(9, {"H1...", "....E", "..1#.", "....E"});
    h.敌人list[0].位置 = {2, 2};
    slide(h, 2);
    EXPECT_EQ(h.主角.y, 0);
}

TEST(LevelMovers, AnEnemyBurstsTheBubbleThatStopsItsGlide) {
    auto b = board(5, {"E..B.", "#....", "H...."});
    slide(b, 2);
    EXPECT_EQ(b.敌人list[0].位置, (格{2, 0}));
    EXPECT_EQ(b.标签({3, 0}), "");
    slide(b, 2);
    EXPECT_EQ(b.敌人list[0].位置, (格{4, 0}));
}

TEST(LevelMovers, ADefeatedEnemyNeitherBlocksNorCatches) {
    auto b = board(4, {"HWE..E", "......"});
    EXPECT_EQ(slide(b, 2), R::无);
    EXPECT_EQ(b.主角, (格{3, 0}));
    EXPECT_FALSE(b.敌人list[0].活着);
    EXPECT_EQ(slide(b, 2), R::失败); // on through the fallen one, beside the other without a weapon
    EXPECT_EQ(b.主角, (格{4, 0}));
}

TEST(LevelMovers, AHeartTakesOneCaptureAndKnocksTheEnemyOut) {
    auto b = board(3, {"HLE#", "....", "...E"});
    EXPECT_EQ(slide(b, 2), R::无); // picks the heart and rests beside the first enemy
    EXPECT_FALSE(b.敌人list[0].活着);
    EXPECT_EQ(b.主角战力.血量, 0);
    EXPECT_EQ(slide(b, 4), R::无);
    EXPECT_EQ(slide(b, 2), R::失败); // no heart left for the second
}

TEST(LevelMovers, OnEveryShippedLevelNoSwipeLeavesTwoPiecesInOneCellOrAPieceInAWall) {
    namespace fs = std::filesystem;
    std::mt19937 rng(7);
    int levels = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TOVREL_ASSET_DIR) / "lowgame/level")) {
        if (e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        auto file = tovrel::LevelFile::parse(text.str());
        ASSERT_TRUE(file) << e.path();
        ++levels;
        LevelBoard b(*file);
        b.放置主角(0);
        for (int swipe = 0; swipe < 60; ++swipe) {
            b.滑到底(1 + static_cast<int>(rng() % 4));
            std::vector<格> taken{b.主角};
            for (const auto& r : b.猫娘list)
                taken.push_back(r.位置);
            for (const auto& en : b.敌人list)
                if (en.活着) taken.push_back(en.位置);
            for (const auto& c : b.城堡list)
                taken.push_back(c.位置);
            for (size_t i = 0; i < taken.size(); ++i) {
                ASSERT_TRUE(b.inside(taken[i])) << e.path();
                int code = b.code(taken[i]);
                bool wall = (code >= 6 && code <= 35) || code == 109 ||
                            (code == 103 && b.砖块在[static_cast<size_t>(b.index(taken[i]))]);
                ASSERT_FALSE(wall) << e.path() << " piece " << i << " after swipe " << swipe;
                for (size_t j = i + 1; j < taken.size(); ++j)
                    ASSERT_FALSE(taken[i] == taken[j]) << e.path() << " pieces " << i << ", " << j;
            }
        }
    }
    EXPECT_GT(levels, 0);
}
