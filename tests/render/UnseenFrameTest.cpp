// Frames nobody looks at are not rasterised; the frame asked for after them must show exactly what
// drawing every frame shows, though a growing sprite's raster sizes and a waving text depend on history.
#include "render/Harness.h"

#include "engine/core/ConfigContext.h"
#include "engine/io/FieldsJson.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace testing_engine;

namespace {

// full: a kitten in a pen and an interface besides the cat and its label; panel: a nine-sliced panel
// in the interface too.
nlohmann::json scene(bool full = false, bool panel = false) {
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
    // An interface over it: an image that keeps its aspect and a waving label.
    auto rect = [](const char* name, nlohmann::json size, nlohmann::json comps, nlohmann::json more = {}) {
        comps.insert(comps.begin(), nlohmann::json{{"type", "RectTransform"}, {"size", size}});
        nlohmann::json n{{"name", name}, {"components", comps}};
        if (!more.is_null()) n.update(more);
        return n;
    };
    nlohmann::json box =
        rect("box", {160, 160}, nlohmann::json::array(),
             {{"children",
               {rect("badge", {40, 30},
                     {{{"type", "Image"}, {"sprite", "sprites/showcase/knob"}, {"preserveAspect", true}}},
                     {{"position", {-50, 50, 0}}}),
                rect("title", {150, 30},
                     {{{"type", "Text"}, {"text", "小猫 ui"}, {"fontSize", 18}, {"color", "#ffffff"}},
                      {{"type", "TextWave"}, {"amplitude", 4}, {"speed", 5}}},
                     {{"position", {0, 10, 0}}})}}});
    if (panel)
        box["children"].push_back(rect("panel", {90, 40},
                                       {{{"type", "Image"},
                                         {"sprite", "sprites/showcase/panel"},
                                         {"imageType", "sliced"},
                                         {"border", 6}}},
                                       {{"position", {20, -40, 0}}}));
    if (full)
        doc["nodes"].push_back({{"name", "ui"},
                                {"components", {{{"type", "Canvas"}, {"referenceResolution", {200, 200}}}}},
                                {"children", {box}}});
    if (full)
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
    // Scene data read into the sprite as it runs: the knob's size is let go a while later.
    {"the kitten is given another image as scene data",
     [](Harness& h, int i) {
         if (i != 5) return;
         Node& kitten = h.node("pen/kitten");
         ConfigContext ctx(*h.scene, kitten);
         json::configure(*kitten.getComponent<render::SpriteRenderer>(),
                         {{"sprite", "sprites/showcase/spark"}}, ctx);
     }},
    // Long enough for the cat's many sizes to be let go while nobody looks.
    {"the cat hides a while", [](Harness& h, int i) { h.node("cat").setActive(i < 50 || i > 95); }},
    {"the badge grows, then stays",
     [](Harness& h, int i) {
         float k = static_cast<float>(std::min(i, 40));
         h.get<ui::RectTransform>("ui/box/badge").size = {40 + k, 30 + 0.5f * k};
     }},
    {"the interface box zooms",
     [](Harness& h, int i) {
         float s = 0.8f + 0.01f * static_cast<float>(i % 40);
         h.node("ui/box").setLocalScale({s, s, 1});
     }},
    {"the badge takes another image",
     [](Harness& h, int i) {
         h.get<ui::Image>("ui/box/badge")
             .setSprite(i / 20 % 2 ? "sprites/showcase/spark" : "sprites/showcase/knob");
     }},
    {"the badge and the panel hide a while",
     [](Harness& h, int i) {
         h.node("ui/box/badge").setActive(i < 50 || i > 95);
         if (Node* panel = h.scene->findPath("ui/box/panel"))
             panel->getComponent<ui::Image>()->color.a = i < 50 || i > 95 ? 1.0f : 0.0f;
     }},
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

// A stretched copy is kept once it is drawn on two frames running, which only drawn frames do, so a
// nine-sliced panel's first drawn frame may blend its edges apart from a kept copy's. What the cache holds
// must not differ: the same sizes, let go at the same frames.
TEST(UnseenFrames, TheCacheHoldsTheSizesDrawingEveryFrameHolds) {
    for (const Change& change : kChanges)
        for (int frames : {7, 45, 121, 300}) {
            Harness every(200, 200), unseen(200, 200);
            unseen.runtime->setDrawEveryFrame(false);
            every.load(scene(true, true));
            unseen.load(scene(true, true));
            play(every, frames, false, change);
            play(unseen, frames, false, change);
            EXPECT_EQ(unseen.runtime->framesDrawn(), 0u);
            EXPECT_EQ(every.renderer->textures().sizeCount(), unseen.renderer->textures().sizeCount())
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
