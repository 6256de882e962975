// Short sound effects, each a small recipe of tones, chimes, noise and meows.
#pragma once

#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace synth {

struct Effect {
    std::string name;
    std::function<Buffer()> make;
};

// Every effect by its clip name.
const std::vector<Effect>& effects();

} // namespace synth
