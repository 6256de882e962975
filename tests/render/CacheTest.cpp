// What the caches keep must draw as the plain way would: document sizes read without rasterising,
// turned sprites, a glyph atlas that grows under laid-out text, the clear left out under a ground, and
// images copied straight onto the frame.
#include "render/Harness.h"

#include "engine/io/Files.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"

#include <SDL_image.h>
#include <cmath>
#include <vector>

using namespace testing_engine;

namespace {

std::vector<uint32_t> picture(const Harness& h) {
    std::vector<uint32_t> out;
    for (int y = 0; y < h.surface->h; ++y)
        for (int x = 0; x < h.surface->w; ++x)
            out.push_back(h.pixel(x, y));
    return out;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tol) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += !near(a[i], b[i], tol);
    return n;
}

TEST(Cache, SvgSizeIsReadAsTheRasteriserWouldMakeIt) {
    const char* body = "><rect width='10' height='10' fill='#f00'/></svg>";
    struct Case {
        const char* root;
        bool readable;
    };
    const Case cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width=\"256\" height=\"128\" viewBox=\"0 0 10 10\"", true},
        {"<?xml version='1.0'?><!-- an <svgish> comment --><svg width='30pt' height='1in'", true},
        {"<svg\n  height = '20.5mm'\n  width='2cm'", true},
        {"<svg viewBox='0,0,64.2,32'", true},
        {"<svg width='100.4px' height='7'", true},
        // Relative or missing sizes are left to the rasteriser.
        {"<svg width='50%' height='10'", false},
        {"<svg width='10'", false},
        {"<svg", false},
        {"<svg data-width='10' data-height='20'", false},
    };
    for (const Case& c : cases) {
        std::string doc = std::string(c.root) + body;
        auto size = render::svgDocumentSize(doc);
        ASSERT_EQ(size.has_value(), c.readable) << doc;
        if (!size) continue;
        SDL_Surface* s = render::loadImageSurface(doc, false, 0, 0);
        ASSERT_NE(s, nullptr) << doc;
        EXPECT_EQ(*size, Vec2(static_cast<float>(s->w), static_cast<float>(s->h))) << doc;
        SDL_FreeSurface(s);
    }
}

// A large image is made in rows side by side; put together they must look like the image made whole.
// The rasteriser steps along an edge from where it enters the raster, so a long edge may land a
// few hundredths of a pixel apart: its edge pixels differ a little, nothing else does.
TEST(Cache, SvgRowsLookLikeTheWholeRaster) {
    struct Case {
        std::string doc;
        int w, h;
    };
    auto shipped = [](const char* path) { return *readFile(std::string(TOVREL_ASSET_DIR) + "/" + path); };
    const std::string shapes =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-3 5 40 30'><circle cx='17' cy='20' r='13' "
        "fill='#3a6' stroke='#123' stroke-width='1.5'/><path d='M-3 5 L37 35' stroke='#f00'/></svg>";
    const Case cases[] = {
        {shipped("sprites/map/ground.svg"), 1080, 1920},
        {shipped("sprites/map/ground.svg"), 333, 592}, // scaled down, odd sizes
        {shipped("sprites/ui/store_panel.svg"), 1080, 330},
        {shapes, 401, 301}, // a view box away from the origin, at no whole scale
        {"<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='#00f'/></svg>", 64, 64},
    };
    // Premultiplied, as they are seen: see-through pixels may keep any colour.
    auto seen = [](uint32_t p, int shift) { return ((p >> shift) & 0xff) * (p >> 24) / 255; };
    for (const Case& c : cases) {
        SDL_Surface* whole = render::loadImageSurface(c.doc, true, c.w, c.h);
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->w, c.w);
        ASSERT_EQ(whole->h, c.h);
        // Uneven cuts, one a single row.
        const int cuts[] = {0, c.h / 3, c.h / 3 + 1, c.h * 4 / 5, c.h};
        size_t differ = 0;
        uint32_t worst = 0;
        for (int k = 0; k + 1 < 5; ++k) {
            auto doc = render::svgRowsDocument(c.doc, c.w, c.h, cuts[k], cuts[k + 1]);
            ASSERT_TRUE(doc) << c.w << "x" << c.h << " rows " << cuts[k];
            SDL_Surface* rows = render::loadImageSurface(*doc, true, c.w, cuts[k + 1] - cuts[k]);
            ASSERT_NE(rows, nullptr) << c.w << "x" << c.h << " rows " << cuts[k];
            ASSERT_EQ(rows->w, c.w);
            ASSERT_EQ(rows->h, cuts[k + 1] - cuts[k]);
            for (int y = cuts[k]; y < cuts[k + 1]; ++y) {
                auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(whole->pixels) +
                                                            y * whole->pitch);
                auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rows->pixels) +
                                                            (y - cuts[k]) * rows->pitch);
                for (int x = 0; x < c.w; ++x) {
                    uint32_t d = 0;
                    for (int shift : {0, 8, 16})
                        d = std::max(d, static_cast<uint32_t>(std::abs(static_cast<int>(seen(a[x], shift)) -
                                                                       static_cast<int>(seen(b[x], shift)))));
                    d = std::max(d, static_cast<uint32_t>(std::abs(static_cast<int>(a[x] >> 24) -
                                                                   static_cast<int>(b[x] >> 24))));
                    differ += d > 0;
                    worst = std::max(worst, d);
                }
            }
            SDL_FreeSurface(rows);
        }
        EXPECT_LE(worst, 24u) << c.w << "x" << c.h;
        EXPECT_LT(differ, static_cast<size_t>(c.w) * c.h / 100) << c.w << "x" << c.h;
        SDL_FreeSurface(whole);
    }
    // A raster of another shape than the document is not cut.
    EXPECT_FALSE(render::svgRowsDocument(shapes, 400, 100, 0, 50));
    EXPECT_FALSE(render::svgRowsDocument("<svg width='10' height='10'/>", 10, 10, 0, 5));
}

// The first frame's rasters are made together on workers; each must draw as the one made alone,
// keep the cache's opaque mark, and a document that cannot be made leaves its draw to report it.
TEST(Cache, RastersMadeTogetherDrawAsMadeAlone) {
    Harness h(1080, 1920);
    auto& cache = h.renderer->textures();
    struct Case {
        const char* path;
        int w, h;
    };
    const Case cases[] = {
        {"sprites/map/ground", 1080, 1920}, // made in bands
        {"sprites/showcase/cat", 256, 256},
        {"sprites/showcase/halves", 100, 50},
        {"sprites/showcase/ground", 300, 500},
    };
    cache.beginMaking();
    for (const Case& c : cases)
        EXPECT_EQ(cache.get(c.path, c.w, c.h, false), nullptr);
    cache.finishMaking();
    size_t made = cache.liveBytes();
    auto drawn = [&](SDL_Texture* t, int w, int hh) {
        SDL_SetRenderDrawColor(h.sdl, 0, 0, 0, 255);
        SDL_RenderClear(h.sdl);
        SDL_Rect dst{0, 0, w, hh};
        SDL_RenderCopy(h.sdl, t, nullptr, &dst);
        SDL_RenderFlush(h.sdl);
        return picture(h);
    };
    size_t sum = 0;
    for (const Case& c : cases) {
        SDL_Texture* tex = cache.get(c.path, c.w, c.h);
        ASSERT_NE(tex, nullptr) << c.path;
        int w = 0, hh = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &hh);
        sum += static_cast<size_t>(w) * hh * 4;
        auto ours = drawn(tex, w, hh);
        SDL_Surface* alone = render::loadImageSurface(
            *readFile(std::string(TOVREL_ASSET_DIR) + "/" + c.path + ".svg"), true, w, hh);
        ASSERT_NE(alone, nullptr);
        bool opaque = true;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x)
                opaque = opaque && (static_cast<const uint32_t*>(alone->pixels)[y * alone->pitch / 4 + x] >>
                                    24) == 0xff;
        EXPECT_EQ(cache.isOpaque(tex), opaque) << c.path;
        SDL_Texture* t = SDL_CreateTextureFromSurface(h.sdl, alone);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        auto plain = drawn(t, w, hh);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(alone);
        // Bands may move a long edge by a few hundredths of a pixel.
        EXPECT_LT(differing(ours, plain, 24), static_cast<size_t>(w) * hh / 1000) << c.path;
    }
    // All made together, none again on the draw.
    EXPECT_EQ(made, sum);
    EXPECT_EQ(cache.liveBytes(), made);
    cache.beginMaking();
    EXPECT_EQ(cache.get("sprites/showcase/nothing-here", 10, 10, false), nullptr);
    cache.finishMaking();
    EXPECT_EQ(cache.get("sprites/showcase/nothing-here", 10, 10), nullptr);
}

// A 200 × 200 view, 100 pixels a unit, the red-and-blue halves sprite 1 × 0.5 units in the middle.
nlohmann::json halves(float deg, bool flipX) {
    return {{"nodes",
             {{{"name", "cam"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#000000"}}}}},
              {{"name", "s"},
               {"rotation", deg},
               {"components",
                {{{"type", "SpriteRenderer"},
                  {"sprite", "sprites/showcase/halves"},
                  {"size", {1, 0.5}},
                  {"flipX", flipX}}}}}}}};
}

TEST(Cache, TurnedSpritesLookLikeSdlsRotatedCopy) {
    struct Case {
        float deg;
        bool flipX;
    };
    for (Case c : {Case{30, false}, Case{90, false}, Case{-137, false}, Case{200, true}, Case{12, true}}) {
        Harness h(200, 200);
        h.load(halves(c.deg, c.flipX));
        h.frame(); // the first time SDL turns it
        h.frame();
        auto ours = picture(h);
        SDL_Texture* tex = h.renderer->textures().get("sprites/showcase/halves", 100, 50);
        ASSERT_NE(tex, nullptr);
        SDL_SetRenderDrawColor(h.sdl, 0, 0, 0, 255);
        SDL_RenderClear(h.sdl);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_FRect dst{50, 75, 100, 50};
        // The world turns counter-clockwise, the screen's y runs down.
        SDL_RenderCopyExF(h.sdl, tex, nullptr, &dst, -c.deg, nullptr,
                          c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderFlush(h.sdl);
        auto sdl = picture(h);
        // The two smooth their edges differently: a pixel's band along the outline and the seam
        // (some 600 pixels) may differ, the rest of the 5,000 it covers may not.
        EXPECT_LT(differing(ours, sdl, 64), 600u) << c.deg << (c.flipX ? " flipped" : "");
    }
}

TEST(Cache, TurnedRastersAreKeptPerAngleStep) {
    Harness h(200, 200);
    h.load(halves(30, false));
    h.frame();
    auto& cache = h.renderer->textures();
    SDL_Texture* up = cache.get("sprites/showcase/halves", 100, 50);
    // The sprite was drawn turned by 30° once: the second time keeps a raster.
    SDL_Surface* a = cache.turned(up, -30, 100, 50, SDL_FLIP_NONE);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.turned(up, -30.2, 100, 50, SDL_FLIP_NONE), a);
    // Asked for once only, an angle is not worth a raster; asked again, it is.
    EXPECT_EQ(cache.turned(up, -31, 100, 50, SDL_FLIP_NONE), nullptr);
    SDL_Surface* b = cache.turned(up, -31, 100, 50, SDL_FLIP_NONE);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(b, a);
    cache.turned(up, -30, 100, 50, SDL_FLIP_HORIZONTAL);
    EXPECT_NE(cache.turned(up, -30, 100, 50, SDL_FLIP_HORIZONTAL), a);
    int w = a->w, ht = a->h;
    EXPECT_EQ(w, static_cast<int>(std::ceil(100 * std::cos(kPi / 6) + 50 * 0.5 - 0.01)));
    EXPECT_EQ(ht, static_cast<int>(std::ceil(100 * 0.5 + 50 * std::cos(kPi / 6) - 0.01)));
    // Not one of the cache's own rasters: nothing to turn.
    SDL_Texture* foreign = SDL_CreateTexture(h.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(cache.turned(foreign, 10, 4, 4, SDL_FLIP_NONE), nullptr);
    SDL_DestroyTexture(foreign);
}

TEST(Cache, EverySizeOfAFontSharesOneAtlasThatGrowsUnderLaidOutText) {
    Harness h(200, 200);
    h.load(
        {{"nodes",
          {{{"name", "cam"},
            {"position", {0, 0, -10}},
            {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#000000"}}}}},
           {{"name", "t"}, {"components", {{{"type", "WorldText"}, {"text", "猫A"}, {"fontSize", 0.6}}}}}}}});
    h.frame();
    auto before = picture(h);
    auto& fonts = h.renderer->fonts();
    render::FontFace* small = fonts.face("fonts/wqy-microhei", 12);
    render::FontFace* large = fonts.face("fonts/wqy-microhei", 90);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->page(0), large->page(0));
    int side = large->pageSize(0);
    EXPECT_LE(side, 512);
    // Enough large glyphs to make the page grow more than once.
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c)
        large->glyph(c);
    EXPECT_GE(large->pageSize(0), side * 4);
    h.frame();
    EXPECT_EQ(differing(before, picture(h), 0), 0u);
}

TEST(Cache, AGroundOverTheWholeScreenStandsForTheClear) {
    Harness h(200, 200);
    h.load({{"nodes",
             {{{"name", "cam"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#00ff00"}}}}},
              {{"name", "ground"},
               {"components",
                {{{"type", "SpriteRenderer"}, {"sprite", "sprites/showcase/red"}, {"size", {2, 2}}}}}}}}});
    h.frame();
    EXPECT_EQ(h.pixel(0, 0), 0xff0000u);
    EXPECT_EQ(h.pixel(199, 199), 0xff0000u);
    // Half of it off the screen: the other half is the background again, not the last frame.
    h.node("ground").setLocalPosition({1, 0, 0});
    h.frame();
    EXPECT_EQ(h.pixel(20, 100), 0x00ff00u);
    EXPECT_EQ(h.pixel(180, 100), 0xff0000u);
    h.node("ground").setActive(false);
    h.frame();
    EXPECT_EQ(h.pixel(180, 100), 0x00ff00u);
}

nlohmann::json sprite(const std::string& name, nlohmann::json fields, nlohmann::json node = {}) {
    fields["type"] = "SpriteRenderer";
    nlohmann::json n{{"name", name}, {"components", nlohmann::json::array({fields})}};
    if (node.is_object()) n.update(node);
    return n;
}

// A UI rectangle of size with one component.
nlohmann::json uiRect(const std::string& name, Vec2 size, nlohmann::json comp, nlohmann::json children = {}) {
    nlohmann::json rt{{"type", "RectTransform"}, {"size", {size.x, size.y}}};
    nlohmann::json n{{"name", name}, {"components", nlohmann::json::array({rt, comp})}};
    if (children.is_object()) children = nlohmann::json::array({children});
    if (children.is_array()) n["children"] = children;
    return n;
}

// Sprites and images hold on to their cache entry between frames; a new path must let it go.
TEST(Cache, ASpriteOrImageGivenAnotherPathDrawsTheNewImage) {
    nlohmann::json image = uiRect("img", {200, 50}, {{"type", "Image"}, {"sprite", "sprites/showcase/red"}});
    image["position"] = {0, -75, 0};
    Harness h(200, 200);
    h.load({{"nodes",
             {{{"name", "cam"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#00ff00"}}}}},
              // Its own size: the square red one covers the middle, the halves the whole width.
              sprite("s", {{"sprite", "sprites/showcase/red"}}, {{"position", {0, 0.5, 0}}}),
              {{"name", "ui"},
               {"components", {{{"type", "Canvas"}, {"scaleMode", "constant"}}}},
               {"children", {image}}}}}});
    h.frame();
    EXPECT_EQ(h.pixel(180, 50), 0x00ff00u);
    EXPECT_EQ(h.pixel(180, 175), 0xff0000u);
    h.node("s").getComponent<render::SpriteRenderer>()->setSprite("sprites/showcase/halves");
    h.node("ui/img").getComponent<ui::Image>()->setSprite("sprites/showcase/halves");
    h.frame();
    EXPECT_EQ(h.pixel(180, 50), 0x0000ffu) << "the sprite's size and raster come from the new image";
    EXPECT_EQ(h.pixel(180, 175), 0x0000ffu);
    EXPECT_EQ(h.pixel(20, 175), 0xff0000u);
}

TEST(Cache, ImagesCopiedStraightOntoTheFrameLookAsTheRenderersCopies) {
    const nlohmann::json cam = {
        {"name", "cam"},
        {"position", {0, 0, -10}},
        {"components", {{{"type", "Camera"}, {"orthographicSize", 1}, {"background", "#406080"}}}}};
    const nlohmann::json cat = {{"sprite", "sprites/showcase/cat"}, {"size", {1, 1}}};
    auto ui = [](nlohmann::json children) {
        if (children.is_object()) children = nlohmann::json::array({children});
        return nlohmann::json{{"name", "ui"},
                              {"components", {{{"type", "Canvas"}, {"scaleMode", "constant"}}}},
                              {"children", children}};
    };
    struct Case {
        const char* what;
        nlohmann::json nodes;
        int tolerance = 8;
        size_t allowed = 0;
    };
    // Run-length blends round see-through pixels a shade apart from the renderer's.
    const Case cases[] = {
        {"upright", {sprite("s", cat)}},
        {"faded",
         {sprite("s", {{"sprite", "sprites/showcase/cat"}, {"size", {1, 1}}, {"color", "#ff8080a0"}})}},
        // A square document: a raster covering 120 × 40 is stretched to it.
        {"stretched", {sprite("s", {{"sprite", "sprites/showcase/cat"}, {"size", {1.2, 0.4}}})}},
        // Without the frame SDL turns it, smoothing the outline its own way (as above).
        {"turned", {sprite("s", cat, {{"rotation", 30}})}, 64, 600},
        {"over the edge", {sprite("s", cat, {{"position", {0.7, -0.8, 0}}})}},
        {"clipped by a mask",
         {ui({uiRect("mask", {100, 100}, nlohmann::json{{"type", "RectMask"}},
                     {uiRect("wide", {160, 40},
                             nlohmann::json{{"type", "Image"}, {"sprite", "sprites/showcase/cat"}})})})}},
        {"sliced",
         {ui({uiRect("panel", {180, 60},
                     {{"type", "Image"},
                      {"sprite", "sprites/showcase/panel"},
                      {"imageType", "sliced"},
                      {"border", 40}})})}},
    };
    for (const Case& c : cases) {
        Harness h(200, 200);
        // A one-element list in braces is that element.
        nlohmann::json nodes = c.nodes.is_array() ? c.nodes : nlohmann::json::array({c.nodes});
        nodes.insert(nodes.begin(), cam);
        h.load({{"nodes", nodes}});
        h.frames(3); // stretches are kept from the second frame
        auto direct = picture(h);
        h.renderer->setFrameSurface(nullptr);
        h.frame();
        auto plain = picture(h);
        EXPECT_NE(plain, std::vector<uint32_t>(plain.size(), 0x406080)) << c.what << ": nothing drawn";
        EXPECT_LE(differing(direct, plain, c.tolerance), c.allowed) << c.what;
    }
}

TEST(Cache, AStretchIsKeptOnceItsSizeIsAskedForOnTwoFramesRunning) {
    Harness h(200, 200);
    h.frame();
    auto& cache = h.renderer->textures();
    SDL_Surface* from = cache.blitSurface(cache.get("sprites/showcase/cat", 100, 100));
    ASSERT_NE(from, nullptr);
    const SDL_Rect whole{0, 0, from->w, from->h};
    // An animation's sizes pass by: one asked for on a single frame is not made.
    for (int w : {101, 102, 103}) {
        EXPECT_EQ(cache.stretched(from, whole, w, 40), nullptr);
        cache.endFrame();
    }
    cache.endFrame();
    EXPECT_EQ(cache.stretched(from, whole, 103, 40), nullptr);
    EXPECT_EQ(cache.stretched(from, whole, 120, 40), nullptr);
    cache.endFrame();
    SDL_Surface* kept = cache.stretched(from, whole, 120, 40);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, 120);
    EXPECT_EQ(kept->h, 40);
    cache.endFrame();
    EXPECT_EQ(cache.stretched(from, whole, 120, 40), kept);
    // Too large to keep, or nothing to stretch.
    EXPECT_EQ(cache.stretched(from, whole, 100000, 40), nullptr);
    EXPECT_EQ(cache.stretched(nullptr, whole, 120, 40), nullptr);
}

} // namespace
