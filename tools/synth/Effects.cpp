/*
 * Renders the named sound effects from code, without any recorded samples. Each recipe starts with
 * a buffer, lays tones, noise sweeps and instrument notes into it at offsets in seconds, and hands
 * it to finish, which adds the room, trims the tail and sets the loudness. Because of that last
 * step, gains inside a recipe only matter relative to each other. Noise seeds are fixed numbers,
 * so a recipe gives the same clip each time. The table at the end pairs names with callables, and
 * nothing is rendered until one of them is called.
 */
#include "Effects.h"

#include "Instruments.h"

#include <algorithm>

namespace synth {
namespace {

enum class Wave { Sine, Tri, Square, Saw };

// Square and saw come out at half scale, so the same gain gives them half the amplitude of a sine
// or triangle.
float wave(Osc& o, Wave w, float hz) {
    switch (w) {
    case Wave::Sine:
        return o.sine(hz);
    case Wave::Tri:
        return o.tri(hz);
    case Wave::Square:
        return 0.5f * o.square(hz);
    case Wave::Saw:
        return 0.5f * o.saw(hz);
    }
    return 0;
}

// A tone gliding from f0 to f1 over its length, with a quick attack and a fall.
void glide(Buffer& b, float at, float f0, float f1, float dur, Wave w, float gain, float decay = 0) {
    // The oscillator and filter are local, so each glide starts from phase 0 with an empty filter
    // history.
    Osc o;
    Biquad tame;
    tame.lowpass(5000);
    int start = samples(at), n = samples(dur);
    // Zero or less means the default decay, a third of the length.
    if (decay <= 0) decay = dur / 3;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate, u = t / dur;
        // The glide is exponential, so it covers equal musical intervals in equal times: from 220
        // to 880 Hz it passes 440 halfway. Both frequencies must be above zero.
        float hz = f0 * std::pow(f1 / f0, u);
        // The second factor ramps the last 10 ms down to zero, so a slow decay cannot end in a
        // click.
        float env = pluckEnv(t, 0.004f, decay) * std::min(1.0f, (dur - t) / 0.01f);
        b.add(start + i, gain * env * tame.run(wave(o, w, hz)));
    }
}

// Filtered noise whose centre sweeps from f0 to f1, swelling and fading (a whoosh).
void whoosh(Buffer& b, float at, float dur, float f0, float f1, float q, float gain, uint32_t seed) {
    Noise noise(seed);
    Biquad band;
    int start = samples(at), n = samples(dur);
    for (int i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / n;
        // Retuning every 16 samples, about 0.7 ms, saves the trigonometry on the others. The
        // filter keeps its history, so the sweep stays continuous.
        if (i % 16 == 0) band.bandpass(f0 * std::pow(f1 / f0, u), q);
        // The power moves the top of the swell forward, to about 31 % of the length instead of the
        // middle.
        float env = std::sin(kPi * std::pow(u, 0.6f));
        b.add(start + i, gain * env * band.run(noise.next()));
    }
}

// Notes one after another, `gap` seconds apart.
void run(Buffer& b, Voice v, float at, std::initializer_list<float> notes, float gap, float len, float vel) {
    // Only `gap` moves the start time; a `len` longer than the gap makes neighbouring notes
    // overlap.
    float t = at;
    for (float n : notes)
        play(b, v, t, n, len, vel), t += gap;
}

void chord(Buffer& b, Voice v, float at, std::initializer_list<float> notes, float len, float vel) {
    for (float n : notes)
        play(b, v, at, n, len, vel);
}

// A soft wooden click.
void click(Buffer& b, float at, float hz, float gain, uint32_t seed) {
    // Two layers make the click: a tone that drops to 70 % of its pitch and dies within
    // milliseconds, and a 12 ms burst of noise for the contact.
    glide(b, at, hz, hz * 0.7f, 0.05f, Wave::Sine, gain, 0.012f);
    whoosh(b, at, 0.012f, 3000, 2500, 2, gain * 0.6f, seed);
}

Buffer finish(Buffer b, float peak = 0.7f, float wet = 0.08f) {
    if (wet > 0) {
        // The reverb writes only inside the buffer, so 0.3 s of silence is appended first to hold
        // its tail.
        b.s.resize(b.s.size() + samples(0.3f), 0.0f);
        reverb(b, wet, 0.6f, 0.4f);
    }
    // Effects stay short: the tail goes once it is 30 dB down, with a fade so it does not click.
    float floor = b.peak() * 0.03f;
    // The threshold is 3 % of the peak after reverb. In a silent buffer it is 0, no sample is
    // below it, and nothing is trimmed.
    size_t end = b.s.size();
    while (end > 0 && std::abs(b.s[end - 1]) < floor)
        --end;
    // Up to 30 ms after the last loud sample is kept as material for the fade; the min stops the
    // buffer from growing.
    b.s.resize(std::min(b.s.size(), end + samples(0.03f)));
    // Normalising follows the reverb, which changes the peak. The fades come last and can only
    // lower samples, so the result never exceeds `peak`.
    b.normalize(peak);
    b.fadeEdges(0.001f, 0.06f);
    return b;
}

// --- meows --------------------------------------------------------------------------------

struct Meow {
    float f0;     // Hz at the start
    float dur;    // seconds
    float rise;   // pitch at the top, as a multiple of f0
    float fall;   // pitch at the end, as a multiple of f0
    float peakAt; // where the top is, 0–1
    float open;   // how wide the "a" opens, 0–1
    float breath; // noise in the voice
    float trill;  // a rolled "mrr" at the start, 0–1
    // Seeds the breath noise only; pitch and vowel do not depend on it.
    uint32_t seed;
};

// A voice through three moving formants: "m" → "i" → "a" → "ou".
Buffer meow(const Meow& m) {
    // A buzzing source at the gliding pitch feeds three parallel bandpasses, whose centres move to
    // form the vowels; the envelope is applied last.
    Buffer b(m.dur);
    Osc voice, pulse, vib;
    Noise noise(m.seed);
    Biquad f1, f2, f3;
    OnePole nasal;
    int n = static_cast<int>(b.s.size());
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate, u = static_cast<float>(i) / n;
        // A quarter sine climbs to `rise` at peakAt, then a curve leads to `fall`; peakAt must lie
        // strictly between 0 and 1. The first cat starts at 620 Hz, tops out at 775 and ends near
        // 527.
        float pitch = u < m.peakAt
                          ? 1.0f + (m.rise - 1.0f) * std::sin(u / m.peakAt * kPi / 2)
                          : m.rise + (m.fall - m.rise) * std::pow((u - m.peakAt) / (1 - m.peakAt), 1.4f);
        // The vibrato is 1.2 % deep and quickens from 5.5 to 7.5 Hz over the meow.
        float hz = m.f0 * pitch * (1.0f + 0.012f * vib.sine(5.5f + 2 * u));
        if (i % 32 == 0) {
            // Formant paths, piecewise through the vowel's middle at 45 %.
            float a = std::min(1.0f, u / 0.45f), c = std::max(0.0f, (u - 0.45f) / 0.55f);
            // The two halves meet at 45 %, so the formant does not jump; changing a constant in
            // one half means changing the other. With open = 0.7 it goes from 320 to 1006 and back
            // to 456 Hz.
            float F1 =
                u < 0.45f ? 320 + (420 + 380 * m.open) * a : (740 + 380 * m.open) - (340 + 300 * m.open) * c;
            // This one falls all the way, again joined at 45 %: 2300, 1390, then 740 Hz for open =
            // 0.7.
            float F2 = u < 0.45f ? 2300 - (700 + 300 * m.open) * a : (1600 - 300 * m.open) - 650 * c;
            f1.bandpass(F1, 4);
            f2.bandpass(F2, 6);
            f3.bandpass(3300, 5);
        }
        // Both oscillators get the same hz from the same starting phase, so they stay in step and
        // sound as one voice.
        float src = 0.7f * voice.saw(hz) + 0.3f * pulse.square(hz, 0.3f) + m.breath * noise.next();
        float y = 1.0f * f1.run(src) + 0.6f * f2.run(src) + 0.2f * f3.run(src);
        // The lips start closed: a muffled hum opening into the vowel.
        float open = std::min(1.0f, u / 0.15f);
        y = open * y + (1 - open) * nasal.run(src, 600) * 0.5f;
        // The volume rises as a square over the first 10 %, holds, and falls over the last 35 %.
        float env = (u < 0.1f ? std::pow(u / 0.1f, 2.0f) : 1.0f) *
                    (u > 0.65f ? std::pow((1 - u) / 0.35f, 1.5f) : 1.0f);
        // The roll is a 28 Hz tremolo, about five pulses in 0.18 s. The factor swings between 1
        // and 1 - trill, so 0.9 dips to a tenth.
        if (m.trill > 0 && t < 0.18f) env *= 1.0f - m.trill * 0.5f * (1 + std::sin(kTau * 28 * t));
        b.s[i] = y * env;
    }
    return finish(b, 0.65f, 0.05f);
}

// Eleven cats: kittens, grown-ups, a question, a sleepy one, a chirp, a trill…
const Meow kMeows[11] = {
    {620, 0.55f, 1.25f, 0.85f, 0.35f, 0.7f, 0.03f, 0.0f, 11}, // an everyday meow
    {880, 0.32f, 1.15f, 0.95f, 0.30f, 0.4f, 0.02f, 0.0f, 12}, // a kitten's mew
    {480, 0.80f, 1.30f, 0.75f, 0.40f, 1.0f, 0.04f, 0.0f, 13}, // a big cat's meeoow
    {700, 0.45f, 1.05f, 1.35f, 0.20f, 0.5f, 0.02f, 0.0f, 14}, // a questioning mew?
    {560, 0.95f, 1.15f, 0.70f, 0.55f, 0.8f, 0.06f, 0.0f, 15}, // sleepy, drawn out
    {950, 0.22f, 1.30f, 1.10f, 0.50f, 0.3f, 0.02f, 0.0f, 16}, // a chirp
    {520, 0.60f, 1.20f, 0.90f, 0.45f, 0.6f, 0.03f, 0.9f, 17}, // a trill into a meow
    {760, 0.50f, 1.40f, 0.80f, 0.25f, 0.9f, 0.03f, 0.0f, 18}, // bright and bold
    {420, 0.65f, 1.10f, 0.85f, 0.30f, 0.5f, 0.08f, 0.3f, 19}, // a low purring mrrow
    {820, 0.40f, 1.20f, 1.20f, 0.60f, 0.6f, 0.02f, 0.0f, 20}, // a happy greeting
    {660, 0.70f, 1.35f, 0.65f, 0.50f, 1.0f, 0.04f, 0.0f, 21}, // a plaintive feed-me
};

// --- the recipes --------------------------------------------------------------------------

Buffer clickSoft() {
    Buffer b;
    click(b, 0, 1800, 0.8f, 1);
    // A wet of 0 skips both the added silence and the reverb, keeping the click dry.
    return finish(b, 0.55f, 0);
}

Buffer clickPop() {
    Buffer b;
    glide(b, 0, 900, 1500, 0.06f, Wave::Sine, 0.9f, 0.02f);
    click(b, 0, 2400, 0.3f, 2);
    return finish(b, 0.6f, 0.04f);
}

Buffer countdownTick() {
    Buffer b;
    click(b, 0, 1400, 0.9f, 3);
    // Equal start and end frequencies make a steady tone, which gives the tick a pitch.
    glide(b, 0, 1400, 1400, 0.08f, Wave::Tri, 0.3f, 0.02f);
    return finish(b, 0.6f, 0);
}

Buffer launch() {
    Buffer b;
    whoosh(b, 0, 0.3f, 500, 3000, 1.5f, 0.7f, 4);
    // The tone begins 20 ms into the whoosh and ends before it, so the noise wraps around it.
    glide(b, 0.02f, 300, 900, 0.22f, Wave::Tri, 0.5f, 0.12f);
    return finish(b, 0.65f);
}

Buffer invalid() {
    Buffer b;
    glide(b, 0, 330, 300, 0.12f, Wave::Square, 0.5f, 0.1f);
    // The second buzz starts 20 ms after the first has ended and lies lower, which makes two
    // separate falling notes.
    glide(b, 0.14f, 262, 233, 0.18f, Wave::Square, 0.5f, 0.12f);
    return finish(b, 0.5f, 0.05f);
}

Buffer coin(float note, uint32_t seed) {
    Buffer b;
    play(b, Voice::Bell, 0, note, 0.08f, 0.7f);
    // The second note is five semitones up, a fourth: 83 leads to 88. The noise starts together
    // with it.
    play(b, Voice::Bell, 0.08f, note + 5, 0.3f, 0.9f);
    whoosh(b, 0.08f, 0.15f, 6000, 8000, 3, 0.15f, seed);
    return finish(b, 0.65f);
}

Buffer merge(std::initializer_list<float> notes, float gap, Voice v, float popHz) {
    Buffer b;
    // The pop more than doubles its pitch in 70 ms, and the notes enter at 50 ms, while it is
    // still sounding.
    glide(b, 0, popHz, popHz * 2.2f, 0.07f, Wave::Sine, 0.8f, 0.03f);
    run(b, v, 0.05f, notes, gap, 0.2f, 0.7f);
    return finish(b, 0.65f, 0.12f);
}

Buffer sparkleUp(std::initializer_list<float> notes, float gap, float bright) {
    Buffer b;
    run(b, Voice::Bell, 0, notes, gap, 0.2f, 0.7f);
    // The shimmer lasts as long as the notes: four of them 0.07 s apart give 0.28 + 0.2 = 0.48 s.
    whoosh(b, 0, gap * notes.size() + 0.2f, 4000, 9000, 4, bright, 5);
    return finish(b, 0.65f, 0.15f);
}

Buffer chimeLoop() {
    Buffer b;
    run(b, Voice::MusicBox, 0, {76, 79, 83, 88}, 0.18f, 0.3f, 0.7f);
    return finish(b, 0.6f, 0.15f);
}

Buffer enterSwell() {
    Buffer b;
    whoosh(b, 0, 0.5f, 300, 2500, 1.2f, 0.5f, 6);
    chord(b, Voice::Pad, 0.1f, {64, 68, 71, 76}, 0.45f, 0.9f);
    // The bell enters as the whoosh is dying away, so the swell seems to arrive at it.
    play(b, Voice::Bell, 0.45f, 88, 0.3f, 0.6f);
    return finish(b, 0.65f, 0.2f);
}

Buffer doneChord() {
    Buffer b;
    run(b, Voice::Bell, 0, {72, 76, 79}, 0.07f, 0.3f, 0.6f);
    chord(b, Voice::MusicBox, 0.22f, {72, 76, 79, 84}, 0.5f, 0.8f);
    return finish(b, 0.65f, 0.2f);
}

Buffer boing() {
    Buffer b;
    Osc o, wob;
    int n = samples(0.28f);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch springs from 300 towards 540 Hz with a 50 ms time constant, reaching about 452
        // after 50 ms. An 18 Hz wobble of 8 % rides on top.
        float hz = 300 * (1 + 0.8f * (1 - std::exp(-t / 0.05f))) * (1 + 0.08f * wob.sine(18));
        b.add(i, o.sine(hz) * pluckEnv(t, 0.003f, 0.1f));
    }
    return finish(b, 0.6f, 0.05f);
}

Buffer bonk() {
    Buffer b;
    glide(b, 0, 190, 90, 0.16f, Wave::Sine, 0.9f, 0.06f);
    whoosh(b, 0, 0.02f, 1200, 800, 1, 0.4f, 7);
    return finish(b, 0.6f, 0.03f);
}

Buffer fanfare() {
    Buffer b;
    run(b, Voice::Brass, 0, {67, 72, 76}, 0.13f, 0.11f, 0.8f);
    play(b, Voice::Brass, 0.39f, 79, 0.25f, 0.85f);
    play(b, Voice::Brass, 0.66f, 76, 0.1f, 0.7f);
    // The final chord and the snare share the 0.78 s start and must move together; the bells
    // follow 20 ms later.
    chord(b, Voice::Brass, 0.78f, {72, 76, 79, 84}, 0.7f, 0.75f);
    hit(b, Drum::Snare, 0.78f, 0.4f);
    run(b, Voice::Bell, 0.8f, {84, 88, 91}, 0.08f, 0.4f, 0.35f);
    return finish(b, 0.7f, 0.18f);
}

Buffer smallFanfare() {
    Buffer b;
    run(b, Voice::Brass, 0, {72, 76}, 0.12f, 0.1f, 0.8f);
    // The chord falls on the third step of the 0.12 s pulse set by the two notes before it.
    chord(b, Voice::Brass, 0.24f, {72, 76, 79}, 0.5f, 0.8f);
    play(b, Voice::Bell, 0.26f, 91, 0.4f, 0.4f);
    return finish(b, 0.68f, 0.16f);
}

Buffer pauseTwoNotes() {
    Buffer b;
    run(b, Voice::Marimba, 0, {79, 72}, 0.11f, 0.2f, 0.8f);
    return finish(b, 0.6f, 0.08f);
}

Buffer nomNom() {
    Buffer b;
    for (int i = 0; i < 3; ++i) {
        float t = i * 0.15f;
        // Each bite has its own seed, so the noise differs, and its tone starts 40 Hz lower than
        // the last: 520, 480, 440.
        whoosh(b, t, 0.06f, 900, 600, 1.5f, 0.6f, 8 + i);
        glide(b, t, 520 - 40 * i, 380 - 40 * i, 0.07f, Wave::Tri, 0.35f, 0.03f);
    }
    return finish(b, 0.6f, 0.04f);
}

Buffer levelUp() {
    Buffer b;
    run(b, Voice::Chip, 0, {72, 76, 79, 84, 88}, 0.07f, 0.06f, 0.8f);
    chord(b, Voice::Bell, 0.36f, {84, 88, 91}, 0.6f, 0.6f);
    return finish(b, 0.65f, 0.18f);
}

Buffer upgrade() {
    Buffer b;
    // A decay of 0.3 s, close to the full length, keeps the tone strong until the chord takes over
    // at 0.3 s.
    glide(b, 0, 400, 1600, 0.35f, Wave::Tri, 0.5f, 0.3f);
    whoosh(b, 0, 0.35f, 800, 5000, 2, 0.25f, 9);
    chord(b, Voice::Bell, 0.3f, {84, 91}, 0.4f, 0.6f);
    return finish(b, 0.65f, 0.15f);
}

Buffer marchOut() {
    Buffer b;
    run(b, Voice::Brass, 0, {67, 67, 72}, 0.12f, 0.08f, 0.75f);
    play(b, Voice::Brass, 0.36f, 76, 0.3f, 0.8f);
    // The snare doubles the notes at 0, 0.12 and 0.36 s; the one at 0.24 s goes without.
    hit(b, Drum::Snare, 0, 0.3f);
    hit(b, Drum::Snare, 0.12f, 0.25f);
    hit(b, Drum::Snare, 0.36f, 0.35f);
    return finish(b, 0.65f, 0.12f);
}

Buffer magic() {
    Buffer b;
    run(b, Voice::MusicBox, 0, {84, 88, 91, 96}, 0.05f, 0.1f, 0.5f);
    whoosh(b, 0, 0.35f, 5000, 9000, 5, 0.3f, 10);
    return finish(b, 0.6f, 0.2f);
}

Buffer bellRing(float note) {
    Buffer b;
    play(b, Voice::Bell, 0, note, 0.5f, 0.9f);
    // By midiHz, 0.12 of a semitone above 880 Hz is about 6 Hz, heard as a slow beating.
    play(b, Voice::Bell, 0.004f, note + 0.12f, 0.5f, 0.4f); // a slightly detuned twin for a shimmer
    return finish(b, 0.6f, 0.15f);
}

Buffer failure() {
    Buffer b;
    // A gentle "wah-wah-wah-waah": falling, with a little wobble on the last.
    const float notes[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        float len = i == 3 ? 0.55f : 0.18f;
        Osc o, lfo;
        Biquad mute;
        // The extra 0.05 s equals the release time passed to adsr, so the envelope reaches zero as
        // the loop ends.
        int start = samples(i * 0.22f), n = samples(len + 0.05f);
        for (int k = 0; k < n; ++k) {
            float t = static_cast<float>(k) / kRate;
            float env = adsr(t, len, 0.02f, 0.05f, 0.8f, 0.05f);
            // The cutoff follows the envelope between 300 and 1500 Hz, and this opening and
            // closing makes the "wah". On the last note it also swings three times a second.
            mute.lowpass(300 + 1200 * env * (i == 3 ? 0.6f + 0.4f * std::sin(kTau * 3 * t) : 1.0f), 2);
            float hz = midiHz(notes[i] - 12) * (i == 3 ? 1 + 0.01f * lfo.sine(5) : 1.0f);
            b.add(start + k, env * mute.run(o.saw(hz)));
        }
    }
    return finish(b, 0.6f, 0.12f);
}

Buffer jingle(int shakes, float gap, float bellNote, uint32_t seed) {
    Buffer b;
    for (int i = 0; i < shakes; ++i) {
        // A new seed and new filters for each shake keep the shakes from being copies of one
        // another.
        Noise n(seed + i);
        Biquad ring1, ring2;
        // A Q of 30 makes the filters ring on after the 10 ms noise burst, and that ringing is the
        // metallic sound. So narrow a band passes little energy, hence the factor 6 below.
        ring1.bandpass(6200 + 300 * (i % 3), 30);
        ring2.bandpass(8100 - 200 * (i % 2), 30);
        int start = samples(i * gap), len = samples(0.18f);
        for (int k = 0; k < len; ++k) {
            float t = static_cast<float>(k) / kRate;
            float x = n.next() * pluckEnv(t, 0.001f, 0.01f);
            b.add(start + k, 6 * (ring1.run(x) + ring2.run(x)));
        }
    }
    // A bellNote of 0 means no closing bell; otherwise it falls where the next shake would have
    // been.
    if (bellNote > 0) play(b, Voice::Bell, shakes * gap, bellNote, 0.4f, 0.5f);
    return finish(b, 0.6f, 0.12f);
}

Buffer swoosh(float dur, float f0, float f1, uint32_t seed) {
    Buffer b;
    whoosh(b, 0, dur, f0, f1, 1.4f, 0.8f, seed);
    return finish(b, 0.6f, 0.06f);
}

Buffer rising(float seconds) {
    Buffer b;
    // The decay is passed explicitly because the default would fade the tone too early. At twice
    // the length the level is still about 61 % near the end. The second tone runs a fifth above
    // the first throughout.
    glide(b, 0, 220, 880, seconds, Wave::Tri, 0.6f, seconds * 2);
    glide(b, 0, 330, 1320, seconds, Wave::Sine, 0.3f, seconds * 2);
    return finish(b, 0.6f, 0.15f);
}

Buffer risingSteps() {
    Buffer b;
    run(b, Voice::Marimba, 0, {60, 62, 64, 65, 67, 69, 71, 72}, 0.1f, 0.12f, 0.75f);
    // The eight scale notes start 0.1 s apart, so the bell at 0.8 s lands on the next step.
    play(b, Voice::Bell, 0.8f, 84, 0.4f, 0.6f);
    return finish(b, 0.65f, 0.15f);
}

Buffer startJingle() {
    Buffer b;
    run(b, Voice::Marimba, 0, {72, 76, 79}, 0.09f, 0.1f, 0.8f);
    chord(b, Voice::Bell, 0.27f, {84, 88, 91}, 0.45f, 0.6f);
    whoosh(b, 0.25f, 0.3f, 4000, 8000, 4, 0.2f, 11);
    return finish(b, 0.68f, 0.16f);
}

Buffer stars(int count) {
    Buffer b;
    // One note per star; `count` must not exceed these three entries.
    static constexpr float kNotes[3] = {79, 84, 88};
    for (int i = 0; i < count; ++i) {
        play(b, Voice::Bell, i * 0.28f, kNotes[i], 0.4f, 0.8f);
        whoosh(b, i * 0.28f, 0.2f, 6000, 9000, 5, 0.2f, 12 + i);
    }
    // The closing chord is for a full score only, at 3 × 0.28 = 0.84 s, the place of a fourth
    // star.
    if (count == 3) chord(b, Voice::MusicBox, 0.84f, {84, 88, 91, 96}, 0.5f, 0.5f);
    return finish(b, 0.66f, 0.18f);
}

Buffer teleport() {
    Buffer b;
    Osc o, lfo;
    int n = samples(0.6f);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate, u = t / 0.6f;
        // The pitch climbs from 300 to 1800 Hz, with a 14 Hz wobble of 6 %.
        float hz = 300 * std::pow(6.0f, u) * (1 + 0.06f * lfo.sine(14));
        b.add(i, 0.5f * o.tri(hz) * std::sin(kPi * u));
    }
    whoosh(b, 0, 0.6f, 600, 6000, 2, 0.3f, 13);
    return finish(b, 0.6f, 0.2f);
}

Buffer success() {
    Buffer b;
    run(b, Voice::Marimba, 0, {67, 72, 76, 79}, 0.08f, 0.1f, 0.8f);
    // The chord lands on the step after the four notes, 4 × 0.08 = 0.32 s.
    chord(b, Voice::Brass, 0.32f, {72, 76, 79}, 0.45f, 0.6f);
    play(b, Voice::Bell, 0.34f, 84, 0.5f, 0.5f);
    return finish(b, 0.68f, 0.16f);
}

Buffer attack() {
    Buffer b;
    whoosh(b, 0, 0.16f, 1500, 5000, 1.2f, 0.7f, 14);
    // The blow and the snare start together at 0.13 s, just before the whoosh ends, so swing and
    // impact join.
    glide(b, 0.13f, 220, 110, 0.14f, Wave::Square, 0.5f, 0.05f);
    hit(b, Drum::Snare, 0.13f, 0.5f);
    return finish(b, 0.65f, 0.05f);
}

Buffer moveBlip() {
    Buffer b;
    glide(b, 0, 500, 750, 0.1f, Wave::Tri, 0.7f, 0.05f);
    whoosh(b, 0, 0.1f, 2000, 3500, 1.5f, 0.2f, 15);
    return finish(b, 0.55f, 0.04f);
}

Buffer cadence() {
    Buffer b;
    // A G major chord resolves to C major, and the bass moves from G to C at the same moments;
    // that is what sounds final.
    chord(b, Voice::Organ, 0, {67, 71, 74}, 0.35f, 0.7f);
    chord(b, Voice::Organ, 0.4f, {72, 76, 79}, 0.6f, 0.8f);
    play(b, Voice::Bass, 0, 43, 0.35f, 0.8f);
    play(b, Voice::Bass, 0.4f, 48, 0.6f, 0.9f);
    play(b, Voice::Bell, 0.42f, 84, 0.5f, 0.4f);
    return finish(b, 0.65f, 0.18f);
}

Buffer weapon() {
    Buffer b;
    play(b, Voice::Bell, 0, 91, 0.3f, 0.8f);
    play(b, Voice::Bell, 0.003f, 91.2f, 0.3f, 0.4f);
    run(b, Voice::Chip, 0.12f, {72, 76, 79, 84}, 0.06f, 0.06f, 0.6f);
    whoosh(b, 0, 0.5f, 5000, 9000, 6, 0.2f, 16);
    return finish(b, 0.66f, 0.16f);
}

Buffer retry() {
    Buffer b;
    glide(b, 0, 800, 300, 0.2f, Wave::Tri, 0.6f, 0.15f);
    // The notes wait until the falling tone has ended at 0.2 s, then step up a fourth.
    run(b, Voice::Marimba, 0.22f, {67, 72}, 0.1f, 0.15f, 0.8f);
    return finish(b, 0.6f, 0.1f);
}

Buffer register_() {
    Buffer b;
    for (int i = 0; i < 3; ++i)
        play(b, Voice::Bell, i * 0.06f, 88 + i * 3, 0.1f, 0.6f);
    // The click separates the three rising notes from the last, higher bell.
    click(b, 0.22f, 1200, 0.6f, 17);
    play(b, Voice::Bell, 0.26f, 96, 0.3f, 0.7f);
    return finish(b, 0.65f, 0.12f);
}

} // namespace

const std::vector<Effect>& effects() {
    // The table is built on the first call and kept for the life of the program, so the returned
    // reference stays valid.
    static const std::vector<Effect> kEffects = [] {
        std::vector<Effect> e = {
            {"click1", clickSoft},
            {"click", clickPop},
            {"daojishi", countdownTick},
            {"fashe", launch},
            {"feifacaozuo", invalid},
            {"goumai", [] { return coin(83, 20); }},
            {"hebing",
             [] {
                 return merge({84, 88, 91}, 0.06f, Voice::Bell, 500);
             }},
            {"hebing2",
             [] {
                 return merge({67, 74, 79}, 0.08f, Voice::Marimba, 300);
             }},
            {"dahebing",
             [] {
                 return merge({72, 76, 79, 84, 88, 91}, 0.06f, Voice::Bell, 250);
             }},
            {"huode",
             [] {
                 return sparkleUp({79, 83, 86, 91}, 0.07f, 0.25f);
             }},
            {"jiazai", chimeLoop},
            {"jiazaijinru", enterSwell},
            {"jiazaiwancheng", doneChord},
            {"jumaoclick", boing},
            {"pengzhuang", bonk},
            {"shengli", fanfare},
            {"zhanting", pauseTwoNotes},
            {"chidongxi", nomNom},
            {"shengjile", levelUp},
            {"tisheng", upgrade},
            {"wanchengmubiao", smallFanfare},
            {"chuzheng", marchOut},
            {"shiyong", magic},
            {"lingdang", [] { return bellRing(81); }},
            {"shibai", failure},
            {"铃铃铛铛", [] { return jingle(5, 0.09f, 0, 30); }},
            {"铃铃铛铛2", [] { return jingle(3, 0.14f, 88, 40); }},
            {"咻一声", [] { return swoosh(0.35f, 400, 4000, 50); }},
            {"划过", [] { return swoosh(0.18f, 2500, 900, 51); }},
            {"逐渐上升1", [] { return rising(1.0f); }},
            {"逐渐上升2", risingSteps},
            {"开始", startJingle},
            {"一星", [] { return stars(1); }},
            {"二星", [] { return stars(2); }},
            {"三星", [] { return stars(3); }},
            {"传送e", teleport},
            {"成功", success},
            {"攻击", attack},
            {"移动", moveBlip},
            {"结束", cadence},
            {"获得武器", weapon},
            {"重来", retry},
            {"购买", register_},
        };
        // Adds maojiao0 to maojiao10, one for each entry of kMeows; the bound must match that
        // array. The lambda captures i by value because it runs long after the loop has ended.
        for (int i = 0; i < 11; ++i)
            e.push_back({"maojiao" + std::to_string(i), [i] { return meow(kMeows[i]); }});
        return e;
    }();
    return kEffects;
}

} // namespace synth
