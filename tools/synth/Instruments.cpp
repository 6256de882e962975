/*
 * Turns single notes and drum hits into samples added on top of what a buffer already holds. play
 * converts the MIDI note to a frequency and hands it to one voice function, while hit picks a drum
 * recipe. Apart from pluck, which runs its own loop, they pass a per-sample lambda to render,
 * which lengthens the buffer, scales and adds. Oscillators, filters and noise are made afresh for
 * each note, so notes share nothing but the buffer.
 */
#include "Instruments.h"

#include <algorithm>

namespace synth {
namespace {

// Runs fn(t) → sample for `seconds` and adds the result at `at`.
template <class Fn> void render(Buffer& out, float at, float seconds, float gain, Fn&& fn) {
    // at must not be negative, because start indexes the buffer directly. The buffer only grows
    // here, padded with silence, so a note may ring past the current end.
    int start = samples(at), n = samples(seconds);
    if (start + n > static_cast<int>(out.s.size())) out.s.resize(start + n, 0.0f);
    // Samples are asked for once each, in rising order of t; the lambdas rely on that, since
    // phases and filters carry over between calls.
    for (int i = 0; i < n; ++i)
        out.s[start + i] += gain * fn(static_cast<float>(i) / kRate);
}

void marimba(Buffer& out, float at, float f, float len, float vel) {
    // Higher notes die sooner: 440 Hz gives a decay of 0.5 s, 880 Hz gives 0.25 s, and 220 Hz
    // would give 1 s but is held at 0.6.
    float decay = std::clamp(0.5f * 440.0f / f, 0.12f, 0.6f);
    Osc a, b, c;
    render(out, at, std::max(len, decay * 5), vel, [&](float t) {
        return 0.8f * a.sine(f) * pluckEnv(t, 0.002f, decay) +
               0.25f * b.sine(f * 3.93f) * pluckEnv(t, 0.001f, decay * 0.2f) +
               0.08f * c.sine(f * 9.2f) * pluckEnv(t, 0.0005f, 0.015f);
    });
}

void pluck(Buffer& out, float at, float f, float len, float vel, uint32_t seed) {
    // The line holds one period of the wave, so its length sets the pitch: at 22050 Hz, a 440 Hz
    // note gets 50 samples. At least 2 are kept so each has a neighbour.
    int period = std::max(2, static_cast<int>(kRate / f));
    std::vector<float> line(period);
    Noise noise(seed);
    OnePole soften;
    for (float& v : line)
        v = soften.run(noise.next(), 3000.0f);
    float seconds = std::max(len, 1.2f);
    int n = samples(seconds), start = samples(at);
    if (start + n > static_cast<int>(out.s.size())) out.s.resize(start + n, 0.0f);
    // Each pass replaces a sample with the sum of itself and its neighbour, times damping. Under
    // 0.5 the string loses energy every time round; above it the sound could grow without end.
    // Notes up to 200 Hz get 0.4995 and 400 Hz gets 0.4990, so higher notes lose more per pass.
    float damping = 0.4985f + std::clamp(200.0f / f, 0.0f, 1.0f) * 0.001f;
    for (int i = 0, k = 0; i < n; ++i) {
        int next = (k + 1) % period;
        float v = line[k];
        line[k] = (v + line[next]) * damping;
        k = next;
        // Past the written length the string fades with a 0.08 s time constant, so a 0.2 s note
        // dies away well inside the 1.2 s minimum.
        float release = i > samples(len) ? std::exp(-(i - samples(len)) / (0.08f * kRate)) : 1.0f;
        out.s[start + i] += vel * 0.9f * v * release;
    }
}

void bell(Buffer& out, float at, float f, float len, float vel) {
    static constexpr float kRatio[] = {1.0f, 2.76f, 5.4f, 8.93f};
    static constexpr float kGain[] = {0.7f, 0.25f, 0.12f, 0.05f};
    static constexpr float kDecay[] = {0.6f, 0.25f, 0.12f, 0.05f};
    // Longer notes ring longer.
    float ring = std::clamp(0.6f + len, 0.7f, 1.6f);
    Osc o[4];
    render(out, at, std::max(len, 2.0f * ring), vel, [&](float t) {
        float v = 0;
        for (int i = 0; i < 4; ++i)
            v += kGain[i] * o[i].sine(f * kRatio[i]) * pluckEnv(t, 0.001f, kDecay[i] * ring);
        return v;
    });
}

void musicBox(Buffer& out, float at, float f, float len, float vel) {
    Osc a, b, c;
    render(out, at, std::max(len, 1.5f), vel, [&](float t) {
        return (0.7f * a.sine(f) + 0.2f * b.sine(f * 2.0f * 1.002f) + 0.08f * c.sine(f * 4.01f)) *
               pluckEnv(t, 0.001f, 0.45f);
    });
}

void flute(Buffer& out, float at, float f, float len, float vel, uint32_t seed) {
    Osc a, b, lfo;
    Noise breath(seed);
    Biquad air;
    air.bandpass(f * 2, 2);
    render(out, at, len + 0.15f, vel, [&](float t) {
        float vib = 1.0f + 0.006f * std::min(1.0f, t / 0.25f) * lfo.sine(5.2f);
        float env = adsr(t, len, 0.04f, 0.1f, 0.8f, 0.12f);
        return env * (0.75f * a.sine(f * vib) + 0.12f * b.tri(f * 2 * vib) + 0.06f * air.run(breath.next()));
    });
}

void chip(Buffer& out, float at, float f, float len, float vel) {
    Osc a, lfo;
    Biquad soft;
    soft.lowpass(3200, 0.6f);
    render(out, at, len + 0.08f, vel, [&](float t) {
        float vib = 1.0f + 0.004f * std::min(1.0f, t / 0.3f) * lfo.sine(6.0f);
        return 0.35f * adsr(t, len, 0.005f, 0.08f, 0.6f, 0.06f) * soft.run(a.square(f * vib, 0.25f));
    });
}

void brass(Buffer& out, float at, float f, float len, float vel) {
    Osc a, b;
    Biquad tone;
    render(out, at, len + 0.12f, vel, [&](float t) {
        float env = adsr(t, len, 0.03f, 0.15f, 0.75f, 0.1f);
        // The cutoff is set again for each sample and follows the envelope: 1.5 times the pitch at
        // env 0, 5.25 times at 0.75, 6.5 times at 1. The tone brightens as the note swells.
        tone.lowpass(f * (1.5f + 5.0f * env), 1.0f);
        return 0.45f * env * tone.run(0.6f * a.saw(f) + 0.4f * b.saw(f * 1.004f));
    });
}

void pad(Buffer& out, float at, float f, float len, float vel) {
    Osc o[3];
    Biquad tone;
    tone.lowpass(std::min(1400.0f, f * 4), 0.7f);
    static constexpr float kDetune[3] = {1.0f, 1.0041f, 0.9962f};
    render(out, at, len + 0.5f, vel, [&](float t) {
        float v = 0;
        for (int i = 0; i < 3; ++i)
            v += o[i].saw(f * kDetune[i]);
        return 0.18f * adsr(t, len, 0.25f, 0.3f, 0.8f, 0.45f) * tone.run(v);
    });
}

void bass(Buffer& out, float at, float f, float len, float vel) {
    Osc a, b;
    Biquad tone;
    tone.lowpass(700, 0.8f);
    render(out, at, len + 0.08f, vel, [&](float t) {
        // After len an extra fade takes over; the 0.08 s tail brings it to about 7 percent before
        // the samples stop.
        float env = pluckEnv(t, 0.004f, 0.35f) * (t > len ? std::exp(-(t - len) / 0.03f) : 1.0f);
        return env * tone.run(0.8f * a.tri(f) + 0.25f * b.square(f, 0.4f));
    });
}

void organ(Buffer& out, float at, float f, float len, float vel) {
    Osc a, b, c, lfo;
    render(out, at, len + 0.15f, vel, [&](float t) {
        float trem = 1.0f + 0.05f * lfo.sine(5.5f);
        return 0.4f * trem * adsr(t, len, 0.02f, 0.1f, 0.85f, 0.12f) *
               (0.6f * a.sine(f) + 0.3f * b.sine(f * 2) + 0.12f * c.sine(f * 4));
    });
}

} // namespace

void play(Buffer& out, Voice voice, float at, float note, float length, float velocity, uint32_t seed) {
    float f = midiHz(note);
    // Only Pluck and Flute take the seed, as they alone use noise. There is no default, so a Voice
    // added to the enum without a case here would play nothing.
    switch (voice) {
    case Voice::Marimba:
        return marimba(out, at, f, length, velocity);
    case Voice::Pluck:
        return pluck(out, at, f, length, velocity, seed);
    case Voice::Bell:
        return bell(out, at, f, length, velocity);
    case Voice::MusicBox:
        return musicBox(out, at, f, length, velocity);
    case Voice::Flute:
        return flute(out, at, f, length, velocity, seed);
    case Voice::Chip:
        return chip(out, at, f, length, velocity);
    case Voice::Brass:
        return brass(out, at, f, length, velocity);
    case Voice::Pad:
        return pad(out, at, f, length, velocity);
    case Voice::Bass:
        return bass(out, at, f, length, velocity);
    case Voice::Organ:
        return organ(out, at, f, length, velocity);
    }
}

void hit(Buffer& out, Drum drum, float at, float vel, uint32_t seed) {
    Noise noise(seed);
    Osc o;
    Biquad band;
    switch (drum) {
    case Drum::Kick: {
        // Counts cycles, summed sample by sample because the pitch falls from 155 Hz toward 45
        // while the drum sounds. Multiplying the current pitch by t instead would bend the sweep
        // out of shape.
        float ph = 0;
        render(out, at, 0.35f, vel, [&](float t) {
            float f = 45.0f + 110.0f * std::exp(-t / 0.03f);
            ph += f / kRate;
            return std::sin(kTau * ph) * pluckEnv(t, 0.001f, 0.18f) +
                   0.1f * noise.next() * pluckEnv(t, 0, 0.004f);
        });
        return;
    }
    case Drum::Snare:
        band.bandpass(2200, 0.8f);
        render(out, at, 0.25f, vel, [&](float t) {
            return 0.5f * band.run(noise.next()) * pluckEnv(t, 0.001f, 0.09f) +
                   0.35f * o.sine(185) * pluckEnv(t, 0.001f, 0.05f);
        });
        return;
    case Drum::Hat:
    case Drum::OpenHat: {
        band.highpass(7000, 0.7f);
        float decay = drum == Drum::Hat ? 0.025f : 0.12f;
        render(out, at, decay * 6, vel,
               [&](float t) { return 0.25f * band.run(noise.next()) * pluckEnv(t, 0.0005f, decay); });
        return;
    }
    case Drum::Clap:
        band.bandpass(1500, 1.2f);
        render(out, at, 0.3f, vel, [&](float t) {
            // Three bursts 10 ms apart, each at full level for 4 ms and then at 0.3, followed from
            // 30 ms on by one fading tail.
            float bursts =
                t < 0.03f ? (std::fmod(t, 0.01f) < 0.004f ? 1.0f : 0.3f) : std::exp(-(t - 0.03f) / 0.08f);
            return 0.6f * band.run(noise.next()) * bursts;
        });
        return;
    case Drum::Shaker:
        band.bandpass(6500, 1.5f);
        render(out, at, 0.12f, vel, [&](float t) {
            return 0.28f * band.run(noise.next()) * adsr(t, 0.03f, 0.015f, 0.02f, 0.5f, 0.05f);
        });
        return;
    case Drum::Tom: {
        float ph = 0;
        render(out, at, 0.4f, vel, [&](float t) {
            ph += (110.0f + 60.0f * std::exp(-t / 0.05f)) / kRate;
            return 0.8f * std::sin(kTau * ph) * pluckEnv(t, 0.001f, 0.15f);
        });
        return;
    }
    }
}

} // namespace synth
