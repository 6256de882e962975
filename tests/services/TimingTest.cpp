// Countdowns on the physics step: when they call back at various step lengths, what their labels
// show, the 200 slots, failing callbacks and countdowns that end with their node.
#include "services/Timing.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using tovrel::TimingTool::Timing;

namespace {

struct Countdown : ::testing::Test {
    Scene scene;
    Node& host = scene.createNode("关卡");
    Timing& timing = host.addComponent<Timing>();
    ui::Text& label = scene.createNode("time").addComponent<ui::Text>();

    // One physics step of dt seconds, as the app runs it.
    void step(float dt = static_cast<float>(Time::kFixedStep)) {
        Time& t = scene.time();
        t.fixedDeltaTime = dt;
        t.inFixedStep = true;
        t.time += dt;
        scene.runFixedUpdate();
        ++t.stepCount;
        t.inFixedStep = false;
    }
    // Steps until the condition holds; the number of steps taken, or -1 after a limit.
    int stepsUntil(const std::function<bool()>& done, float dt = static_cast<float>(Time::kFixedStep)) {
        for (int n = 1; n <= 1000; ++n) {
            step(dt);
            if (done()) return n;
        }
        return -1;
    }
};

TEST_F(Countdown, CallsBackOnceItsTimeHasRunOutAtAnyStepLength) {
    struct Case {
        float seconds, step;
        int calledOnStep;
    } cases[] = {
        {1.0f, 1 / 60.0f, 61}, // at 0 after 60 steps; below it on the next
        {0.0f, 1 / 60.0f, 1},  {0.1f, 1 / 60.0f, 7},
        {1.0f, 0.02f, 51}, // 50 Hz: still one second, not 25 % more
        {2.5f, 1 / 30.0f, 76},
    };
    for (const Case& c : cases) {
        int calls = 0;
        ASSERT_TRUE(timing.开始携程([&] { ++calls; }, c.seconds));
        EXPECT_EQ(stepsUntil([&] { return calls > 0; }, c.step), c.calledOnStep)
            << c.seconds << " s at " << c.step;
        step(c.step);
        EXPECT_EQ(calls, 1) << "once";
        EXPECT_EQ(timing.使用中(), 0) << "the slot is free again";
    }
}

TEST_F(Countdown, TheLabelShowsTheRoundedSecondsLeft) {
    int calls = 0;
    timing.开始携程([&] { ++calls; }, 3, &label);
    EXPECT_EQ(label.text(), "") << "nothing before the first step";
    std::vector<std::pair<int, std::string>> seen; // (step, text) whenever the text changes
    for (int n = 1; n <= 181; ++n) {
        step();
        if (seen.empty() || seen.back().second != label.text()) seen.emplace_back(n, label.text());
    }
    // 3s from the first step; each whole second takes over once less than half a second is above it.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<int, std::string>{1, "3s"}));
    EXPECT_EQ(seen[1].second, "2s");
    EXPECT_EQ(seen[2].second, "1s");
    EXPECT_EQ(seen[3].second, "0s");
    EXPECT_NEAR(seen[1].first, 30, 1); // 2.5 s left
    EXPECT_NEAR(seen[2].first, 90, 1);
    EXPECT_NEAR(seen[3].first, 150, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(label.text(), "0s") << "the last label stays";
}

TEST_F(Countdown, TwoHundredSlotsThenRefusal) {
    int calls = 0;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(timing.开始携程([&] { ++calls; }, i < 100 ? 0.0f : 5.0f)) << i;
    bool refusedRan = false;
    EXPECT_FALSE(timing.开始携程([&] { refusedRan = true; }, 0));
    step();
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(timing.使用中(), 100);
    // Freed slots are taken again, lowest first.
    ASSERT_TRUE(timing.开始携程(nullptr, 1));
    EXPECT_TRUE(timing.委托池[0].是否使用);
    EXPECT_FALSE(timing.委托池[1].是否使用);
    for (int i = 0; i < 400; ++i)
        step();
    EXPECT_EQ(calls, 200);
    EXPECT_FALSE(refusedRan);
    EXPECT_EQ(timing.使用中(), 0);
}

TEST_F(Countdown, AFailingCallbackFreesItsSlotAndTheOthersGoOn) {
    std::vector<int> order;
    timing.开始携程([] { throw std::runtime_error("level gone"); }, 0);
    timing.开始携程([&] { order.push_back(1); }, 0);
    timing.开始携程([] { throw 42; }, 0.05f);
    timing.开始携程([&] { order.push_back(2); }, 0.05f);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(timing.使用中(), 0);
}

TEST_F(Countdown, ACallbackMayStartTheNextCountdown) {
    // A per-second loop, as a level's clock runs: each round starts the next from its callback.
    std::vector<uint64_t> at;
    std::function<void()> again = [&] {
        at.push_back(scene.time().stepCount);
        if (at.size() < 3) timing.开始携程(again, 0.5f);
    };
    timing.开始携程(again, 0.5f);
    for (int i = 0; i < 200; ++i)
        step();
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[1] - at[0], 31u) << "the new one counts from the next step";
    EXPECT_EQ(at[2] - at[1], 31u);
}

TEST_F(Countdown, ResetAndNodeRemovalEndCountdownsWithoutCallbacks) {
    int calls = 0;
    timing.开始携程([&] { ++calls; }, 0.1f, &label);
    timing.开始携程([&] { ++calls; }, 0.1f);
    timing.初始化();
    EXPECT_EQ(timing.委托池.size(), 200u);
    EXPECT_EQ(timing.使用中(), 0);
    timing.开始携程([&] { ++calls; }, 0.1f, &label);
    step();
    scene.destroy(label.node()); // a label that goes first is simply not written
    scene.flushDestroyed();
    step();
    scene.destroy(host);
    scene.flushDestroyed();
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(calls, 0);
}

TEST_F(Countdown, AResetFromACallbackLeavesTheNewPoolAlone) {
    int later = 0;
    timing.开始携程(
        [&] {
            timing.初始化();
            timing.开始携程([&] { ++later; }, 0.05f);
        },
        0);
    step();
    EXPECT_EQ(timing.使用中(), 1) << "the countdown started after the reset survives";
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(later, 1);
}

} // namespace
