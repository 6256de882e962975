// The sums of the collectibles: what a returning cat's award and a parcel pay, the catgirl item
// draw, the meow clip draw and the wait between meows. Kept apart so each is checked in a table.
#pragma once

#include <cstdint>
#include <utility>

namespace tovrel::AwardRules {

// What a cat's award pays: base + trunc(base × stars), × the item's multiplier, × kind + 4 for a
// catgirl of kind 1–5; truncated towards zero and kept inside 32 bits.
int32_t 奖励数(int awardSize, int 星级, int kind, int 拟态, float 随机倍数);
// The catgirl item (index 0–2) and its multiplier for a draw 0–999. The two values between the
// bands (500, 800) join the band below them, so every draw gives an item.
std::pair<int, float> 拟态道具(int a);
// The meow clip (0–10) for a draw 0–999; values between the bands join the band below them.
int 猫叫(int a);
// What a parcel of this size pays at orange-cat level L.
int32_t 时限奖励(int size, float level);
// The wait before the next meow is drawn from [first, second].
std::pair<float, float> 猫叫间隔(float initTime, float timeTOtime, float oldTOtime);

} // namespace tovrel::AwardRules
