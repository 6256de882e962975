// A scene of the game played headless in-process with a script as the player's input.
#pragma once

#include "core/CoreFixture.h"

#include "engine/app/Script.h"

#include <gtest/gtest.h>

namespace exploretest {

class ScenePlay : public coretest::FolderTest {
protected:
    std::filesystem::path extra = coretest::freshFolder("input");
    std::unique_ptr<engine::Application> app;

    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(extra);
        coretest::FolderTest::TearDown();
    }
    // Opens the scene on this test's data folder and runs `frames` frames of the script.
    void open(const std::string& scene, const std::string& script, int frames) {
        coretest::spit(extra / "input.txt", script);
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.scenePath = scene;
        o.script = extra / "input.txt";
        app = std::make_unique<engine::Application>(o);
        app->resources() = engine::Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR});
        std::string err;
        ASSERT_TRUE(app->init(tovrel::installGame, &err)) << err;
        app->runFrames(frames);
    }
};

} // namespace exploretest
