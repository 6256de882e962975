// Sources without a device: state that follows play, stop, pitch, loop and the clip's length;
// overlapping one-shots; missing and broken clips; sources from scene data.
#include "engine/app/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/Module.h"
#include "engine/core/Bindings.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

#include "AudioFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace engine::audio;

// Plays sources in an AudioWorld that has no device, so a clip's progress depends only on the
// seconds a test passes to advance. The fixture writes two short tones into a temporary folder,
// offers them through the scene's Resources service and puts one source with the 0.5 s clip on a
// node. Tests set the source's state, play, advance and compare what it reports. The last test
// leaves the fixture aside and lets a Runtime and scene JSON create the sources.
class AudioTest : public ::testing::Test {
protected:
    // Member order matters: the folder is made first and removed last, and the scene is there
    // before the world that takes it and outlives it.
    audio_test::TempDir dir;
    Resources resources{{dir.path}};
    Scene scene;
    AudioWorld world{scene, false};
    AudioSource* source = nullptr;

    void SetUp() override {
        // The service and the tones must be in place before a clip is looked up, because a path
        // once found missing stays missing for the run.
        scene.setService<Resources>(&resources);
        audio_test::writeTone(dir.path / "SE" / "half.wav", 0.5f, 440, 0.5f);
        audio_test::writeTone(dir.path / "SE" / "tick.wav", 0.1f, 880, 0.5f);
        source = &scene.createNode("speaker").addComponent<AudioSource>();
        source->setClipPath("SE/half");
    }
};

struct PlayCase {
    const char* name;
    float pitch;
    bool loop;
    // Each pair is the seconds to advance and whether the source still plays afterwards. The steps
    // add up: 0.3, 0.15 and 0.1 check the clip at 0.3, 0.45 and 0.55 s.
    std::vector<std::pair<float, bool>> advanceThenPlaying;
};

class Playback : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(Playback, IsPlayingFollowsTheClipsLengthAtThePitch) {
    source->setPitch(GetParam().pitch);
    source->setLoop(GetParam().loop);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    float t = 0;
    for (auto [dt, playing] : GetParam().advanceThenPlaying) {
        world.advance(dt);
        t += dt;
        EXPECT_EQ(source->isPlaying(), playing) << "after " << t << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Audio, Playback,
    ::testing::Values(PlayCase{"Normal", 1, false, {{0.3f, true}, {0.15f, true}, {0.1f, false}}},
                      PlayCase{"Faster", 2, false, {{0.2f, true}, {0.1f, false}}},
                      PlayCase{"Slower", 0.5f, false, {{0.9f, true}, {0.2f, false}}},
                      PlayCase{"Looping", 1, true, {{0.4f, true}, {0.4f, true}, {5, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, StateRoundTripsAndStaysInRange) {
    EXPECT_NE(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.5f);
    source->setVolume(0.7f);
    source->setPitch(1.25f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f) << "mute keeps the volume";
    EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
    EXPECT_TRUE(source->mute());
    source->setVolume(3);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    source->setVolume(-1);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    source->setPitch(0);
    EXPECT_GT(source->pitch(), 0) << "a stopped pitch would never end";
}

TEST_F(AudioTest, LoopClearedWhilePlayingRunsToTheEndAndStopCuts) {
    source->setLoop(true);
    source->play();
    world.advance(1.2f);
    EXPECT_TRUE(source->isPlaying());
    // 1.2 s is two full passes of 0.5 s and 0.2 s of the third.
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    // Clearing the loop lets the current pass finish: at 0.2 + 0.25 = 0.45 s it still plays, at
    // 0.55 s it has ended.
    source->setLoop(false);
    world.advance(0.25f);
    EXPECT_TRUE(source->isPlaying());
    world.advance(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->play();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // Started again so that the inactive node is what ends it, not the stop above.
    source->play();
    scene.find("speaker")->setActive(false);
    EXPECT_FALSE(source->isPlaying()) << "a source that goes inactive stops";
}

TEST_F(AudioTest, OneShotsOverlapAtVolumeTimesScaleBesideTheMainClip) {
    auto tick = world.clip("SE/tick");
    source->setVolume(0.5f);
    source->setLoop(true);
    source->play();
    // The tick lasts 0.1 s. This one starts at 0 and the next at 0.05 s, so they end at 0.10 and
    // 0.15 s and overlap in between.
    source->playOneShot(tick, 0.6f);
    world.advance(0.05f);
    source->playOneShot(tick, 1.0f);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    // Asserted, because the next lines index both entries. Each holds source volume times scale:
    // 0.5 * 0.6 = 0.3 and 0.5 * 1 = 0.5.
    ASSERT_EQ(source->oneShotVolumes().size(), 2u);
    EXPECT_FLOAT_EQ(source->oneShotVolumes()[0], 0.3f);
    EXPECT_FLOAT_EQ(source->oneShotVolumes()[1], 0.5f);
    EXPECT_TRUE(source->isPlaying()) << "one-shots leave the main clip alone";

    source->setVolume(1.0f);
    EXPECT_FLOAT_EQ(source->oneShotVolumes()[0], 0.6f) << "the source's volume applies to what is sounding";
    source->setMute(true);
    // Mute shows as 0 here, while volume() goes on returning the number that was set.
    EXPECT_FLOAT_EQ(source->oneShotVolumes()[1], 0.0f);
    source->setMute(false);

    // Now at 0.11 s, past the first tick's end; the second is 0.06 s into its 0.1 s and ends with
    // the next step.
    world.advance(0.06f);
    EXPECT_EQ(source->oneShotsPlaying(), 1) << "the first is over";
    world.advance(0.05f);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_TRUE(source->isPlaying());

    // Five more than the limit are asked for and the count stays at the limit.
    for (int i = 0; i < AudioSource::kMaxOneShots + 5; ++i)
        source->playOneShot(tick);
    EXPECT_EQ(source->oneShotsPlaying(), AudioSource::kMaxOneShots);
    source->stop();
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(AudioTest, MissingOrBrokenClipsPlaySilenceAndAreCached) {
    auto missing = world.clip("SE/nothing");
    EXPECT_EQ(missing, nullptr);
    source->setClipPath("SE/nothing");
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // A null clip is accepted and takes up no one-shot slot.
    source->playOneShot(missing);
    EXPECT_EQ(source->oneShotsPlaying(), 0);

    // Once missing, always missing this run; a found clip is the same clip every time.
    audio_test::writeTone(dir.path / "SE" / "nothing.wav", 0.1f, 440, 0.5f);
    EXPECT_EQ(world.clip("SE/nothing"), nullptr);
    EXPECT_EQ(world.clip("SE/half"), world.clip("SE/half"));

    // The extension and the first bytes look like a wave file but the content cannot be decoded;
    // the result is null, the same as for a missing file.
    audio_test::writeBytes(dir.path / "SE" / "broken.wav", "RIFF....WAVE not a sound at all");
    EXPECT_EQ(world.clip("SE/broken"), nullptr);
    EXPECT_EQ(world.clip("../SE/half"), nullptr) << "paths stay inside the resources";
}

TEST_F(AudioTest, ClipsInOtherFormatsLoadByPathWithoutExtension) {
    audio_test::writeTone(dir.path / "ME" / "theme.ogg", 0.75f, 330, 0.4f);
    audio_test::writeTone(dir.path / "ME" / "night.flac", 0.25f, 330, 0.4f);
    // Asserted before the length is read, since a clip that fails to load is null.
    ASSERT_NE(world.clip("ME/theme"), nullptr);
    EXPECT_NEAR(world.clip("ME/theme")->length(), 0.75f, 0.01f);
    ASSERT_NE(world.clip("ME/night"), nullptr);
    EXPECT_NEAR(world.clip("ME/night")->length(), 0.25f, 0.01f);
}

TEST(AudioSceneData, SourcesAndTheListenerComeFromSceneFiles) {
    audio_test::TempDir dir;
    audio_test::writeTone(dir.path / "SE" / "开始.wav", 0.3f, 660, 0.5f);
    Runtime runtime{Resources({dir.path})};
    runtime.install(install);
    Scene& scene = runtime.scene();
    auto& systems = runtime.systems();
    auto* world = scene.service<AudioWorld>();
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->hasDevice()) << "headless never opens a device";

    auto doc = nlohmann::json::parse(R"({"nodes": [
        {"name": "Main Camera", "components": [{"type": "AudioListener", "volume": 0.8}]},
        {"name": "button", "components": [
            {"type": "AudioSource", "clip": "SE/开始", "volume": 0.7, "loop": true, "playOnAwake": true},
            {"type": "AudioSource", "clip": "SE/none", "playOnAwake": true}]}]})");
    SceneLoader loader(scene, runtime.registry(), runtime.resources());
    std::string error;
    ASSERT_TRUE(loader.loadSceneJson(doc, &error)) << error;
    auto sources = scene.find("button")->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.7f);
    EXPECT_EQ(sources[0]->clip()->name(), "开始");
    // The second source names a clip that has no file: the scene still loads and playOnAwake
    // leaves the source silent.
    EXPECT_FALSE(sources[1]->isPlaying());
    // A step of 1 s is longer than the 0.3 s clip, so only the loop flag from the scene data can
    // keep the first source playing.
    scene.time().deltaTime = 1.0f;
    systems[0]->frameUpdate(scene);
    EXPECT_TRUE(sources[0]->isPlaying()) << "looping";
}

} // namespace
