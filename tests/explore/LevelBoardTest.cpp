// The grid rules every mover shares, and the hero's contact rules, on small drawn boards.
#include "explore/LevelBoard.h"
#include "DrawnBoard.h"

#include <gtest/gtest.h>

using tovrel::LevelBoard;
using tovrel::格;
using R = LevelBoard::结果;

TEST(LevelBoardGrid, CellCentresFollowTheGridAndEvenSizesShiftByHalfACell) {
    struct Case {
        int w, h;
        float left, right, top, bottom;
    };
    for (auto c : {Case{7, 9, -3, 3, 4, -4}, Case{8, 10, -3.5f, 3.5f, 4.5f, -4.5f}, Case{1, 1, 0, 0, 0, 0}}) {
        tovrel::LevelFile f;
        f.宽 = c.w;
        f.高 = c.h;
        f.cells.assign(static_cast<size_t>(c.w * c.h), 0);
        LevelBoard b(f);
        auto shift = b.中心偏移();
        EXPECT_FLOAT_EQ(b.格中心({0, 0}).x + shift.x, c.left) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.格中心({c.w - 1, 0}).x + shift.x, c.right);
        EXPECT_FLOAT_EQ(b.格中心({0, 0}).y + shift.y, c.top);
        EXPECT_FLOAT_EQ(b.格中心({0, c.h - 1}).y + shift.y, c.bottom);
        EXPECT_EQ(b.最近格(b.格中心({c.w - 1, c.h - 1})), (格{c.w - 1, c.h - 1}));
    }
}

TEST(LevelBoardGrid, BlockerTableByMoverTag) {
    struct Case {
        const char* mover;
        const char* other;
        bool blocks;
    };
    const Case cases[] = {
        {"主角", "障碍", true},  {"主角", "箱子", true},  {"主角", "不稳定的砖块", true},
        {"主角", "主角", false}, {"主角", "终点", false}, {"主角", "传送", false},
        {"猫娘", "主角", true},  {"敌人", "主角", true},  {"移动城堡", "猫娘", true},
        {"敌人", "资源", false}, {"箱子", "障碍", false}, {"", "障碍", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelBoard::是否是碰撞体(c.mover, c.other), c.blocks) << c.mover << c.other;
}

TEST(LevelBoardGrid, BackOffNamesTheCellOnTheSideTheMoverComesFrom) {
    格 b{4, 4};
    EXPECT_EQ(LevelBoard::方向返回(1, {0, 0}, b), (格{5, 4}));
    EXPECT_EQ(LevelBoard::方向返回(2, {0, 0}, b), (格{3, 4}));
    EXPECT_EQ(LevelBoard::方向返回(3, {0, 0}, b), (格{4, 5}));
    EXPECT_EQ(LevelBoard::方向返回(4, {0, 0}, b), (格{4, 3}));
    EXPECT_EQ(LevelBoard::方向返回(7, {1, 2}, b), (格{1, 2}));
}

TEST(LevelBoardGrid, SlideTargetPacksMovablePiecesAgainstTheFirstFixedStop) {
    // The rival at x sliding right: an enemy two cells on and a rock five cells on. The enemy will
    // rest against the rock, so the rival rests one cell behind it.
    auto b = board(8, {"R.E..#..", "H......."});
    EXPECT_EQ(b.获取目标(2, {0, 0}, "猫娘"), (格{3, 0}));
    // Nothing blocking ahead: the last cell inside the grid, never the grid's centre.
    EXPECT_EQ(b.获取目标(4, {0, 0}, "猫娘"), (格{0, 0})); // the hero below it blocks the rival
    EXPECT_EQ(b.获取目标(1, {7, 1}, "主角"), (格{0, 1}));
    EXPECT_EQ(b.获取目标(2, {6, 0}, "主角"), (格{7, 0}));
    // An enemy packing against the grid's edge.
    EXPECT_EQ(b.获取目标(1, {4, 0}, "主角"), (格{2, 0}));
}

TEST(LevelBoardGrid, StrikeIsAttackLessDefence) {
    EXPECT_EQ(LevelBoard::战斗计算({2, 5, 0}, {1, 1, 0}), 2);
    EXPECT_EQ(LevelBoard::战斗计算({1, 5, 0}, {1, 1, 3}), -2);
}

TEST(LevelBoardHero, SlidesToTheLastFreeCellBeforeABlockerOrTheEdge) {
    auto b = board(2, {"H..#.", ".....", "..X.."});
    slide(b, 2);
    EXPECT_EQ(b.主角, (格{2, 0}));
    slide(b, 4);
    EXPECT_EQ(b.主角, (格{2, 1})); // a box stops it too
    slide(b, 2);
    EXPECT_EQ(b.主角, (格{4, 1}));
    EXPECT_FALSE(b.移动);
}

TEST(LevelBoardHero, PaintingCountsEachCellOnceAndWinsWhenAllArePainted) {
    auto b = board(1, {"H.#", "..."});
    EXPECT_EQ(b.完成关卡数, 5); // the rock's cell needs no visit
    EXPECT_EQ(b.当前完成的块数, 1);
    EXPECT_EQ(slide(b, 2), R::无);
    EXPECT_EQ(slide(b, 1), R::无);
    EXPECT_EQ(b.当前完成的块数, 2); // going back over painted ground adds nothing
    EXPECT_EQ(slide(b, 4), R::无);
    EXPECT_EQ(slide(b, 2), R::成功);
    EXPECT_EQ(b.当前完成的块数, 5);
}

TEST(LevelBoardHero, OverlayTilesAreGroundToPaintButRacesRepaintEveryVisit) {
    auto paint = board(1, {"Hgg"});
    EXPECT_EQ(slide(paint, 2), R::成功);
    auto race = board(8, {"H..", "F.."});
    slide(race, 2);
    slide(race, 1);
    EXPECT_EQ(race.当前完成的块数, 5); // every contact repaints and counts
}

TEST(LevelBoardHero, TheGoalWinsOnlyWhenTheHeroComesToRestOnIt) {
    auto over = board(2, {"H.G..", "....."});
    EXPECT_EQ(slide(over, 2), R::无);
    EXPECT_EQ(over.主角, (格{4, 0}));
    auto rest = board(2, {"H.G#."});
    EXPECT_EQ(slide(rest, 2), R::成功);
    // Only the goal types finish there.
    auto paint = board(1, {"H.G#", "...."});
    EXPECT_EQ(slide(paint, 2), R::无);
}

TEST(LevelBoardHero, ComingToRestBesideAnEnemyWithoutAWeaponIsALoss) {
    auto caught = board(3, {"H..E", "...G"});
    EXPECT_EQ(slide(caught, 2), R::失败);
    // Sliding past a range is safe; only resting in it counts (the rock holds the enemy where it is).
    auto past = board(3, {"H...", ".E#.", "...G"});
    EXPECT_EQ(slide(past, 2), R::无);
    EXPECT_EQ(slide(past, 4), R::成功);
}

TEST(LevelBoardHero, WeaponsStrikeOneEnemyEachUntilTheAttackIsSpent) {
    // Two weapons give attack 2: the first strike deals 2 and leaves 1, the second deals 1 and leaves 0,
    // and the third enemy catches the hero.
    auto b = board(4, {"HWW.E", "....#", ".....", "E....", "....E"});
    EXPECT_EQ(slide(b, 2), R::无);
    EXPECT_EQ(b.主角战力.攻击, 1);
    EXPECT_FALSE(b.敌人list[0].活着);
    EXPECT_EQ(slide(b, 4), R::无);
    EXPECT_EQ(b.主角战力.攻击, 0);
    EXPECT_FALSE(b.敌人list[2].活着);
    EXPECT_EQ(slide(b, 1), R::失败);
    EXPECT_TRUE(b.敌人list[1].活着);
}

TEST(LevelBoardHero, EveryEnemyHasItsOwnNumberSoOneDefeatLeavesTheRestOfTheRow) {
    auto b = board(4, {"E.E.E", "..W..", "..H.."});
    EXPECT_EQ(slide(b, 3), R::无); // picks the weapon, rests under the middle enemy and defeats it
    EXPECT_FALSE(b.敌人list[1].活着);
    EXPECT_TRUE(b.敌人list[0].活着);
    EXPECT_TRUE(b.敌人list[2].活着);
}

TEST(LevelBoardHero, LastEnemyDefeatedWinsTheWeaponType) {
    auto b = board(4, {"HW.E"});
    EXPECT_EQ(slide(b, 2), R::成功);
}

TEST(LevelBoardHero, OnlyWeaponsWorkInTheTypeWithoutRules) {
    auto b = board(10, {"HWG.E", "....."});
    EXPECT_EQ(slide(b, 2), R::无);
    EXPECT_EQ(b.主角战力.攻击, 1);
    EXPECT_EQ(b.当前完成的块数, 0);
    EXPECT_TRUE(b.敌人list[0].活着);
}

TEST(LevelBoardHero, PortalsCarryTheHeroOnAndNeverStraightBack) {
    auto b = board(9, {"H.1..", ".....", "..1.G"});
    EXPECT_EQ(slide(b, 2), R::成功); // through the portal to the lower row, on to the goal
    EXPECT_EQ(b.主角, (格{4, 2}));
    // A pair on one row never connects.
    auto same = board(9, {"H1.1.", "....G"});
    slide(same, 2);
    EXPECT_EQ(same.主角, (格{4, 0}));
}

TEST(LevelBoardHero, HeroRestingOnAPortalItArrivedThroughStaysThere) {
    auto b = board(9, {"H1.#", "..1#", "...G"});
    slide(b, 2);
    EXPECT_EQ(b.主角, (格{2, 1})); // came out of the lower portal against the rock
    EXPECT_TRUE(b.传送门list[1].占用);
    slide(b, 1); // leaving frees it
    EXPECT_FALSE(b.传送门list[1].占用);
}

TEST(LevelBoardHero, ABubbleStopsTheHeroOnceAndBurstsAsItPushesOff) {
    auto b = board(5, {"H..B.G"});
    slide(b, 2);
    EXPECT_EQ(b.主角, (格{2, 0}));
    slide(b, 1); // pushing off bursts it
    EXPECT_EQ(b.标签({3, 0}), "");
    EXPECT_EQ(slide(b, 2), R::成功);
}

TEST(LevelBoardHero, FoodEndsTheRaceWhenAllIsCollected) {
    auto b = board(8, {"HF.F", "...."});
    EXPECT_EQ(slide(b, 2), R::成功);
    EXPECT_EQ(b.资源, 2);
    EXPECT_EQ(b.资源数量, 2);
}
