// Clips and animators as the game drives them: play, play from start, cross-fades, parameters,
// events and enable/disable.
#include "render/Harness.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace testing_engine;
using engine::anim::Animator;
using engine::anim::Clip;
using engine::anim::ClipLibrary;

namespace {

// One frame at 60 per second, about 0.0167 s; the 0.02 tolerances below leave room for one frame
// on a one-second ramp from 0 to 1.
constexpr float kDt = 1.0f / 60.0f;

// A small scene for each test. Clips go into the library first, then the node whose animator names
// them is loaded, and run() steps the frames. Events are counted in calls under "node:argument",
// and a key that was never counted reads as 0.
struct Fixture {
    Harness h{64, 64};
    std::map<std::string, int> calls;

    Fixture() {
        // The key uses the node the event was delivered to, so an event with a target is counted
        // under the child's name.
        h.bindings.add("Test.mark", [this](Node& n, const nlohmann::json& a) {
            ++calls[n.name() + ":" + (a.is_string() ? a.get<std::string>() : "")];
        });
    }
    void clip(const std::string& name, const nlohmann::json& doc) {
        std::string err;
        auto c = Clip::fromJson(doc, name, &err);
        // A failed ASSERT leaves only this helper; the test itself goes on without the clip.
        ASSERT_TRUE(c) << err;
        h.scene->service<ClipLibrary>()->add(name, *c);
    }
    // A node "a" with a sprite, a child "kid" and an animator.
    void animated(const nlohmann::json& animator) {
        nlohmann::json a = animator;
        a["type"] = "Animator";
        nlohmann::json sprite{{"type", "SpriteRenderer"}, {"sprite", "sprites/showcase/red"}};
        nlohmann::json node{{"name", "a"},
                            {"components", nlohmann::json::array({sprite, a})},
                            {"children", nlohmann::json::array({{{"name", "kid"}}})}};
        h.load({{"nodes", nlohmann::json::array({node})}});
    }
    Animator& anim() { return h.get<Animator>("a"); }
    float x() { return h.node("a").localPosition().x; }
    float alpha() { return h.get<render::SpriteRenderer>("a").color.a; }
    // Rounds to whole frames, so a quotient just under 6 for 0.1 s still runs 6 frames and not 5.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i)
            h.frame(kDt);
    }
};

// A clip moving x evenly between two values, with no "length" of its own: the last key sets it.
nlohmann::json ramp(float from, float to, float length = 1, nlohmann::json events = nlohmann::json::array()) {
    return {{"tracks", {{{"property", "position.x"}, {"keys", {{0, from}, {length, to}}}}}},
            {"events", events}};
}

// Each document breaks one rule, and the error must contain the given piece of text, so the
// message has to name the actual fault and not just report failure.
TEST(Clip, MalformedClipsSayWhy) {
    struct Bad {
        nlohmann::json doc;
        const char* reason;
    } bad[] = {
        {nlohmann::json::array(), "JSON object"},
        {{{"tracks", {{{"property", "position"}}}}}, "non-empty \"keys\""},
        {{{"tracks", {{{"property", "position"}, {"keys", {{0, "left"}}}}}}}, "[time, value]"},
        {{{"tracks", {{{"property", "active"}, {"keys", {{0, 1}}}}}}}, "true or false"},
        {{{"events", {{{"time", 1}}}}}, "\"op\""},
        {{{"length", -1}}, "negative"},
    };
    for (const Bad& b : bad) {
        std::string err;
        EXPECT_FALSE(Clip::fromJson(b.doc, "x", &err)) << b.reason;
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
}

// The clip gives no "length", so it takes the latest key time, 2. Tracks are split into one curve
// per number, in track order: 0 and 1 are position, 2 rotation, 3 and 4 scale, 5 to 8 color.
TEST(Clip, TracksSampleBetweenAndBeyondTheirKeys) {
    std::string err;
    auto c =
        Clip::fromJson({{"tracks",
                         {{{"property", "position"}, {"keys", {{0, {0, 0}}, {2, {4, -2}}}}},
                          {{"property", "rotation"}, {"interp", "step"}, {"keys", {{0, 10}, {1, 20}}}},
                          {{"property", "scale"}, {"interp", "smooth"}, {"keys", {{0, 1}, {1, 3}, {2, 1}}}},
                          {{"property", "color"}, {"keys", {{0, "#ff000080"}}}}}}},
                       "c", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_FLOAT_EQ(c->length, 2);
    // position with two numbers drives x and y only; scale gets x and y; color all four channels.
    ASSERT_EQ(c->floats.size(), 2u + 1u + 2u + 4u);
    EXPECT_EQ(c->floats[0].field, "position.x");
    // Halfway between 0 and 4 at time 1; the next check samples past the last key, where the value
    // holds at -2.
    EXPECT_FLOAT_EQ(c->floats[0].sample(1), 2);
    EXPECT_FLOAT_EQ(c->floats[1].sample(3), -2);
    // A stepped track keeps 10 right up to the key at 1, then jumps to 20 without blending.
    EXPECT_FLOAT_EQ(c->floats[2].sample(0.99f), 10);
    EXPECT_FLOAT_EQ(c->floats[2].sample(1), 20);
    EXPECT_FLOAT_EQ(c->floats[3].sample(1), 3);
    // The wide tolerance accepts any smooth curve passing near the middle of 1 and 3.
    EXPECT_NEAR(c->floats[3].sample(0.5f), 2, 0.3);
    // Curve 8 is alpha, and the hex pair 80 is 128 of 255.
    EXPECT_NEAR(c->floats[8].sample(0), 128 / 255.0, 1e-3);
}

TEST(Animator, CrossFadeEndsExactlyOnTheNewState) {
    Fixture f;
    f.clip("A", {{"loop", true},
                 {"tracks",
                  {{{"property", "position.x"}, {"keys", {{0, 0}, {1, 0}}}},
                   {{"property", "alpha"}, {"keys", {{0, 0.25}}}}}}});
    f.clip("B", {{"loop", true}, {"tracks", {{{"property", "position.x"}, {"keys", {{0, 10}, {1, 10}}}}}}});
    f.animated({{"states", {{{"name", "A"}, {"clip", "A"}}, {{"name", "B"}, {"clip", "B"}}}}});
    auto& a = f.anim();
    f.run(0.5f);
    EXPECT_EQ(a.currentStateName(), "A");
    a.crossFade("B", 0.5f); // half of A's second
    // The new state is reported as current as soon as the fade begins, not when it ends.
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_TRUE(a.isInTransition());
    f.run(0.25f);
    // Halfway through the fade x is midway between 0 and 10; one frame shifts it by about 0.33,
    // within the tolerance.
    EXPECT_NEAR(f.x(), 5, 0.5);
    f.run(0.3f);
    EXPECT_FALSE(a.isInTransition());
    // The fade is over after 0.55 s, and the exact comparison shows that nothing of A's 0 is still
    // mixed in.
    EXPECT_FLOAT_EQ(f.x(), 10);
    EXPECT_FLOAT_EQ(f.alpha(), 0.25f); // B leaves alpha where A put it
    a.crossFade("B", 0.5f);            // already there: nothing happens
    EXPECT_FALSE(a.isInTransition());
}

TEST(Animator, EventsFireOncePerPass) {
    Fixture f;
    f.clip("loop", {{"loop", true},
                    {"length", 1},
                    {"events",
                     {{{"time", 0}, {"op", "Test.mark"}, {"arg", "start"}},
                      {{"time", 0.5}, {"op", "Test.mark"}, {"arg", "mid"}, {"target", "kid"}}}}});
    f.clip("once", {{"length", 0.5}, {"events", {{{"time", 0.5}, {"op", "Test.mark"}, {"arg", "end"}}}}});
    f.animated({{"states", {{{"name", "loop"}, {"clip", "loop"}}, {{"name", "once"}, {"clip", "once"}}}}});
    // Passes begin at 0, 1 and 2 s and reach their middle at 0.5, 1.5 and 2.5 s, so both events
    // are due three times, the one at time 0 included.
    f.run(2.75f);
    EXPECT_EQ(f.calls["a:start"], 3);
    EXPECT_EQ(f.calls["kid:mid"], 3);
    f.anim().play("once");
    // Runs far past the half-second clip: an event on the very last moment must fire, and must not
    // repeat while the finished state is held.
    f.run(2);
    EXPECT_EQ(f.calls["a:end"], 1);
}

TEST(Animator, PlayFromStartRestartsARunningState) {
    Fixture f;
    f.clip("A", ramp(0, 1, 1, {{{"time", 0.1}, {"op", "Test.mark"}, {"arg", "e"}}}));
    f.animated({{"states", {{{"name", "A"}, {"clip", "A"}}}}});
    auto& a = f.anim();
    f.run(0.5f);
    EXPECT_NEAR(f.x(), 0.5, 0.02);
    a.play("A"); // already playing: keeps going
    f.run(0.1f);
    EXPECT_NEAR(f.x(), 0.6, 0.02);
    EXPECT_EQ(f.calls["a:e"], 1);
    a.playFromStart("A");
    EXPECT_FLOAT_EQ(f.x(), 0); // applied at once
    // Passes the event at 0.1 s a second time, since the restart also rewinds the events.
    f.run(0.2f);
    EXPECT_EQ(f.calls["a:e"], 2);
}

// Switching the animator off freezes x where it was instead of restoring it. Switching it on again
// applies the clip's first frame at once, with no frame run in between.
TEST(Animator, DisabledLeavesPropertiesAndEnablingStartsOver) {
    Fixture f;
    f.clip("A", ramp(0, 1));
    f.animated({{"states", {{{"name", "A"}, {"clip", "A"}}}}});
    auto& a = f.anim();
    f.run(0.5f);
    float held = f.x();
    a.setEnabled(false);
    f.run(0.3f);
    EXPECT_FLOAT_EQ(f.x(), held);
    a.setEnabled(true);
    EXPECT_FLOAT_EQ(f.x(), 0);
    EXPECT_EQ(a.currentStateName(), "A");
}

// Two kinds of transition: one from any state as soon as the parameter matches, and one that also
// waits for its exit time, where 1 means a full pass of the clip.
TEST(Animator, ParameterAndExitTimeTransitions) {
    Fixture f;
    f.clip("idle", {{"loop", true}, {"length", 1}});
    f.clip("in", ramp(0, 5, 0.5));
    f.clip("out", ramp(5, -5, 0.5));
    f.animated({{"states",
                 {{{"name", "idle"}, {"clip", "idle"}},
                  {{"name", "in"}, {"clip", "in"}},
                  {{"name", "out"}, {"clip", "out"}}}},
                {"parameters", {{"状态", 0}}},
                {"transitions",
                 {{{"from", "Any"}, {"to", "in"}, {"parameter", "状态"}, {"equals", 1}},
                  {{"from", "in"}, {"to", "out"}, {"parameter", "状态"}, {"equals", 2}, {"exitTime", 1}}}}});
    auto& a = f.anim();
    f.run(0.2f);
    EXPECT_EQ(a.currentStateName(), "idle");
    a.setInteger("状态", 1);
    f.run(0.1f);
    EXPECT_EQ(a.currentStateName(), "in");
    a.setInteger("状态", 2);
    // Brings "in" to about 0.3 s of its 0.5 s, so the parameter already matches but the exit time
    // has not come.
    f.run(0.2f);
    EXPECT_EQ(a.currentStateName(), "in"); // waits for the clip to finish
    f.run(0.5f);
    EXPECT_EQ(a.currentStateName(), "out");
    f.run(1);
    // "out" does not loop, so it holds its last key.
    EXPECT_FLOAT_EQ(f.x(), -5);
}

TEST(Animator, ACopiedNodeAnimatesItsOwnChildren) {
    Fixture f;
    f.clip("kid", {{"tracks", {{{"path", "kid"}, {"property", "position.y"}, {"keys", {{0, 0}, {1, 3}}}}}}});
    f.animated({{"states", {{{"name", "k"}, {"clip", "kid"}}}}});
    Node& copy = f.h.scene->instantiate(f.h.node("a"), nullptr);
    // Switched off before any frame runs, so its own child must stay at 0; if the copy's animator
    // were still bound to the original's child, the last check would fail.
    f.h.node("a").setActive(false);
    f.run(1.1f);
    EXPECT_FLOAT_EQ(copy.find("kid")->localPosition().y, 3);
    EXPECT_FLOAT_EQ(f.h.node("a/kid").localPosition().y, 0);
}

// Numbers blend between keys, while sprites and the active flag switch at the key: at 0.6 s both
// have already taken their second value.
TEST(Animator, AnyFloatFieldByNameAndSpriteSwaps) {
    Fixture f;
    f.clip("c", {{"tracks",
                  {{{"component", "SpriteRenderer"}, {"property", "color.g"}, {"keys", {{0, 0}, {1, 0.5}}}},
                   {{"property", "sprite"},
                    {"keys", {{0, "sprites/showcase/red"}, {0.5, "sprites/showcase/halves"}}}},
                   {{"property", "active"}, {"path", "kid"}, {"keys", {{0, true}, {0.5, false}}}}}}});
    f.animated({{"states", {{{"name", "c"}, {"clip", "c"}}}}});
    auto& sr = f.h.get<render::SpriteRenderer>("a");
    EXPECT_EQ(sr.sprite(), "sprites/showcase/red");
    f.run(0.6f);
    EXPECT_EQ(sr.sprite(), "sprites/showcase/halves");
    EXPECT_FALSE(f.h.node("a/kid").activeSelf());
    f.run(0.5f);
    EXPECT_FLOAT_EQ(sr.color.g, 0.5f);
}

// A game's own kind of image: clips reach the fields it inherits.
class GameImage : public ComponentOf<GameImage, ui::Image> {
public:
    // The scene document below names the component by this string.
    static constexpr const char* kTypeName = "GameImage";
};

// One track names no component and the other names the base class Image; both must find the field
// on the derived component. The type has to be registered before the scene that uses it is loaded.
TEST(Animator, ClipsReachFieldsOfDerivedComponents) {
    Fixture f;
    f.h.registry.add<GameImage>();
    f.clip("fill", {{"tracks",
                     {{{"property", "fillAmount"}, {"keys", {{0, 0}, {1, 1}}}},
                      {{"property", "Image.color.r"}, {"keys", {{0, 1}, {1, 0}}}}}}});
    // Loaded directly because animated() would add a SpriteRenderer, and this node is to have only
    // the derived image.
    f.h.load({{"nodes", nlohmann::json::array(
                            {{{"name", "g"},
                              {"components", nlohmann::json::array(
                                                 {{{"type", "GameImage"}},
                                                  {{"type", "Animator"},
                                                   {"states", {{{"name", "f"}, {"clip", "fill"}}}}}})}}})}});
    f.run(0.5f);
    auto& img = f.h.get<GameImage>("g");
    // At half a second the rising fill and the falling red both pass 0.5.
    EXPECT_NEAR(img.fillAmount, 0.5, 0.02);
    EXPECT_NEAR(img.color.r, 0.5, 0.02);
}

} // namespace
