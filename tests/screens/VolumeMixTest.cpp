// The volume slider as the player hears it: OpenAL Soft's wave driver writes the mix to a file, and
// the music after the slider moves must be as much quieter as the slider says. Runs alone in its
// process (ctest gives every test one), because OpenAL reads its driver settings at its first call.
#include "screens/mUIScript.h"
#include "services/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

#include "audio/AudioFiles.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Lets the device mix for a while, in real time as a player would hear it.
void listen(engine::audio::AudioWorld& world, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        world.advance(0.02f);
    }
}

double rms(const std::vector<float>& pcm, int channels, int rate, double from, double to) {
    size_t a = static_cast<size_t>(from * rate) * channels, b = static_cast<size_t>(to * rate) * channels;
    double sum = 0;
    for (size_t i = a; i < b && i < pcm.size(); ++i)
        sum += static_cast<double>(pcm[i]) * pcm[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, b - a)));
}

TEST(VolumeMix, TheSliderTurnsTheMusicDownInTheMix) {
    audio_test::TempDir dir;
    auto mix = audio_test::recordMixInto(dir);
    audio_test::writeTone(dir.path / "ME" / "cirmusic.wav", 2.0f, 440, 0.8f);
    {
        engine::Resources resources({dir.path});
        engine::Scene scene;
        scene.setService<engine::Resources>(&resources);
        engine::audio::AudioWorld world(scene, true);
        ASSERT_TRUE(world.hasDevice());
        engine::Node& camera = scene.createNode("Main Camera");
        camera.addComponent<engine::audio::AudioListener>();
        auto& sound = camera.addComponent<tovrel::SoundManager>();
        sound.Init();
        auto& panel = scene.createNode("shezhi").addComponent<tovrel::mUIScript>();
        listen(world, 600);
        panel.musicValue(0.25f);
        EXPECT_FLOAT_EQ(sound.effectVolume(), 0.15f) << "effects follow at 0.6 times";
        listen(world, 600);
    } // the last holder closes the device, which finishes the file

    audio_test::Mix m = audio_test::readMix(mix);
    ASSERT_FALSE(m.pcm.empty()) << "no mix was written";
    double before = rms(m.pcm, m.channels, m.rate, 0.15, 0.5);
    double after = rms(m.pcm, m.channels, m.rate, 0.75, 1.1);
    ASSERT_GT(before, 0.05) << "the music was heard";
    EXPECT_NEAR(after / before, 0.25, 0.06) << "a quarter of the volume, a quarter of the loudness";
}

} // namespace
