/*
 * Turns the orange cat's growth into a random draw value, the value into a prize number and the
 * number into what is paid, holding no state of its own.
 */
#include "core/LotteryRules.h"

#include <algorithm>

namespace tovrel::LotteryRules {

int 上限(int growUp, int r) {
    return r + growUp / 2 + 5000;
}

int 抽奖值(int growUp, bool 权重增加, engine::Random& rnd) {
    int top = 上限(growUp, rnd.range(0, 499)) - 1;
    // With growth 1000 and r 499 the top is 5998; the raised floor of 7000 is cut down to it, so
    // both ends meet.
    int floor = std::min(权重增加 ? 7000 : 0, top);
    return rnd.range(floor, top);
}

int 奖品(int a) {
    // Lowest value of prizes 2–10; a gap value (3000, 4000 …) stays in the band below.
    static constexpr int kStarts[] = {3001, 4001, 6001, 7001, 8001, 8501, 9001, 9501, 9801};
    // Counts the starts reached: 8200 passes five of them and ends as prize 6.
    int prize = 1;
    for (int start : kStarts)
        if (a >= start) ++prize;
    return prize;
}

int64_t 奖品资源(int prize) {
    switch (prize) {
    case 1:
        return 200;
    case 2:
        return 1000;
    case 3:
        return 5000;
    case 4:
        return 25000;
    case 5:
        return 50000;
    case 10:
        return 100000;
    default:
        return 0;
    }
}

std::array<int, 2> 奖品猫(int prize) {
    switch (prize) {
    case 6:
        return {5, 0};
    case 7:
        return {1, 2};
    case 8:
        return {3, 4};
    case 9:
        return {5, 0};
    default:
        return {0, 0};
    }
}

bool 奖品是猫娘(int prize) {
    return prize >= 7 && prize <= 9;
}

} // namespace tovrel::LotteryRules
