// The curtain into and out of a level: the level loads and the screen behind it closes only while the
// curtain covers everything, once each, and a new play replaces the callbacks of the old one.
#include "services/zhuanchang.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tovrel::zhuanchang;

struct Curtain {
    engine::Scene scene;
    engine::Node& node = scene.createNode("转场");
    zhuanchang& z = node.addComponent<zhuanchang>();
    std::string log;

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            z.fixedUpdate();
    }
};

TEST(Transition, LoadsAndClosesThePreviousScreenOnlyWhileCovered) {
    Curtain c;
    c.z.播放探索加载([&] { c.log += "load "; }, [&] { c.log += "close "; }, [&] { c.log += "end "; });
    c.steps(17); // not yet covered: 0.3 s is 18 steps
    EXPECT_EQ(c.log, "");
    c.steps(1);
    EXPECT_EQ(c.log, "load close ");
    c.steps(20);
    EXPECT_EQ(c.log, "load close ");
    EXPECT_TRUE(c.z.播放中());
    c.steps(30);
    EXPECT_EQ(c.log, "load close end ");
    EXPECT_FALSE(c.z.播放中());
    c.steps(60);
    EXPECT_EQ(c.log, "load close end "); // each once
}

TEST(Transition, ANewPlayReplacesTheCallbacksOfOneStillRunning) {
    Curtain c;
    c.z.播放探索加载([&] { c.log += "first "; }, nullptr, nullptr);
    c.steps(5);
    c.z.播放探索返回([&] { c.log += "second "; }, nullptr, nullptr);
    c.steps(80);
    EXPECT_EQ(c.log, "second ");
}

TEST(Transition, WithoutACurtainTheWayThroughHappensAtOnce) {
    engine::Scene scene;
    std::string log;
    zhuanchang::经过(
        scene, true, [&] { log += "load "; }, [&] { log += "close "; });
    EXPECT_EQ(log, "load close ");
}

} // namespace
