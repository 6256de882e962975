// The synthesiser's band: pitched instruments that play one note into a buffer, and drums.
#pragma once

#include "Dsp.h"

namespace synth {

enum class Voice {
    Marimba,  // warm wooden mallet
    Pluck,    // plucked string (Karplus–Strong)
    Bell,     // glockenspiel
    MusicBox, // small tines
    Flute,    // breathy sine with vibrato
    Chip,     // soft square lead
    Brass,    // filtered saw that opens with the note
    Pad,      // slow, detuned chords
    Bass,     // round plucked bass
    Organ,    // gentle drawbar organ
};

// Plays `note` (MIDI number, fractions allowed) at `at` seconds for `length` seconds.
void play(Buffer& out, Voice voice, float at, float note, float length, float velocity, uint32_t seed = 1);

enum class Drum { Kick, Snare, Hat, OpenHat, Clap, Shaker, Tom };
void hit(Buffer& out, Drum drum, float at, float velocity, uint32_t seed = 7);

} // namespace synth
