// Seeded random numbers; whole numbers include both ends.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // A whole number from a to b, both included; order of a and b does not matter.
    int range(int a, int b);
    // A float from a to b.
    float rangeF(float a, float b);
    // A float in [0, 1).
    float value();
    std::mt19937_64& engine() { return gen_; }

private:
    std::mt19937_64 gen_;
};

} // namespace engine
