// Looping themes in one cheerful style: each screen gets its own key, tempo, groove, lead voice
// and tune, written out bar by bar from a seed so the same theme comes out every time.
#pragma once

#include "Dsp.h"
#include "Instruments.h"

#include <string>
#include <vector>

namespace synth {

struct Theme {
    std::string name;
    int tonic; // MIDI note of the key, around middle C
    bool minor;
    float bpm;
    std::vector<int> progression; // scale degree (0 = tonic) of each bar, repeated as needed
    Voice lead;
    Voice harmony;
    int harmonyStyle; // 0 pad, 1 arpeggio, 2 off-beat stabs, 3 broken sixteenths
    int bassStyle;    // 0 roots, 1 root–fifth, 2 octave bounce, 3 walking
    int groove;       // 0 light, 1 pop, 2 four on the floor, 3 half time, 4 shaker only
    uint32_t seed;
    float swing = 0; // 0 straight … 0.33 triplet feel
};

// The theme's loop, its end joined to its start, 20–40 seconds long.
Buffer compose(const Theme& theme);

// Every theme the game plays, by its clip name.
const std::vector<Theme>& themes();

} // namespace synth
