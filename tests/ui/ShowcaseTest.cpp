// The showcase scene through the real app, headless: it loads cleanly and lays out in a phone-shaped
// and a 16:9 window. Screenshots go to $TOVREL_SHOT_DIR when it is set.
#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Shot {
    int w, h;
    const char* file;
};

TEST(Showcase, LoadsAndLaysOutInBothWindowShapes) {
    fs::path data = fs::temp_directory_path() / ("tovrel-showcase-" + std::to_string(::getpid()));
    const char* dir = std::getenv("TOVREL_SHOT_DIR");
    for (Shot s : {Shot{1080, 1920, "showcase-portrait.png"}, Shot{1920, 1080, "showcase-wide.png"}}) {
        engine::AppOptions o;
        o.headless = true;
        o.width = s.w, o.height = s.h;
        o.scenePath = "scenes/showcase";
        o.dataDir = data;
        engine::Application app(o);
        app.resources().addRoot(TOVREL_GEN_ASSET_DIR);
        std::string err;
        ASSERT_TRUE(app.init({}, &err)) << err;
        app.runFrames(90);
        engine::Scene& scene = app.scene();
        // The title stays at the top edge and the panel in the middle, whatever the window.
        engine::Node* title = scene.findPath("Canvas/title");
        ASSERT_NE(title, nullptr);
        auto l = engine::ui::Canvas::layoutOf(*title);
        ASSERT_TRUE(l);
        float scale = std::min(s.w / 1080.0f, s.h / 1920.0f);
        EXPECT_NEAR(l->toPixels.apply({0, l->rect.y + l->rect.h}).y, 50 * scale, 0.5);
        EXPECT_NEAR(l->toPixels.apply({0, 0}).x, s.w / 2.0f, 0.5);
        auto* list = scene.findPath("Canvas/panel/list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->childCount(), 4u); // the template and three copies
        if (dir) {
            EXPECT_TRUE(app.saveScreenshot(fs::path(dir) / s.file, &err)) << err;
        }
    }
    fs::remove_all(data);
}

} // namespace
