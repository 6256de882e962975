// Frames nobody looks at are not rasterised; the frame asked for after them must show exactly what
// drawing every frame shows, though a growing sprite's raster sizes and a waving text depend on history.
#include "render/Harness.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace testing_engine;

namespace {

nlohmann::json scene(bool kitten = false) {
    nlohmann::json doc = {
        {"nodes",
         {{{"name", "cam"},
           {"tag", "MainCamera"},
           {"position", {0, 0, -10}},
           {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#203040"}}}}},
          {{"name", "cat"},
           {"components",
            {{{"type", "SpriteRenderer"}, {"sprite", "sprites/showcase/cat"}, {"size", {1, 1}}}}}},
          {{"name", "label"},
           {"position", {-0.9, 0.8, 0}},
           {"components",
            {{{"type", "WorldText"}, {"text", "小猫 wave"}, {"fontSize", 0.25}, {"color", "#ffffff"}},
             {{"type", "TextWave"}, {"amplitude", 0.1}, {"speed", 6}}}}}}}};
    if (kitten)
        doc["nodes"].push_back({{"name", "pen"},
                                {"position", {0.5, -0.5, 0}},
                                {"children",
                                 {{{"name", "kitten"},
                                   {"components",
                                    {{{"type", "SpriteRenderer"},
                                      {"sprite", "sprites/showcase/knob"},
                                      {"size", {0.3, 0.3}}}}}}}}});
    return doc;
}

// What changes from frame to frame besides the growing cat: each is history an unseen frame must keep.
struct Change {
    const char* what;
    std::function<void(Harness&, int)> at; // the frame's change
};

const Change kChanges[] = {
    {"nothing else", [](Harness&, int) {}},
    // Then stays, so the kitten's size settles.
    {"the kitten's parent grows",
     [](Harness& h, int i) {
         float s = 1.0f + 0.02f * static_cast<float>(std::min(i, 30));
         h.node("pen").setLocalScale({s, s, 1});
     }},
    {"the camera zooms",
     [](Harness& h, int i) {
         h.node("cam").getComponent<render::Camera>()->orthographicSize =
             1.0f + 0.01f * static_cast<float>(i % 30);
     }},
    {"the kitten walks and turns",
     [](Harness& h, int i) {
         Node& k = h.node("pen/kitten");
         k.setLocalPosition({0.01f * static_cast<float>(i), 0, 0});
         k.setLocalRotationDeg(static_cast<float>(i * 7 % 360));
     }},
    {"the kitten takes another image",
     [](Harness& h, int i) {
         h.node("pen/kitten")
             .getComponent<render::SpriteRenderer>()
             ->setSprite(i / 20 % 2 ? "sprites/showcase/spark" : "sprites/showcase/knob");
     }},
    // Long enough for the cat's many sizes to be let go while nobody looks.
    {"the cat hides a while", [](Harness& h, int i) { h.node("cat").setActive(i < 50 || i > 95); }},
};

// The same frames on both: the sprite grows a little each frame, as an animation would scale it.
void play(Harness& h, int frames, bool askLast, const Change& change) {
    Node& cat = h.node("cat");
    for (int i = 0; i < frames; ++i) {
        float s = 0.4f + 0.013f * static_cast<float>(i);
        cat.setLocalScale({s, s, 1});
        change.at(h, i);
        if (askLast && i == frames - 1) h.runtime->wantThisFrame();
        h.frame();
    }
}

TEST(UnseenFrames, TheFrameAskedForLooksAsIfEveryFrameWereDrawn) {
    for (const Change& change : kChanges)
        for (int frames : {1, 7, 45, 121}) {
            Harness every(200, 200), asked(200, 200);
            asked.runtime->setDrawEveryFrame(false);
            every.load(scene(true));
            asked.load(scene(true));
            play(every, frames, false, change);
            play(asked, frames, true, change);
            EXPECT_EQ(asked.runtime->framesDrawn(), 1u) << frames;
            ASSERT_TRUE(asked.runtime->pictureCurrent());
            size_t bytes = static_cast<size_t>(every.surface->pitch) * static_cast<size_t>(every.surface->h);
            EXPECT_EQ(std::memcmp(every.surface->pixels, asked.surface->pixels, bytes), 0)
                << change.what << ", after " << frames << " frames";
        }
}

TEST(UnseenFrames, AScreenshotWithoutNoticeDrawsTheStateAsItIs) {
    Harness h(200, 200);
    h.runtime->setDrawEveryFrame(false);
    h.load(scene());
    h.frames(3);
    EXPECT_EQ(h.runtime->framesDrawn(), 0u);
    EXPECT_FALSE(h.runtime->pictureCurrent());
    EXPECT_EQ(h.renderer->textures().textureCount(), 0u) << "no raster for frames nobody sees";
    h.runtime->drawNow();
    EXPECT_EQ(h.renderer->textures().textureCount(), 1u);
    EXPECT_TRUE(h.runtime->pictureCurrent());
    EXPECT_EQ(h.pixel(2, 2), 0x203040u) << "the camera's background";
    h.runtime->drawNow();
    EXPECT_EQ(h.runtime->framesDrawn(), 1u) << "a current picture is not drawn again";
}

} // namespace
