// Frames nobody looks at are not rasterised; the frame asked for after them must show exactly what
// drawing every frame shows, though a growing sprite's raster sizes and a waving text depend on history.
#include "render/Harness.h"

#include <cstring>

using namespace testing_engine;

namespace {

nlohmann::json scene() {
    return {{"nodes",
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
}

// The same frames on both: the sprite grows a little each frame, as an animation would scale it.
void play(Harness& h, int frames, bool askLast) {
    Node& cat = h.node("cat");
    for (int i = 0; i < frames; ++i) {
        float s = 0.4f + 0.013f * static_cast<float>(i);
        cat.setLocalScale({s, s, 1});
        if (askLast && i == frames - 1) h.runtime->wantThisFrame();
        h.frame();
    }
}

TEST(UnseenFrames, TheFrameAskedForLooksAsIfEveryFrameWereDrawn) {
    for (int frames : {1, 7, 45, 121}) {
        Harness every(200, 200), asked(200, 200);
        asked.runtime->setDrawEveryFrame(false);
        every.load(scene());
        asked.load(scene());
        play(every, frames, false);
        play(asked, frames, true);
        EXPECT_EQ(asked.runtime->framesDrawn(), 1u) << frames;
        ASSERT_TRUE(asked.runtime->pictureCurrent());
        size_t bytes = static_cast<size_t>(every.surface->pitch) * static_cast<size_t>(every.surface->h);
        EXPECT_EQ(std::memcmp(every.surface->pixels, asked.surface->pixels, bytes), 0)
            << "after " << frames << " frames";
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
