// The evolution window's sums: the price of turning a cat into a catgirl (negative when the player is
// paid), the share one food bit carries, the larger share a draining bit takes back, and what
// releasing a cat into the forest pays.
#pragma once

#include <cstdint>

namespace tovrel::EvolutionRules {

// Price of evolving a cat of this kind code (1–5) into character n (1–5); a catgirl costs 100000 flat.
// Negative when a high cat becomes a lower character: resources are paid out.
int32_t 升阶价格(int kind, int n, int 拟态);
// The part of |cost| one forward food bit settles: trunc(|cost| ÷ (n × 60)); 0 without a character.
int32_t 每份(int32_t cost, int n);
// The part one draining bit returns: trunc(share × 3.4).
int32_t 退回份(int32_t share);
// What releasing a cat of this kind with these stars pays: kind × (stars + 1) × 1000.
int64_t 放逐报酬(int kind, int 星级);

} // namespace tovrel::EvolutionRules
