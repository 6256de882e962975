/*
 * Builds each looping theme from a row of the table in themes. compose chooses the number of bars,
 * melody uses a seeded Tune to write the lead as bars of notes, and accompany adds chords, bass
 * and drums over the same progression. Notes are kept as scale steps and eighths until the last
 * moment, when Key turns steps into MIDI notes and Timing turns eighths into seconds. Lead and
 * band are rendered apart, then mixed, given reverb and folded into a loop. The tune hangs on the
 * order of the random draws, so adding, dropping or moving one changes the themes.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Semitones above the tonic for each scale step. Key::note counts seven steps to an octave, so a
// scale must have exactly seven entries.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int floorDiv(int a, int b) {
    // Rounds down for negative a too, where plain division rounds toward zero: -1 over 7 gives -1,
    // not 0. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct Key {
    int tonic;
    const int* scale;
    // The MIDI note of a scale step (0 = tonic; 7 = the octave above).
    int note(int step) const {
        // Steps below the tonic work as well: step -1 gives octave -1 and index 6, which in major
        // is tonic - 12 + 11, a semitone under the tonic.
        int o = floorDiv(step, 7);
        return tonic + 12 * o + scale[step - 7 * o];
    }
};

struct Note {
    int slot; // in eighths from the bar's start
    int len;  // in eighths
    int step; // scale step
};
using Bar = std::vector<Note>;

// One bar's rhythm in eighths (each sums to 8); the endings hold the last note.
const std::vector<std::vector<int>> kRhythms = {{2, 1, 1, 2, 2},       {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2},
                                                {2, 2, 1, 1, 2},       {1, 1, 2, 1, 1, 2}, {2, 1, 1, 1, 1, 2},
                                                {1, 1, 1, 1, 1, 1, 2}, {3, 1, 3, 1}};
const std::vector<std::vector<int>> kEndings = {{2, 2, 4}, {4, 4}, {2, 1, 1, 4}, {3, 1, 4}};

int wrap7(int x) {
    return ((x % 7) + 7) % 7;
}
bool chordTone(int step, int degree) {
    // Root, third and fifth lie 0, 2 and 4 steps above the degree, in whatever octave. For degree
    // 4, step 1 counts: 1 - 4 = -3 wraps to 4, the fifth.
    int r = wrap7(step - degree);
    return r == 0 || r == 2 || r == 4;
}
int nearestWhere(int step, auto&& ok) {
    // Seven neighbouring steps cover every place in the scale, so a test based on wrap7 always
    // finds a match. Upward wins a tie: from step 6 over degree 0, step 7 is taken.
    for (int d : {0, 1, -1, 2, -2, 3, -3})
        if (ok(step + d)) return step + d;
    return step;
}

// Writes a tune bar by bar: chord tones on the strong beats, mostly steps between them.
class Tune {
public:
    Tune(uint32_t seed, int low, int high) : rng_(seed), low_(low), high_(high), step_((low + high) / 2) {
        // Each theme leans on three rhythms of its own.
        for (int i = 0; i < 3; ++i)
            rhythms_.push_back(rng_.below(static_cast<int>(kRhythms.size())));
        ending_ = rng_.below(static_cast<int>(kEndings.size()));
    }
    Bar bar(int degree, bool ending, bool finalBar) {
        // Phrase endings use the one closing rhythm drawn for the theme, while other bars draw
        // afresh from its three, which may hold the same rhythm twice.
        const auto& rhythm = ending ? kEndings[ending_] : kRhythms[rhythms_[rng_.below(3)]];
        Bar out;
        int slot = 0;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            bool last = i + 1 == rhythm.size();
            if (last && finalBar) {
                // The loop's last note rests on its chord's root and leads back to the start.
                step_ = nearestWhere(step_, [&](int s) { return wrap7(s - degree) == 0; });
            } else if (last && ending) {
                // A phrase that is not the last stops on the third or fifth, so it sounds
                // unfinished and leads on.
                step_ = nearestWhere(step_,
                                     [&](int s) { return chordTone(s, degree) && wrap7(s - degree) != 0; });
            } else if (slot % 4 == 0) {
                // Slots 0 and 4 are the strong beats. The step is nudged by -1, 0 or 1 before the
                // search, so the line does not keep landing on the same chord tone.
                step_ = nearestWhere(step_ + rng_.below(3) - 1, [&](int s) { return chordTone(s, degree); });
            } else {
                // r sets the size of the move: 65 percent a single step, 20 percent a leap of two,
                // 15 percent a repeat. The direction leans back toward the middle of the range,
                // but is turned round 35 percent of the time.
                float r = rng_.range(0, 1);
                int dir = step_ > (low_ + high_) / 2 ? -1 : 1;
                if (rng_.range(0, 1) < 0.35f) dir = -dir;
                step_ += r < 0.65f ? dir : r < 0.85f ? 2 * dir : 0;
            }
            // A note past either end turns back inside: with high at 11, step 12 becomes 10.
            if (step_ < low_) step_ = low_ + 1;
            if (step_ > high_) step_ = high_ - 1;
            out.push_back({slot, rhythm[i], step_});
            slot += rhythm[i];
        }
        return out;
    }
    // The current step moves with the range, so the line carries on from the same relative place.
    // melody undoes each lift after the phrase.
    void lift(int by) { low_ += by, high_ += by, step_ += by; }

private:
    Noise rng_;
    int low_, high_, step_;
    std::vector<int> rhythms_;
    int ending_;
};

// Phrases of four bars: a tune, its answer, a contrast and the tune again.
std::vector<Bar> melody(const Theme& th, int bars) {
    auto degree = [&](int bar) { return th.progression[bar % th.progression.size()]; };
    Tune tune(th.seed, 2, 11);
    std::vector<Bar> a;
    for (int b = 0; b < 4; ++b)
        a.push_back(tune.bar(degree(b), b == 3, false));
    int phrases = bars / 4;
    // Indexed by the number of phrases, so row n has n letters. 'A' is the tune as written; 'a'
    // keeps its first two bars and 'Z' its first three, each with a new close; 'B' is a new phrase
    // two steps higher, 'b' a new one at normal height. 'Z' ends on the root.
    static const std::vector<std::vector<char>> kForms = {{},
                                                          {'A'},
                                                          {'A', 'a'},
                                                          {'A', 'B', 'Z'},
                                                          {'A', 'a', 'B', 'Z'},
                                                          {'A', 'a', 'B', 'b', 'Z'},
                                                          {'A', 'a', 'B', 'a', 'B', 'Z'}};
    std::vector<Bar> out;
    for (char form : kForms[std::min(phrases, 6)]) {
        int first = static_cast<int>(out.size());
        bool home = form == 'Z';
        if (form == 'A') {
            out.insert(out.end(), a.begin(), a.end());
        } else if (form == 'a' || form == 'Z') {
            // The tune's opening again with a new close.
            out.insert(out.end(), a.begin(), a.begin() + (home ? 3 : 2));
            // b starts after the copied bars: 'a' writes bars 2 and 3, 'Z' only bar 3. Adding
            // first picks the chord the band plays under that bar.
            for (int b = static_cast<int>(out.size()) - first; b < 4; ++b)
                out.push_back(tune.bar(degree(first + b), b == 3, home && b == 3));
        } else {
            tune.lift(form == 'B' ? 2 : 0);
            for (int b = 0; b < 4; ++b)
                out.push_back(tune.bar(degree(first + b), b == 3, false));
            tune.lift(form == 'B' ? -2 : 0);
        }
    }
    // A lone phrase has no 'Z' to close it, so its last bar is written again to end on the root.
    if (!out.empty() && phrases == 1) out.back() = tune.bar(degree(3), true, true);
    return out;
}

struct Timing {
    float beat, swing;
    // Seconds from the loop's start to an eighth of a bar.
    float at(int bar, float eighth) const {
        float t = bar * 4 * beat + eighth * beat / 2;
        // Only whole odd eighths are delayed; the sixteenths between them stay put. With beat 0.5
        // and swing 0.2, eighth 3 moves from 0.75 s to 0.80 s into the bar.
        if (std::fmod(eighth, 2.0f) == 1.0f) t += swing * beat / 2;
        return t;
    }
};

void accompany(Buffer& out, const Theme& th, const Key& key, const Timing& tm, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        int d = th.progression[bar % th.progression.size()];
        // The triad plus its root an octave up. In C major from 60, degree 3 gives 65, 69, 72 and
        // 77.
        int chord[4] = {key.note(d), key.note(d + 2), key.note(d + 4), key.note(d + 7)};
        float barLen = 4 * tm.beat;
        switch (th.harmonyStyle) {
        case 0:
            for (int i = 0; i < 3; ++i)
                play(out, th.harmony, tm.at(bar, 0), chord[i], barLen * 0.95f, 0.5f, bar * 3 + i);
            break;
        case 1: {
            static constexpr int kUpDown[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int e = 0; e < 8; ++e)
                play(out, th.harmony, tm.at(bar, e), chord[kUpDown[e]], tm.beat * 0.45f, e % 2 ? 0.45f : 0.6f,
                     bar * 8 + e);
            break;
        }
        case 2:
            for (int b = 0; b < 4; ++b)
                for (int i = 0; i < 3; ++i)
                    play(out, th.harmony, tm.at(bar, 2 * b + 1), chord[i] + 12, tm.beat * 0.2f, 0.3f,
                         bar * 12 + b * 3 + i);
            break;
        default: {
            static constexpr int kBroken[4] = {0, 2, 1, 3};
            for (int s = 0; s < 16; ++s)
                play(out, th.harmony, tm.at(bar, s * 0.5f), chord[kBroken[s % 4]] + 12, tm.beat * 0.2f,
                     s % 4 == 0 ? 0.3f : 0.18f, bar * 16 + s);
            break;
        }
        }
        // Bass, two octaves under the chords.
        int root = chord[0] - 24, fifth = key.note(d + 4) - 24;
        switch (th.bassStyle) {
        case 0:
            play(out, Voice::Bass, tm.at(bar, 0), root, tm.beat * 1.8f, 0.9f);
            play(out, Voice::Bass, tm.at(bar, 4), root, tm.beat * 1.8f, 0.8f);
            break;
        case 1:
            for (int b = 0; b < 4; ++b)
                play(out, Voice::Bass, tm.at(bar, 2 * b), b % 2 ? fifth : root, tm.beat * 0.9f, 0.85f);
            break;
        case 2:
            for (int e = 0; e < 8; ++e)
                play(out, Voice::Bass, tm.at(bar, e), root + (e % 2) * 12, tm.beat * 0.4f, 0.8f);
            break;
        default: {
            int next = key.note(th.progression[(bar + 1) % th.progression.size()]) - 24;
            // The fourth beat sits a semitone from the next bar's root, below it if that root is
            // above the fifth, otherwise above it. In C major from 60, going from degree 0 to 5
            // walks 36, 40, 43, 44 and then lands on 45.
            int walk[4] = {root, key.note(d + 2) - 24, fifth, next + (next > fifth ? -1 : 1)};
            for (int b = 0; b < 4; ++b)
                play(out, Voice::Bass, tm.at(bar, 2 * b), walk[b], tm.beat * 0.9f, 0.85f);
            break;
        }
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            // A seed for each eighth gives repeated drums fresh noise while the whole stays
            // repeatable.
            uint32_t s = bar * 8 + e + th.seed;
            float t = tm.at(bar, e);
            bool beat = e % 2 == 0;
            int b = e / 2;
            switch (th.groove) {
            case 0:
                if (e == 0 || e == 4) hit(out, Drum::Kick, t, 0.8f, s);
                if (e == 2 || e == 6) hit(out, Drum::Clap, t, 0.45f, s);
                hit(out, Drum::Shaker, t, beat ? 0.5f : 0.35f, s);
                break;
            case 1:
                if (e == 0 || e == 3 || e == 4) hit(out, Drum::Kick, t, 0.85f, s);
                if (e == 2 || e == 6) hit(out, Drum::Snare, t, 0.6f, s);
                hit(out, Drum::Hat, t, beat ? 0.5f : 0.3f, s);
                break;
            case 2:
                if (beat) hit(out, Drum::Kick, t, 0.9f, s);
                if (b == 1 || b == 3) hit(out, beat ? Drum::Clap : Drum::Hat, t, 0.5f, s);
                if (!beat) hit(out, Drum::OpenHat, t, 0.35f, s);
                // Every fourth bar closes with two toms, each a sixteenth behind its eighth.
                if (bar % 4 == 3 && e >= 6) hit(out, Drum::Tom, t + tm.beat / 4, 0.5f, s);
                break;
            case 3:
                if (e == 0) hit(out, Drum::Kick, t, 0.8f, s);
                if (e == 4) hit(out, Drum::Snare, t, 0.5f, s);
                if (beat) hit(out, Drum::Hat, t, 0.3f, s);
                break;
            default:
                if (beat) hit(out, Drum::Shaker, t, b == 0 ? 0.35f : 0.2f, s);
                break;
            }
        }
    }
}

} // namespace

Buffer compose(const Theme& th) {
    float beat = 60.0f / th.bpm;
    // As many four-bar phrases as come closest to half a minute.
    int bars = std::clamp(static_cast<int>(std::round(30.0f / (16 * beat))) * 4, 8, 24);
    // Whole phrases are added or removed where the limits of 8 and 24 bars miss the 20 to 40
    // second range. At 120 bpm, 3.75 rounds to 4 phrases, or 32 s, and nothing changes; at 40 bpm,
    // 8 bars last 48 s, so one phrase goes.
    while (bars * 4 * beat > 40.0f)
        bars -= 4;
    while (bars * 4 * beat < 20.0f)
        bars += 4;
    float loop = bars * 4 * beat;
    Key key{th.tonic, th.minor ? kMinor : kMajor};
    Timing tm{beat, th.swing};

    Buffer lead, band;
    int lift = th.tonic < 60 ? 12 : 0; // keep the tune bright in low keys
    auto tune = melody(th, bars);
    for (int bar = 0; bar < static_cast<int>(tune.size()); ++bar)
        for (const Note& n : tune[bar])
            play(lead, th.lead, tm.at(bar, n.slot), key.note(n.step) + lift, n.len * beat / 2 * 0.92f,
                 n.slot % 4 == 0 ? 0.9f : 0.75f, bar * 16 + n.slot);
    accompany(band, th, key, tm, bars);

    Buffer mixbus(loop + 2.5f);
    mixbus.mix(lead, 0, 0.55f);
    mixbus.mix(band, 0, 0.5f);
    reverb(mixbus, 0.22f, 0.78f, 0.35f);
    // Fold what rings past the end back onto the start, so the loop has no seam.
    int n = samples(loop);
    // Runs after the reverb so that its tail is folded in too. The modulo also copes with a tail
    // longer than the loop.
    for (size_t i = n; i < mixbus.s.size(); ++i)
        mixbus.s[i % n] += mixbus.s[i];
    mixbus.s.resize(n);
    // Levels are set only now, because folding adds samples together and can raise the peak.
    mixbus.normalize(0.85f);
    softClip(mixbus, 1.2f);
    return mixbus;
}

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// Each progression needs at least one degree, since bars are taken modulo its size.
const std::vector<Theme>& themes() {
    using V = Voice;
    // clang-format off
    static const std::vector<Theme> kThemes = {
        // name           tonic minor bpm  progression                lead        harmony     hs bs gr seed  swing
        {"cirmusic",       60, false, 112, {0, 5, 3, 4},              V::Marimba, V::Pluck,    1, 1, 1, 101, 0.15f},
        {"jiesuan",        65, false, 120, {0, 3, 4, 0, 5, 3, 1, 4},  V::Bell,    V::Pad,      0, 0, 0, 202, 0.0f},
        {"tanqiubeijing",  67, false, 136, {0, 4, 5, 3},              V::Chip,    V::Marimba,  2, 2, 2, 303, 0.0f},
        {"tanqiubeijing2", 62, false, 144, {0, 0, 3, 4, 5, 3, 1, 4},  V::Chip,    V::Organ,    2, 3, 1, 404, 0.0f},
        {"jiazai",         64, false, 100, {0, 3, 0, 4},              V::MusicBox,V::Pad,      0, 0, 4, 505, 0.0f},
        {"目标",           58, false, 118, {0, 4, 3, 4},              V::Brass,   V::Pluck,    1, 1, 1, 606, 0.0f},
        {"探索",           62, false, 108, {0, 3, 0, 4, 5, 3, 4, 4},  V::Flute,   V::Pluck,    1, 3, 3, 707, 0.2f},
        {"追逐战",         64, true,  156, {0, 5, 6, 4},              V::Chip,    V::Organ,    2, 2, 2, 808, 0.0f},
        {"气泡",           63, false, 124, {0, 5, 1, 4},              V::MusicBox,V::Marimba,  3, 1, 0, 909, 0.2f},
        {"移动城市",       65, false, 116, {0, 1, 3, 4},              V::Organ,   V::Marimba,  2, 3, 1, 1010, 0.25f},
        {"资源",           67, false, 128, {0, 3, 4, 3},              V::Marimba, V::Bell,     3, 1, 1, 1111, 0.1f},
        {"传送",           68, false, 110, {0, 1, 0, 1, 3, 4, 3, 4},  V::Bell,    V::Pad,      0, 0, 3, 1212, 0.0f},
        {"boss战",         60, true,  150, {0, 5, 3, 4},              V::Brass,   V::Organ,    2, 2, 2, 1313, 0.0f},
        {"开始界面",       62, false, 104, {0, 4, 5, 3},              V::Bell,    V::Pluck,    1, 1, 0, 1414, 0.1f},
        {"夜晚",           57, false, 84,  {0, 3, 0, 4},              V::MusicBox,V::Pad,      0, 0, 4, 1515, 0.0f},
        {"抽奖",           64, false, 132, {0, 4, 5, 4},              V::Chip,    V::Bell,     3, 2, 2, 1616, 0.0f},
    };
    // clang-format on
    return kThemes;
}

} // namespace synth
