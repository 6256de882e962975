#include "LevelCheck.h"

#include "explore/LevelRules.h"

namespace tovrel {

LevelCheck LevelCheck::check(const LevelFile& level) {
    LevelCheck c;
    LevelBoard board(level);
    if (board.起点.empty()) {
        c.问题 = "no hero start (code 100)";
        return c;
    }
    auto rules = LevelRules::规则(level.type);
    if (!rules) {
        c.问题 = "rules type " + std::to_string(level.type) + " has no goal";
        return c;
    }
    // Each band is the most a player may spend and still earn that many stars.
    auto bands = [&](int limit, const char* unit) {
        c.三星上限 = limit - rules->星级3;
        c.星级带 = "3★ ≤" + std::to_string(limit - rules->星级3) + unit + " 2★ ≤" +
                   std::to_string(limit - rules->星级2) + unit + " 1★ ≤" +
                   std::to_string(limit - rules->星级1) + unit + " limit " + std::to_string(limit) + unit;
    };
    int maxSwipes = 40;
    bool timed = rules->倒计时;
    if (rules->步数 != LevelRules::kNoLimit) {
        maxSwipes = rules->步数;
        if (rules->仅显示星级) {
            c.三星上限 = rules->步数;
            c.星级带 = "stars by the race; limit " + std::to_string(rules->步数) + " swipes";
        } else {
            bands(rules->步数, " swipes");
        }
    } else if (timed) {
        maxSwipes = static_cast<int>(rules->时间 / LevelSolver::kSecondsPerSwipe);
        bands(rules->时间, " s");
    } else {
        c.三星上限 = maxSwipes;
        c.星级带 = "no limit: always 3★";
    }
    LevelSolver::接受 accept;
    if (rules->仅显示星级) {
        // The race rates by the totals: the player must be able to beat the rival by far enough for
        // three stars, and the rival must be able to win it when the player is careless.
        auto rated = [](const LevelBoard& b) {
            const LevelBoard::猫娘* r = b.主猫娘();
            return LevelRules::资源星级(b.资源, r ? r->资源 : 0);
        };
        accept = [rated](const LevelBoard& b) { return rated(b) == 3; };
        if (board.主猫娘()) {
            auto lost = LevelSolver::solve(level, maxSwipes, [](const LevelBoard& b) {
                const LevelBoard::猫娘* r = b.主猫娘();
                return b.资源 <= (r ? r->资源 : 0);
            });
            c.猫娘可胜 = lost.可赢;
            c.猫娘胜 = lost.方向;
        }
    }
    c.解 = LevelSolver::solve(level, maxSwipes, accept);
    if (!board.敌人list.empty()) c.被抓 = LevelSolver::solveLoss(level, maxSwipes).方向;
    if (!c.解.完整)
        c.问题 = "search gave up after " + std::to_string(LevelSolver::kStateCap) + " positions";
    else if (!c.解.可赢)
        c.问题 = "not winnable within " + std::to_string(maxSwipes) + " swipes";
    else if (rules->仅显示星级 && board.主猫娘() && !c.猫娘可胜)
        c.问题 = "the rival can never win the race";
    else if ((timed ? c.解.用时秒 : c.解.最少步数) > c.三星上限)
        c.问题 = "best play misses three stars";
    return c;
}

} // namespace tovrel
