// The lottery's sums: the draw value's range for the orange cat's growth, the prize a value falls in,
// and what each prize gives. Kept apart from the panel so the bands are checked without a scene.
#pragma once

#include "engine/core/Random.h"

#include <array>
#include <cstdint>

namespace tovrel::LotteryRules {

inline constexpr int kPrizes = 10;

// The upper end (exclusive) of the draw for growth g and a spread r of 0–499: r + trunc(g ÷ 2) + 5000.
int 上限(int growUp, int r);
// A draw value for growth g: r from 0–499, then a from the floor (7000 when raised, else 0) to the
// upper end − 1. A raised floor above the range draws the range's top value.
int 抽奖值(int growUp, bool 权重增加, engine::Random& rnd);
// The prize (1–10) a draw value falls in; a value on a gap between two bands joins the lower one.
int 奖品(int a);
// The resources a prize pays; 0 for the cat prizes (6–9).
int64_t 奖品资源(int prize);
// The catgirl kinds a prize gives (0 for none) and whether prize 6's plain yellow cat is one.
std::array<int, 2> 奖品猫(int prize);
bool 奖品是猫娘(int prize);

} // namespace tovrel::LotteryRules
