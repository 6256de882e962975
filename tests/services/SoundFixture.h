// A silent sound scene for the sound service's tests: tones written to a temporary resource folder,
// an audio world without a device (its clocks still run), the tween runner and a settings store,
// and frames that move them all on.
#pragma once

#include "audio/AudioFiles.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "services/SoundManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace sound_test {

struct SoundScene {
    audio_test::TempDir dir;
    engine::Resources resources;
    engine::Settings settings;
    engine::anim::Tweens tweens;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::unique_ptr<engine::audio::AudioWorld> world;

    // openDevice: a real OpenAL device (the capture test); extra roots are searched after the tones.
    explicit SoundScene(bool openDevice = false, std::vector<std::filesystem::path> moreRoots = {}) {
        moreRoots.insert(moreRoots.begin(), dir.path);
        resources = engine::Resources(moreRoots);
        settings.setFile(dir.path / "settings.json");
        scene->setService<engine::Resources>(&resources);
        scene->setService<engine::Settings>(&settings);
        scene->setService<engine::anim::Tweens>(&tweens);
        world = std::make_unique<engine::audio::AudioWorld>(*scene, openDevice);
        scene->createNode("Main Camera");
    }
    ~SoundScene() {
        // Sources leave the world as they go.
        scene.reset();
        world.reset();
    }

    void tone(const std::string& path, float seconds, float freq) {
        audio_test::writeTone(dir.path / (path + ".wav"), seconds, freq, 0.5f);
    }
    tovrel::SoundManager& sound() { return *tovrel::SoundManager::Instance(*scene); }
    void frame(float dt = 1.0f / 60.0f) {
        scene->time().time += dt;
        scene->time().realTime += dt;
        scene->time().deltaTime = dt;
        scene->runUpdate();
        tweens.update(dt, dt);
        world->advance(dt);
    }
    void seconds(float s, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < s - 1e-4f; t += dt)
            frame(dt);
    }
};

} // namespace sound_test
