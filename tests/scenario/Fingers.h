// Random fingers on the main screen as an input script: taps on every control, holds and double taps
// on the field, swipes, clock jumps and trips to the background, the same script for the same seed.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace scenario {

// Canvas points of the main screen's controls and of the windows' buttons.
inline constexpr std::pair<int, int> kControls[] = {
    {115, 1766}, {285, 1766}, {455, 1766}, {625, 1766}, {795, 1766}, {965, 1766}, // store
    {978, 128},  {978, 258},  {978, 388},  {978, 518},  {978, 648},               // right column
    {106, 474},  {106, 604},  {106, 1052}, {106, 1182},                           // left column
    {336, 191},                                                                   // bonus badge
    {540, 1170}, {540, 1497}, {540, 1410}, {540, 1140}, {900, 120},  {540, 300},  // windows, video
};

inline std::string randomFingers(uint32_t seed, int frames) {
    std::mt19937 r(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
    std::ostringstream s;
    s << "wait 30\n";
    for (int f = 30; f < frames;) {
        int k = pick(0, 99);
        if (k < 50) {
            auto [x, y] = pick(0, 9) < 8 ? kControls[pick(0, static_cast<int>(std::size(kControls)) - 1)]
                                         : std::pair{pick(0, 1079), pick(0, 1919)};
            s << "tap " << x << " " << y << "\n";
            f += 1;
        } else if (k < 70) {
            int n = pick(5, 150);
            s << "hold " << pick(100, 980) << " " << pick(400, 1500) << " " << n << "\n";
            f += n;
        } else if (k < 78) {
            int n = pick(5, 60);
            s << "swipe " << pick(0, 1079) << " " << pick(0, 1919) << " " << pick(0, 1079) << " "
              << pick(0, 1919) << " " << n << "\n";
            f += n;
        } else if (k < 84) {
            int x = pick(100, 980), y = pick(400, 1500);
            s << "hold " << x << " " << y << " 4\nwait 10\nhold " << x << " " << y << " 4\n";
            f += 18;
        } else if (k < 87) {
            s << "clock +" << pick(1, 40) << "h\n";
        } else if (k < 89) {
            s << "pause\nwait 5\nresume\n";
            f += 5;
        } else {
            int n = pick(1, 90);
            s << "wait " << n << "\n";
            f += n;
        }
    }
    return s.str();
}

} // namespace scenario
