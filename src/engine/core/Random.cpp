/*
 * Draws numbers from one seeded engine, so results depend on the order of calls.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(gen_);
}

float Random::rangeF(float a, float b) {
    // Equal bounds return without a draw, so the engine doesn't advance.
    if (a == b) return a;
    if (a > b) std::swap(a, b);
    return std::uniform_real_distribution<float>(a, b)(gen_);
}

float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}

} // namespace engine
