// Tweens (killed ones keep their value) and node particles (lifetimes, fades, restarts).
#include "render/Harness.h"

#include "engine/anim/FloatTween.h"
#include "engine/anim/Particles.h"
#include "engine/anim/Tween.h"
#include "engine/render/SpriteRenderer.h"

using namespace testing_engine;
using engine::anim::Tweens;

namespace {

// Steps time by fixed amounts and checks the values that tweens and particle emitters have written
// by then. The first test owns its Tweens object and calls update itself with steps of 1/60 s. The
// others load nodes through Harness and advance whole frames, so the service and the components
// run as part of a scene. Expected numbers follow from frame counts: 30 frames stand for half a
// second.
TEST(Tween, RunsToItsEndOrStopsWhereKilled) {
    Tweens t;
    float a = -1, b = -1;
    int doneA = 0, doneB = 0;
    auto ida = t.start(
        0, 10, 1, [&](float v) { a = v; }, engine::anim::Ease::Linear, [&] { ++doneA; });
    auto idb = t.start(
        0, 10, 1, [&](float v) { b = v; }, engine::anim::Ease::QuadOut, [&] { ++doneB; });
    EXPECT_EQ(a, 0); // the start value is applied at once
    for (int i = 0; i < 30; ++i)
        t.update(1.0f / 60, 1.0f / 60);
    EXPECT_NEAR(a, 5, 1e-3);
    // QuadOut at half time gives 1 - (1 - 0.5)² = 0.75 of the way, so 7.5 where the linear tween
    // has 5.
    EXPECT_NEAR(b, 7.5, 1e-3);
    EXPECT_TRUE(t.kill(idb));
    // A second kill with the same id finds nothing to stop and returns false.
    EXPECT_FALSE(t.kill(idb));
    float heldB = b;
    // These steps bring the total to 1.5 s, past the 1 s duration: a must stop at exactly 10 and
    // its end callback must count once, not once per further update.
    for (int i = 0; i < 60; ++i)
        t.update(1.0f / 60, 1.0f / 60);
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_EQ(doneA, 1);
    EXPECT_FLOAT_EQ(b, heldB);
    EXPECT_EQ(doneB, 0);
    EXPECT_FALSE(t.running(ida));
    EXPECT_EQ(t.count(), 0u);
}

TEST(Tween, DiesWithItsOwnerAndRunsInTheFrame) {
    Harness h(32, 32);
    h.load({{"nodes", {{{"name", "n"}}}}});
    auto* tweens = h.scene->service<Tweens>();
    Node& n = h.node("n");
    float v = 0;
    tweens->setOwner(tweens->start(0, 1, 0.5f, [&](float x) { v = x; }), NodeRef(&n));
    h.frames(15);
    EXPECT_NEAR(v, 0.5, 0.02);
    h.scene->destroy(n);
    h.frames(30);
    // With no owner to die with, the tween would have reached 1 within these 30 frames.
    EXPECT_NEAR(v, 0.5, 0.05);
    EXPECT_EQ(tweens->count(), 0u);
}

TEST(Tween, SceneTweensDriveNamedFieldsAndCopiesRunTheirOwn) {
    Harness h(32, 32);
    h.load({{"nodes",
             nlohmann::json::array({{{"name", "spin"},
                                     {"components", nlohmann::json::array({{{"type", "FloatTween"},
                                                                            {"component", "Transform"},
                                                                            {"property", "rotation"},
                                                                            {"from", 0},
                                                                            {"to", 90},
                                                                            {"duration", 1},
                                                                            {"repeat", "pingPong"}}})}}})}});
    Node& spin = h.node("spin");
    h.frames(30);
    EXPECT_NEAR(spin.localRotationDeg(), 45, 2);
    Node& copy = h.scene->instantiate(spin, nullptr);
    copy.getComponent<anim::FloatTween>()->stop();
    h.frames(45); // the original turns back after reaching 90
    // 30 + 45 frames are 1.25 s, so the tween is 0.25 s into its way back: 90 - 0.25 * 90 = 67.5.
    EXPECT_NEAR(spin.localRotationDeg(), 90 - 22.5, 2);
    EXPECT_NEAR(copy.localRotationDeg(), 0, 0.01); // it started over from 0 and was stopped there
}

TEST(Particles, BurstsFadeDieAndRestart) {
    Harness h(64, 64);
    h.load({{"nodes",
             {{{"name", "fx"},
               {"components",
                {{{"type", "ParticleEmitter"},
                  {"sprite", "sprites/showcase/spark"},
                  {"burst", 5},
                  {"rate", 0},
                  {"loop", false},
                  {"lifetime", {0.5, 0.5}},
                  {"maxParticles", 8},
                  {"startColor", "#ff000080"},
                  {"sortingOrder", -2}}}}}}}});
    auto& fx = h.get<anim::ParticleEmitter>("fx");
    Node& holder = h.node("fx");
    EXPECT_EQ(holder.childCount(), 5u);
    // Read only while the particle lives; its lifetime is 0.5 s.
    auto* first = holder.child(0)->getComponent<render::SpriteRenderer>();
    EXPECT_EQ(first->sortingOrder, -2);
    // Alpha 80 in hex is 128 of 255, about 0.502.
    EXPECT_NEAR(first->color.a, 0.5, 0.01);
    Vec3 start = holder.child(0)->localPosition();
    h.frames(15);
    // After 15 frames half the lifetime is gone and the starting alpha of 0.5 has faded to about
    // half of that.
    EXPECT_LT(first->color.a, 0.3f);
    EXPECT_NE(holder.child(0)->localPosition(), start);
    h.frames(20);
    // 35 frames are about 0.58 s, past every particle's 0.5 s, and with rate 0 and no loop nothing
    // replaces them.
    EXPECT_EQ(holder.childCount(), 0u);
    fx.emit(20);
    EXPECT_EQ(fx.aliveCount(), 8); // capped
    fx.restart();
    h.frame();
    // One fresh burst of 5; the 8 particles from emit do not carry over.
    EXPECT_EQ(holder.childCount(), 5u);
}

} // namespace
