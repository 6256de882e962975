// The orange cat's sums: the row of its price table, the form's factor, the step one feed buys
// inside a level, and its body's size and feet for the growth and form it has.
#pragma once

namespace tovrel::OrangeCatRules {

// The highest form; past it the top level buys nothing more.
inline constexpr int kLastForm = 3;

// The row of "Config/jumao" for this growth: 0 reads row 1, anything past 5000 the last row.
int 价格行(int growUp);
// Each form multiplies the price of a point by ten.
int 形态倍数(int 拟态);
// Points one feed buys: a tenth of the level's upper bound (at least 1), or the rest of the level once
// that is no more than the tenth.
int 升级步长(int upper, int growUp);
// How much the body has grown, as a fraction over its scene size.
float 体型(int 拟态, int growUp, float bigNum);
// Where the feet sit below the body's origin at this width.
float 脚底(int 拟态, float width);

} // namespace tovrel::OrangeCatRules
