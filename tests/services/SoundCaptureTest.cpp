// What the sound service really sounds like: OpenAL Soft's wave driver records the mix to a file
// while the main-screen music plays, a tone is retuned to 1.5 and two effects start in one frame.
// Runs alone in its process (ctest gives every test one): OpenAL reads its driver once.
#include "SoundFixture.h"

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

using namespace sound_test;
using tovrel::SoundName;

namespace {

struct Recording {
    std::vector<float> left;
    int rate = 0;
    // Mean magnitude of the frequency over [from, to) seconds (a sine of amplitude a gives a/2).
    double level(double from, double to, double freq) const {
        size_t a = static_cast<size_t>(from * rate),
               b = std::min(left.size(), static_cast<size_t>(to * rate));
        std::complex<double> sum;
        for (size_t n = a; n < b; ++n)
            sum += static_cast<double>(left[n]) * std::polar(1.0, -2 * M_PI * freq * n / rate);
        return b > a ? std::abs(sum) / static_cast<double>(b - a) : 0;
    }
    double rms(double from, double to) const {
        size_t a = static_cast<size_t>(from * rate),
               b = std::min(left.size(), static_cast<size_t>(to * rate));
        double sum = 0;
        for (size_t n = a; n < b; ++n)
            sum += static_cast<double>(left[n]) * left[n];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
};

Recording readWave(const std::filesystem::path& file) {
    Recording r;
    audio_test::Mix m = audio_test::readMix(file);
    for (size_t i = 0; i < m.pcm.size(); i += static_cast<size_t>(m.channels))
        r.left.push_back(m.pcm[i]);
    r.rate = m.rate;
    return r;
}

TEST(SoundCapture, MusicPlaysRetunesAndEffectsOverlap) {
    audio_test::TempDir out;
    auto mix = audio_test::recordMixInto(out);

    using Clock = std::chrono::steady_clock;
    Clock::time_point opened;
    {
        // The tones come first; cirmusic is the build's own.
        SoundScene s(true, {TOVREL_GEN_ASSET_DIR});
        opened = Clock::now();
        ASSERT_TRUE(s.world->hasDevice());
        s.tone("ME/jiesuan", 6, 440);
        s.tone("SE/click", 0.8f, 523);
        s.tone("SE/hebing", 0.8f, 784);
        // Frames in real time until `at` seconds after the device opened.
        auto runUntil = [&](double at) {
            auto last = Clock::now();
            while (Clock::now() < opened + std::chrono::duration<double>(at)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                auto now = Clock::now();
                s.frame(std::chrono::duration<float>(now - last).count());
                last = now;
            }
        };
        tovrel::SoundManager& sound = s.sound();
        sound.Init();
        ASSERT_TRUE(sound.m_ASBGM->isPlaying());
        ASSERT_EQ(sound.m_ASBGM->clip()->name(), "cirmusic");
        runUntil(1.0);
        sound.PlayBGM(SoundName::jiesuan, 1);
        runUntil(1.8);
        float before = sound.m_ASBGM->time();
        sound.PlayBGM(SoundName::jiesuan, 1.5f);
        runUntil(3.5);
        EXPECT_GT(sound.m_ASBGM->time(), before + 1.5f) << "the same music went on";
        EXPECT_FLOAT_EQ(sound.m_ASBGM->pitch(), 1.5f);
        sound.StopBGM();
        sound.PlayEffect(SoundName::click, 1);
        sound.PlayEffect(SoundName::hebing, 1);
        runUntil(4.5);
    } // the device closes with the last holder and finishes the file

    Recording r = readWave(mix);
    ASSERT_GT(r.rate, 0) << "no recording";
    // Windows keep clear of each change: the driver mixes a little ahead of the clock.
    EXPECT_GT(r.rms(0.2, 0.9), 0.02) << "the main-screen music is heard";

    double at440 = r.level(1.25, 1.75, 440), at660 = r.level(1.25, 1.75, 660);
    EXPECT_GT(at440, 0.1) << "the tone at pitch 1";
    EXPECT_LT(at660, at440 / 10);

    double up440 = r.level(3.0, 3.45, 440), up660 = r.level(3.0, 3.45, 660);
    EXPECT_GT(up660, 0.1) << "pitch 1.5 plays 440 Hz as 660 Hz";
    EXPECT_LT(up440, up660 / 10);

    double c = r.level(3.75, 4.25, 523), h = r.level(3.75, 4.25, 784), none = r.level(3.75, 4.25, 650);
    EXPECT_GT(c, 0.05) << "the first effect";
    EXPECT_GT(h, 0.05) << "and the second, in the same frame";
    EXPECT_LT(none, std::min(c, h) / 10);
    EXPECT_LT(r.level(3.75, 4.25, 660), std::min(c, h) / 10) << "the music stopped";
}

} // namespace
