// A real mix: OpenAL Soft's wave driver writes what a played clip sounds like to a file, and the
// file must hold the tone. Runs alone in its process (ctest gives every test one), because
// OpenAL reads its driver settings once, at its first call.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

#include "AudioFiles.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace engine;
using namespace engine::audio;

TEST(AudioCapture, WaveDriverHearsWhatWasPlayed) {
    audio_test::TempDir dir;
    auto mix = audio_test::recordMixInto(dir);
    audio_test::writeTone(dir.path / "SE" / "beep.wav", 0.3f, 440, 0.5f);
    {
        Resources resources({dir.path});
        Scene scene;
        scene.setService<Resources>(&resources);
        AudioWorld world(scene, true);
        ASSERT_TRUE(world.hasDevice());
        auto& source = scene.createNode("speaker").addComponent<AudioSource>();
        source.setClipPath("SE/beep");
        ASSERT_NE(source.clip(), nullptr);
        EXPECT_NE(source.clip()->buffer(), 0u);
        source.play();
        EXPECT_TRUE(source.isPlaying());
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            world.advance(0.02f);
        }
        EXPECT_FALSE(source.isPlaying()) << "the device ended the clip";
    } // the last holder closes the device, which finishes the file

    audio_test::Mix recorded = audio_test::readMix(mix);
    ASSERT_FALSE(recorded.pcm.empty()) << sf_strerror(nullptr);
    const std::vector<float>& pcm = recorded.pcm;
    float peak = 0;
    size_t loud = 0;
    for (float s : pcm) {
        peak = std::max(peak, std::abs(s));
        if (std::abs(s) > 0.05f) ++loud;
    }
    double loudSeconds = static_cast<double>(loud) / recorded.channels / recorded.rate;
    EXPECT_GT(peak, 0.1f) << "not silent";
    EXPECT_GT(loudSeconds, 0.1) << "the tone lasts most of its 0.3 s";
    EXPECT_LT(loudSeconds, 0.4);
}

} // namespace
