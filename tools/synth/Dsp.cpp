/*
 * Generates and shapes samples at the fixed rate kRate. Oscillators read their phase first and
 * advance it afterwards, so a sound starts at phase 0, and the envelopes are pure functions of
 * time. A biquad keeps its coefficients apart from its sample history, which lets callers retune
 * it in mid-sound. The buffer passes work in place, and reverb does not lengthen the clip, so room
 * for a tail must be added beforehand.
 */
#include "Dsp.h"

#include <algorithm>

namespace synth {
namespace {

// The polyBLEP correction around a discontinuity at phase 0.
float blep(float t, float dt) {
    // Here t is the phase and dt the phase step of one sample. The result runs from -1 at the wrap
    // back to 0 one sample later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float advance(float& phase, float hz) {
    float dt = hz / kRate;
    phase += dt;
    phase -= std::floor(phase);
    return dt;
}

} // namespace

void Buffer::mix(const Buffer& b, float at, float gain) {
    int o = samples(at);
    if (o + b.s.size() > s.size()) s.resize(o + b.s.size(), 0.0f);
    for (size_t i = 0; i < b.s.size(); ++i)
        s[o + i] += b.s[i] * gain;
}

float Buffer::peak() const {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

void Buffer::normalize(float to) {
    float p = peak();
    if (p <= 0) return;
    for (float& v : s)
        v *= to / p;
}

void Buffer::fadeEdges(float in, float out) {
    int n = static_cast<int>(s.size());
    int a = std::min(n, samples(in)), r = std::min(n, samples(out));
    for (int i = 0; i < a; ++i)
        s[i] *= static_cast<float>(i) / a;
    for (int i = 0; i < r; ++i)
        s[n - 1 - i] *= static_cast<float>(i) / r;
}

float Osc::sine(float hz) {
    float v = std::sin(kTau * phase);
    advance(phase, hz);
    return v;
}

float Osc::tri(float hz) {
    float v = 4.0f * std::abs(phase - 0.5f) - 1.0f;
    advance(phase, hz);
    return v;
}

float Osc::saw(float hz) {
    float dt = hz / kRate;
    float v = 2.0f * phase - 1.0f - blep(phase, dt);
    advance(phase, hz);
    return v;
}

// The rising edge sits at phase 0 and the falling edge at `width`. Shifting by 1 - width moves the
// falling edge to 0 for blep: with width 0.3, phase 0.3 becomes 1.0 and wraps to 0.
float Osc::square(float hz, float width) {
    float dt = hz / kRate;
    float v = phase < width ? 1.0f : -1.0f;
    v += blep(phase, dt);
    float shifted = phase + (1.0f - width);
    v -= blep(shifted - std::floor(shifted), dt);
    advance(phase, hz);
    return v;
}

float pluckEnv(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Release scales whatever stage the note is in, so a note shorter than its attack still fades out.
// With length 0.18 and r 0.05, the factor at t = 0.205 is 0.5.
float adsr(float t, float length, float a, float d, float s, float r) {
    if (t < 0) return 0;
    float level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0f - (1.0f - s) * (t - a) / d;
    else
        level = s;
    if (t > length) level *= std::max(0.0f, 1.0f - (t - length) / r);
    return level;
}

void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

// The cutoff is capped at 0.45 of the rate, 9922.5 Hz, to stay below half the rate.
void Biquad::lowpass(float hz, float q) {
    float w = kTau * std::min(hz, kRate * 0.45f) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::highpass(float hz, float q) {
    float w = kTau * std::min(hz, kRate * 0.45f) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::bandpass(float hz, float q) {
    float w = kTau * std::min(hz, kRate * 0.45f) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    set(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

float Biquad::run(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void reverb(Buffer& b, float wet, float roomSize, float damp) {
    static constexpr int kCombs[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAllpass[2] = {556, 441};
    // The tunings are for 44.1 kHz; halve them for our rate.
    int n = static_cast<int>(b.s.size());
    std::vector<float> out(n, 0.0f);
    for (int len : kCombs) {
        len /= 2;
        std::vector<float> line(len, 0.0f);
        float store = 0;
        for (int i = 0, k = 0; i < n; ++i, k = (k + 1) % len) {
            float y = line[k];
            store = y * (1 - damp) + store * damp;
            // The damped output feeds back into the line. The input is quartered because four
            // combs are summed.
            line[k] = b.s[i] * 0.25f + store * roomSize;
            out[i] += y;
        }
    }
    for (int len : kAllpass) {
        len /= 2;
        std::vector<float> line(len, 0.0f);
        for (int i = 0, k = 0; i < n; ++i, k = (k + 1) % len) {
            float y = line[k];
            // The line must take the old out[i] before the next statement overwrites it.
            line[k] = out[i] + y * 0.5f;
            out[i] = y - out[i];
        }
    }
    for (int i = 0; i < n; ++i)
        b.s[i] += out[i] * wet;
}

void softClip(Buffer& b, float drive) {
    for (float& v : b.s)
        v = std::tanh(v * drive) / std::tanh(drive);
}

} // namespace synth
