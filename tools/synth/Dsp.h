// Sound building blocks for the clip synthesiser: a mono buffer, oscillators, envelopes, filters,
// seeded noise and a small reverb. Everything is deterministic: same code, same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

inline float midiHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}
inline int samples(float seconds) {
    return static_cast<int>(seconds * kRate + 0.5f);
}

// A mono clip being built; writes past the end grow it.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds = 0) : s(samples(seconds), 0.0f) {}
    float seconds() const { return static_cast<float>(s.size()) / kRate; }
    void add(int i, float v) {
        if (i < 0) return;
        if (i >= static_cast<int>(s.size())) s.resize(i + 1, 0.0f);
        s[i] += v;
    }
    // Mixes another buffer in at a time offset.
    void mix(const Buffer& b, float at, float gain = 1.0f);
    float peak() const;
    // Scales so the loudest sample is `to`.
    void normalize(float to);
    // Short fades at both ends so nothing clicks.
    void fadeEdges(float in = 0.002f, float out = 0.01f);
};

// Seeded xorshift: the same seed gives the same noise on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : x_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        x_ ^= x_ << 13, x_ ^= x_ >> 17, x_ ^= x_ << 5;
        return static_cast<float>(x_) / 2147483648.0f - 1.0f;
    }
    float range(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }
    int below(int n) { return static_cast<int>((next() * 0.5f + 0.5f) * n * 0.99999f); }

private:
    uint32_t x_;
};

// Phase accumulating oscillators with band-limited edges (polyBLEP) for saw and square.
struct Osc {
    float phase = 0;
    float sine(float hz);
    float tri(float hz);
    float saw(float hz);
    float square(float hz, float width = 0.5f);
};

// Attack, hold at 1, exponential fall: the shape most plucked and struck sounds have.
float pluckEnv(float t, float attack, float decay);
// Linear attack/decay/sustain/release over a note of `length` seconds.
float adsr(float t, float length, float a, float d, float s, float r);

// RBJ biquad; coefficients may be changed between samples for sweeps.
class Biquad {
public:
    void lowpass(float hz, float q = 0.707f);
    void highpass(float hz, float q = 0.707f);
    void bandpass(float hz, float q);
    float run(float x);

private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole lowpass, cheap for smoothing and darkening.
struct OnePole {
    float y = 0;
    float run(float x, float hz) {
        float a = 1.0f - std::exp(-kTau * hz / kRate);
        return y += a * (x - y);
    }
};

// Schroeder reverb: four combs and two all-passes, mixed wet into the buffer.
void reverb(Buffer& b, float wet, float roomSize = 0.8f, float damp = 0.3f);
// A gentle saturation that keeps peaks under 1.
void softClip(Buffer& b, float drive = 1.0f);

} // namespace synth
