// What ends up on screen: sprites, tint, flips, swaps, cameras, lines, the mask hole and world text.
#include "render/Harness.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

#include <filesystem>

using namespace testing_engine;

namespace {

constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kBlack = 0x000000;

// A 200 × 200 view two world units tall: 100 pixels per unit, world (0, 0) at pixel (100, 100).
nlohmann::json camera(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#000000"}};
    c.update(extra);
    return {{"name", "cam"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}, {"components", {c}}};
}

nlohmann::json spriteNode(nlohmann::json fields, nlohmann::json node = nlohmann::json::object()) {
    nlohmann::json c{{"type", "SpriteRenderer"}, {"sprite", "sprites/showcase/red"}, {"size", {1, 1}}};
    if (fields.is_object()) c.update(fields);
    nlohmann::json n{{"name", "s"}, {"components", {c}}};
    if (node.is_object()) n.update(node);
    return n;
}

TEST(Draw, SpriteCoversItsWorldRectangleAroundThePivot) {
    Harness h(200, 200);
    h.load({{"nodes",
             {camera(), spriteNode({}),
              spriteNode({{"pivot", {0, 0}}}, {{"name", "corner"}, {"position", {0.5, 0.5, 0}}})}}});
    h.frame();
    EXPECT_EQ(h.pixel(100, 100), kRed);
    EXPECT_EQ(h.pixel(52, 148), kRed);
    EXPECT_EQ(h.pixel(47, 100), kBlack);
    // Pivot at the bottom left: the second sprite starts at world (0.5, 0.5) and goes up and right.
    EXPECT_EQ(h.pixel(160, 40), kRed);
    EXPECT_EQ(h.pixel(160, 55), kBlack);
}

TEST(Draw, TintAlphaFlipAndSwap) {
    Harness h(200, 200);
    h.load({{"nodes", {camera(), spriteNode({{"sprite", "sprites/showcase/halves"}, {"size", {2, 1}}})}}});
    auto& sr = h.get<render::SpriteRenderer>("s");
    h.frame();
    EXPECT_EQ(h.pixel(50, 100), kRed);
    EXPECT_EQ(h.pixel(150, 100), kBlue);
    sr.flipX = true;
    h.frame();
    EXPECT_EQ(h.pixel(50, 100), kBlue);
    EXPECT_EQ(h.pixel(150, 100), kRed);
    sr.flipX = false;
    sr.color = {0.5f, 1, 1, 1};
    h.frame();
    EXPECT_TRUE(near(h.pixel(50, 100), 0x800000)) << std::hex << h.pixel(50, 100);
    sr.color = {1, 1, 1, 0.5f};
    h.frame();
    EXPECT_TRUE(near(h.pixel(50, 100), 0x800000)) << std::hex << h.pixel(50, 100);
    sr.color = Color::white();
    sr.setSprite("sprites/showcase/red");
    h.frame();
    EXPECT_EQ(h.pixel(150, 100), kRed);
}

TEST(Draw, RotatedSpriteTurnsAboutItsNode) {
    Harness h(200, 200);
    h.load({{"nodes", {camera(), spriteNode({}, {{"rotation", 45}})}}});
    h.frame();
    // A unit square turned 45°: its corner reaches 0.707 up, its old corner is now outside.
    EXPECT_EQ(h.pixel(100, 100 - 65), kRed);
    EXPECT_EQ(h.pixel(100 - 46, 100 - 46), kBlack);
}

TEST(Draw, SvgIsRasterisedOnceAtTheDrawnSize) {
    Harness h(200, 200);
    auto& tex = h.renderer->textures();
    SDL_Texture* a = tex.get("sprites/showcase/red", 100, 100);
    SDL_Texture* again = tex.get("sprites/showcase/red", 100, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, again);
    int w = 0, hgt = 0;
    SDL_QueryTexture(a, nullptr, nullptr, &w, &hgt);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(hgt, 100);
    // The aspect of the document holds: asked for 300 × 50 it covers both at 300 × 300.
    SDL_QueryTexture(tex.get("sprites/showcase/red", 300, 50), nullptr, nullptr, &w, &hgt);
    EXPECT_EQ(w, hgt);
    EXPECT_GE(w, 300);
    EXPECT_EQ(tex.get("sprites/showcase/no-such-sprite", 10, 10), nullptr);
    EXPECT_EQ(*tex.naturalSize("sprites/showcase/halves"), Vec2(200, 100));
    // Sizes nobody draws any more are let go.
    size_t before = tex.textureCount();
    for (int i = 0; i < 300; ++i)
        tex.endFrame();
    EXPECT_LT(tex.textureCount(), before);
}

TEST(Draw, PngSpritesLoadToo) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tovrel-png-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "sprites" / "blue.png").c_str()), 0);
    SDL_FreeSurface(s);
    Harness h(200, 200);
    h.resources.addRoot(dir);
    h.load({{"nodes",
             {camera(), spriteNode({{"sprite", "sprites/blue"}, {"size", {0, 0}}, {"pixelsPerUnit", 4}})}}});
    h.frame();
    EXPECT_EQ(h.pixel(100, 100), kBlue);
    EXPECT_EQ(h.pixel(100, 45), kBlack); // 4 px at 4 px per unit: one unit across
    fs::remove_all(dir);
}

TEST(Draw, CamerasDrawInDepthOrderAndCanBeSwitchedOff) {
    Harness h(200, 200);
    nlohmann::json second = camera({{"depth", 1}, {"clear", false}, {"orthographicSize", 2}});
    second["name"] = "cam2";
    second["tag"] = "Untagged";
    h.load({{"nodes", {camera(), second, spriteNode({})}}});
    h.frame();
    // The first camera draws the square large, the second draws it again at half size over it.
    EXPECT_EQ(h.pixel(60, 100), kRed);
    h.get<render::Camera>("cam").setEnabled(false);
    h.frame();
    EXPECT_EQ(h.pixel(60, 100), kBlack);
    EXPECT_EQ(h.pixel(100, 100), kRed);
    h.get<render::Camera>("cam2").setEnabled(false);
    h.frame();
    EXPECT_NE(h.pixel(100, 100), kRed); // no camera: only the background
}

TEST(Camera, ConversionsRoundTripForBothProjections) {
    Harness h(200, 100);
    h.load(
        {{"nodes",
          {camera(),
           {{"name", "persp"},
            {"position", {1, 2, -10}},
            {"components", {{{"type", "Camera"}, {"projection", "perspective"}, {"fieldOfView", 90}}}}}}}});
    auto& ortho = h.get<render::Camera>("cam");
    auto& persp = h.get<render::Camera>("persp");
    ortho.aspect = persp.aspect = 2.0f;
    // Orthographic: 2 units tall, 4 wide, centred on the camera's x, y.
    EXPECT_EQ(ortho.worldToScreen({1, 0.5f, 0}, 200, 100), Vec2(150, 25));
    EXPECT_EQ(ortho.screenToWorld({150, 25}, 200, 100), Vec3(1, 0.5f, 0));
    EXPECT_EQ(ortho.worldToViewport({-2, -1, 5}), Vec2(0, 0));
    // Perspective at 90°: at distance d the view is 2d tall. z = 0 is 10 away: 20 tall, 40 wide.
    EXPECT_EQ(persp.worldToViewport({1 + 10, 2 + 5, 0}), Vec2(0.75f, 0.75f));
    Vec3 back = persp.screenToWorld({150, 25}, 200, 100);
    EXPECT_NEAR(back.x, 11, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
    EXPECT_EQ(back.z, 0);
    Vec3 atFive = persp.screenToWorld({150, 25}, 200, 100, 5);
    EXPECT_NEAR(atFive.x, 1 + 5, 1e-4);
    EXPECT_NEAR(atFive.z, -5, 1e-4);
    // A farther sprite looks smaller; one behind the camera is not drawn.
    EXPECT_FLOAT_EQ(persp.worldToPixels(10, 200, 100).a, persp.worldToPixels(0, 200, 100).a / 2);
    EXPECT_FALSE(persp.visibleAt(-10.1f));
    EXPECT_TRUE(persp.visibleAt(0));
}

TEST(Draw, MaskOverlayLeavesAnEllipticalHole) {
    Harness h(200, 200);
    h.load({{"nodes",
             {camera({{"background", "#ffffff"}}), spriteNode({{"sprite", ""},
                                                               {"size", {2, 2}},
                                                               {"color", "#000000"},
                                                               {"material",
                                                                {{"name", "hole"},
                                                                 {"shader", "ellipseHole"},
                                                                 {"floats",
                                                                  {{"_CenterX", 0.5},
                                                                   {"_CenterY", 0.25},
                                                                   {"_Width", 0.3},
                                                                   {"_Height", 0.1},
                                                                   {"_LengthRate", 1},
                                                                   {"_Softness", 0}}}}}})}}});
    h.frame();
    // Hole centred at (0.5, 0.25) with half-axes 0.3 × 0.1 of the 200 px square: 60 × 20 px, y down.
    EXPECT_EQ(h.pixel(100, 50), 0xffffff);
    EXPECT_EQ(h.pixel(100 + 55, 50), 0xffffff);
    EXPECT_EQ(h.pixel(100 + 65, 50), kBlack);
    EXPECT_EQ(h.pixel(100, 50 + 25), kBlack);
    EXPECT_EQ(h.pixel(100, 150), kBlack);
    // The material is shared by name: growing the hole shows more.
    auto* mats = h.scene->service<render::Materials>();
    mats->get("hole")->setFloat("_LengthRate", 4);
    h.frame();
    EXPECT_EQ(h.pixel(100 + 110, 50), 0xffffff);
    EXPECT_EQ(h.pixel(100, 50 + 30), 0xffffff);
    // Turned, the overlay is a mesh instead of fills and a texture; the hole turns with it.
    auto& holder = h.node("s");
    holder.setLocalRotationDeg(90);
    mats->get("hole")->setFloat("_CenterY", 0.5f);
    mats->get("hole")->setFloat("_LengthRate", 1);
    h.frame();
    EXPECT_EQ(h.pixel(100, 100), 0xffffffu);
    EXPECT_EQ(h.pixel(100, 100 - 50), 0xffffffu); // the long axis now runs up the screen
    EXPECT_EQ(h.pixel(100 + 50, 100), kBlack);
    EXPECT_EQ(h.pixel(100, 100 - 90), kBlack);
    // A point on the rim counts as outside, as the overlay's touch test needs.
    render::Material m;
    m.floats = {
        {"_CenterX", 0.5f}, {"_CenterY", 0.5f}, {"_Width", 0.5f}, {"_Height", 0.5f}, {"_LengthRate", 1}};
    render::Rect r{0, 0, 2, 2};
    EXPECT_TRUE(render::inEllipseHole(r, {1.5f, 1}, m));
    EXPECT_FALSE(render::inEllipseHole(r, {2, 1}, m));
}

TEST(Draw, LinePointsCanBeMoved) {
    Harness h(200, 200);
    h.load({{"nodes",
             {camera(),
              {{"name", "line"},
               {"components",
                {{{"type", "LineRenderer"}, {"points", {{-0.8, 0.5}, {0.8, 0.5}}}, {"width", 0.2}}}}}}}});
    auto& line = h.get<render::LineRenderer>("line");
    h.frame();
    EXPECT_EQ(h.pixel(100, 50), 0xffffff);
    EXPECT_EQ(h.pixel(100, 70), kBlack);
    line.setPosition(1, {0.8f, -0.5f, 0});
    line.setPosition(7, {9, 9, 9}); // past the end: ignored
    h.frame();
    EXPECT_EQ(h.pixel(100, 100), 0xffffff);
    EXPECT_EQ(line.positionCount(), 2);
}

TEST(Draw, TrailFollowsAndFades) {
    Harness h(200, 200);
    h.load({{"nodes",
             {camera(),
              {{"name", "t"},
               {"components", {{{"type", "TrailRenderer"}, {"time", 0.2}, {"startWidth", 0.2}}}}}}}});
    Node& t = h.node("t");
    for (int i = 0; i < 10; ++i) {
        t.setLocalPosition({-0.8f + i * 0.1f, 0, 0});
        h.frame();
    }
    auto& trail = h.get<render::TrailRenderer>("t");
    EXPECT_GT(trail.pointCount(), 3u);
    EXPECT_NE(h.pixel(100 + 8, 100), kBlack); // near the head
    for (int i = 0; i < 30; ++i)
        h.frame();
    EXPECT_EQ(trail.pointCount(), 1u); // only the point where it stands
}

TEST(Draw, WorldTextDrawsChineseAndReusesItsGlyphs) {
    Harness h(200, 200);
    h.load({{"nodes",
             {camera(),
              {{"name", "t"},
               {"components", {{{"type", "WorldText"}, {"text", "猫猫"}, {"fontSize", 0.8}}}}}}}});
    h.frame();
    int lit = 0;
    for (int y = 50; y < 150; ++y)
        for (int x = 10; x < 190; ++x)
            lit += h.pixel(x, y) != kBlack;
    EXPECT_GT(lit, 500);
    EXPECT_EQ(h.pixel(5, 5), kBlack);
    render::FontFace* face = h.renderer->fonts().face("fonts/wqy-microhei", 80);
    ASSERT_NE(face, nullptr);
    const render::Glyph* g = &face->glyph(U'猫');
    h.frame();
    EXPECT_EQ(&face->glyph(U'猫'), g);
    EXPECT_EQ(face->pageCount(), 1u);
}

} // namespace
