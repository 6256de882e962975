// Timing our code against a bare version of the same work, for benchmarks that report a ratio:
// the pictures both sides draw are compared first, since a ratio of two different pictures means nothing.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Per iteration, in `unit` (scale: seconds to that unit), and ours ÷ bare.
inline void report(benchmark::State& state, Clock::duration bare, Clock::duration ours, const char* unit,
                   double scale) {
    double n = static_cast<double>(state.iterations());
    double b = std::chrono::duration<double>(bare).count() * scale / n;
    double o = std::chrono::duration<double>(ours).count() * scale / n;
    state.counters[std::string("bare_") + unit] = b;
    state.counters[std::string("ours_") + unit] = o;
    state.counters["ratio"] = o / b;
}

// Runs both sides once each iteration, bare first, and reports as above.
template <class Bare, class Ours>
void timeBoth(benchmark::State& state, Bare&& bare, Ours&& ours, const char* unit = "ms",
              double scale = 1e3) {
    Clock::duration bareTime{}, ourTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare();
        auto t1 = Clock::now();
        ours();
        auto t2 = Clock::now();
        bareTime += t1 - t0;
        ourTime += t2 - t1;
    }
    report(state, bareTime, ourTime, unit, scale);
}

// Pixels whose colour channels differ by more than a shade (edge pixels move by one when angles are
// computed two ways), after drawing ours and then bare into the same 32-bit surface.
template <class Ours, class Bare> size_t differingPixels(SDL_Surface* surface, Ours&& ours, Bare&& bare) {
    auto* px = static_cast<Uint32*>(surface->pixels);
    size_t count = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
    ours();
    std::vector<Uint32> picture(px, px + count);
    bare();
    auto apart = [](Uint32 a, Uint32 b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > 24)
                return true;
        return false;
    };
    size_t differ = 0;
    for (size_t i = 0; i < count; ++i)
        differ += apart(picture[i], px[i]);
    return differ;
}

} // namespace bench
