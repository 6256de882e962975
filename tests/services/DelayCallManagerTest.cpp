// Keyed delayed calls, driven frame by frame as the app drives them.
#include "services/DelayCallManager.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using tovrel::DelayCallManager;

namespace {

// The scene has a bg_map node because Instance returns null without one, and dcm() dereferences
// the result unchecked. Time moves only through frame(), so every delay can be counted in frames.
struct Calls : ::testing::Test {
    Scene scene;
    std::vector<std::string> log;
    void SetUp() override { scene.createNode("bg_map"); }
    DelayCallManager& dcm() { return *DelayCallManager::Instance(scene); }
    // One 1/60 s frame; real time runs twice as fast as game time here to tell them apart.
    void frame() {
        scene.time().time += Time::kFixedStep;
        scene.time().realTime += 2 * Time::kFixedStep;
        scene.runUpdate();
        // Counted after the update, so a callback reads the number of the frame it runs in.
        ++scene.time().frameCount;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    DelayCallManager::Action note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
};

TEST_F(Calls, InstanceLivesOnBgMapAndIsReused) {
    DelayCallManager* a = DelayCallManager::Instance(scene);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(&a->node(), scene.find("bg_map"));
    EXPECT_EQ(DelayCallManager::Instance(scene), a);
    Scene empty;
    EXPECT_EQ(DelayCallManager::Instance(empty), nullptr);
}

TEST_F(Calls, FrameGameAndRealTime) {
    dcm().DelayFrame(note("frame"));
    dcm().DelayTime(0.5f, note("game"));
    dcm().DelayRealTime(0.5f, note("real"));
    frame(); // the service starts this frame; the frame call is for the next one
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"frame"}));
    // Two frames have run, so this makes 15: real time is 15 × 2/60 = 0.5 s while game time is
    // only 0.25 s, and the game call is still waiting.
    frames(13); // 15 frames: real 0.5 s
    EXPECT_EQ(log.back(), "real");
    frames(15); // 30 frames: game 0.5 s
    EXPECT_EQ(log.back(), "game");
    EXPECT_EQ(dcm().pendingCount(), 0u);
}

// 0.1 s is 6 frames and 0.2 s is 12, so 20 frames cover both. If "old" had survived, it would be
// in the log too.
TEST_F(Calls, ANewerCallUnderTheSameKeyReplacesThePendingOne) {
    dcm().DelayTime(0.1f, note("old"), "tip");
    dcm().DelayTime(0.2f, note("new"), "tip");
    dcm().DelayTime(0.1f, note("a"));
    dcm().DelayTime(0.1f, note("b"));
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "new"})) << "calls without a key cannot clash";
}

TEST_F(Calls, RemoveCancelsOnlyItsKey) {
    dcm().DelayTime(0.1f, note("kept"), "x");
    dcm().DelayTime(0.1f, note("gone"), "y");
    dcm().Remove("y");
    // Removing an unknown key does nothing.
    dcm().Remove("never-registered");
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

// 0.25 s is 15 frames. The 120 frames leave room for eight intervals, so a fourth call would show
// up. A count of 0 never calls at all.
TEST_F(Calls, RepeatCallsTimesTimesAtEachInterval) {
    std::vector<uint64_t> at;
    dcm().Repeat(0.25f, 3, [&] { at.push_back(scene.time().frameCount); });
    dcm().Repeat(0.25f, 0, note("never"));
    frames(120);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[1] - at[0], 15u);
    EXPECT_EQ(at[2] - at[1], 15u);
    EXPECT_TRUE(log.empty());
}

// Both calls are due on the same frame, the throwing one first. The exception must not escape
// runUpdate, or it would end the test here.
TEST_F(Calls, ACallThatThrowsDoesNotStopTheOthers) {
    dcm().DelayFrame([] { throw std::runtime_error("boom"); });
    dcm().DelayFrame(note("after"));
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(Calls, CallsDieWithTheirNode) {
    dcm().DelayTime(0.1f, note("orphan"));
    scene.destroy(scene.find("bg_map"));
    // The node is really gone before time moves on. dcm() can't be used after this, as Instance
    // would find no bg_map.
    scene.flushDestroyed();
    frames(10);
    EXPECT_TRUE(log.empty());
}

} // namespace
