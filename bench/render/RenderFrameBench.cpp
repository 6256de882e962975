// One 1080 × 1920 software-rendered frame of 60 rotated, alpha-blended sprites and 20 labels through
// the renderer, against the same draws issued straight to SDL, interleaved in one run; "ratio" is
// ours / bare (target: at most 1.2).
#include "common/SideBySide.h"

#include "engine/anim/Module.h"
#include "engine/core/EngineSetup.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Module.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

using namespace engine;

// Fills a scene with sprites and labels, draws it with the engine's renderer on a software
// surface, and derives from it a flat list of SDL calls for the same picture. Engine owns the
// surface, the SDL renderer and the scene; Bare keeps only borrowed texture pointers, so it must
// not outlive Engine. The scene is drawn once before Bare is built, since Bare reads the engine's
// meshes and layouts. Both sides then draw to the one surface, first to count differing pixels and
// then to be timed.
constexpr int kW = 1080, kH = 1920, kSprites = 60, kLabels = 20;
constexpr const char* kSprite = "sprites/showcase/cat";

struct Engine {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Resources resources{{TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR}};
    Bindings bindings;
    ComponentRegistry registry;
    std::vector<std::unique_ptr<System>> systems;
    std::vector<std::function<void(nlohmann::ordered_json&)>> hooks;
    std::unique_ptr<render::Renderer> renderer = std::make_unique<render::Renderer>(sdl, kW, kH);
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();

    Engine() {
        renderer->setFrameSurface(surface); // as the runtime does for a headless frame
        scene->setService<Resources>(&resources);
        scene->setService<render::Renderer>(renderer.get());
        EngineSetup setup{*scene, registry, bindings, systems, hooks, true};
        render::install(setup);
        ui::install(setup);
        anim::install(setup);
        Node& cam = scene->createNode("cam");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<render::Camera>().orthographicSize = 9.6f;
        for (int i = 0; i < kSprites; ++i) {
            Node& n = scene->createNode("s" + std::to_string(i));
            n.setLocalPosition({-4.2f + (i % 6) * 1.7f, -8.2f + (i / 6) * 1.8f, 0});
            // Angles run from 3 to 416 degrees. Sprite 51 gets 51 * 7 + 3 = 360, a full turn, so
            // it alone takes the upright path in Bare.
            n.setLocalRotationDeg(static_cast<float>(i * 7 + 3));
            auto& sr = n.addComponent<render::SpriteRenderer>();
            sr.setSprite(kSprite);
            sr.pixelsPerUnit = 200;
            // Bare repeats this as an alpha of 217, from 0.85 * 255 = 216.75.
            sr.color.a = 0.85f;
            sr.sortingOrder = i % 5;
        }
        Node& canvas = scene->createNode("Canvas");
        canvas.addComponent<ui::Canvas>();
        for (int i = 0; i < kLabels; ++i) {
            Node& n = scene->createNode("label", &canvas);
            auto& rt = n.addComponent<ui::RectTransform>();
            rt.size = {900, 60};
            n.setLocalPosition({0, 900 - i * 90.0f, 0});
            auto& t = n.addComponent<ui::Text>();
            t.setText("第" + std::to_string(i + 1) + "行：小猫乐园 Tovrel 组件展示");
            t.fontSize = 40;
        }
    }
    // The scene holds a plain pointer to the renderer as a service, the renderer draws through
    // sdl, and sdl draws into the surface, so each goes before what it relies on.
    ~Engine() {
        scene.reset();
        systems.clear();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// The frame as a programmer would issue it by hand, from the same textures and glyph quads.
struct Bare {
    struct Sprite {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
    };
    struct Label {
        SDL_Texture* page;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Sprite> sprites;
    std::vector<Label> labels;

    explicit Bare(Engine& e) {
        auto* cam = e.scene->findPath("cam")->getComponent<render::Camera>();
        cam->aspect = static_cast<float>(kW) / kH;
        // In the renderer's order: by order in layer, then scene order.
        std::vector<int> order(kSprites);
        for (int i = 0; i < kSprites; ++i)
            order[i] = i;
        // Sorts by the same i % 5 as sortingOrder; stability keeps scene order within a layer: 0,
        // 5, 10 up to 55, then 1, 6 and so on.
        std::stable_sort(order.begin(), order.end(), [](int a, int b) { return a % 5 < b % 5; });
        for (int i : order) {
            Node& n = *e.scene->findPath("s" + std::to_string(i));
            // The corner and edges of the image in pixels, as the renderer computes them.
            Affine2D m = cam->worldToPixels(0, kW, kH) * n.worldMatrix();
            float half = 256.0f / 200.0f / 2;
            Vec2 o = m.apply({-half, half}), u = m.applyVector({2 * half, 0}),
                 v = m.applyVector({0, -2 * half});
            Vec2 c = o + (u + v) * 0.5f;
            float side = u.length();
            // The 0.01 allows for rounding noise: a side of 128.005 asks for a 128-pixel texture,
            // while 128.3 asks for 129.
            int px = static_cast<int>(std::ceil(side - 0.01f));
            // SDL takes the unrotated rectangle and turns it about its centre, so the rectangle is
            // built around c rather than from the corner o.
            SDL_FRect dst{c.x - side / 2, c.y - v.length() / 2, side, v.length()};
            double angle = std::atan2(u.y, u.x) * kRadToDeg;
            if (std::fabs(angle) < 0.01) { // upright: whole pixels
                // Rounds both edges and takes the width between them: x = 10.4 with width 128.4
                // ends at 138.8, giving 10 to 139 and a width of 129.
                float x0 = std::round(dst.x), y0 = std::round(dst.y);
                dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
                angle = 0;
            }
            sprites.push_back({e.renderer->textures().get(kSprite, px, px), dst, angle});
        }
        // Glyph quads as the engine laid them out, turned into pixels once.
        for (Node* n : e.scene->findPath("Canvas")->children()) {
            auto* t = n->getComponent<ui::Text>();
            auto l = ui::Canvas::layoutOf(*n);
            const auto& mesh = t->drawnMesh();
            render::FontFace* face = e.renderer->fonts().face(t->font, 40);
            Label label{face->page(0), {}, {}};
            // Mesh uv values are in page pixels, while SDL_RenderGeometry wants 0 to 1.
            float inv = 1.0f / static_cast<float>(face->pageSize(0));
            SDL_Color col{50, 50, 50, 255};
            for (int c = 0; c < mesh.characterCount(); ++c) {
                // The mesh has six vertices a character, for two triangles; SDL gets four vertices
                // and six indices. Character 2 starts at mesh vertex 12 and at base 8, with
                // indices 8, 9, 10, 8, 10, 11.
                const render::MeshVertex* q = &mesh.vertices[static_cast<size_t>(c) * 6];
                int base = static_cast<int>(label.vertices.size());
                // Whole pixels at the glyph's own size, as upright text is drawn.
                Vec2 tl = l->toPixels.apply(q[0].position), br = l->toPixels.apply(q[2].position);
                float x0 = std::round(tl.x), y0 = std::round(tl.y);
                // Unlike the sprites, the size is rounded by itself, so a glyph keeps one width
                // wherever it lands: 10.4 to 30.3 is 19.9 wide, so it covers 10 to 30.
                float x1 = x0 + std::round(br.x - tl.x), y1 = y0 + std::round(br.y - tl.y);
                const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                // Mesh vertices 0, 1, 2 and 4 are the quad's distinct corners, listed here in the
                // same order as corners.
                const int from[4] = {0, 1, 2, 4};
                for (int k = 0; k < 4; ++k)
                    label.vertices.push_back(
                        {{corners[k].x, corners[k].y}, col, {q[from[k]].uv.x * inv, q[from[k]].uv.y * inv}});
                label.indices.insert(label.indices.end(),
                                     {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            labels.push_back(std::move(label));
        }
    }

    void draw(SDL_Renderer* sdl) const {
        SDL_SetRenderDrawColor(sdl, 126, 200, 227, 255);
        SDL_RenderClear(sdl);
        for (const Sprite& s : sprites) {
            // Colour and alpha mods stay on a texture, and these textures are shared with the
            // engine's renderer, so both are set before each copy.
            SDL_SetTextureColorMod(s.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(s.tex, 217);
            SDL_RenderCopyExF(sdl, s.tex, nullptr, &s.dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        for (const Label& l : labels)
            SDL_RenderGeometry(sdl, l.page, l.vertices.data(), static_cast<int>(l.vertices.size()),
                               l.indices.data(), static_cast<int>(l.indices.size()));
    }
};

void BM_Frame60Sprites20Labels(benchmark::State& state) {
    // The hint must come before SDL_Init, which picks the video driver; the dummy one needs no
    // display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    {
        // The enclosing block destroys bare and then e, with its SDL objects, before SDL_Quit
        // runs.
        Engine e;
        e.renderer->draw(*e.scene); // fills the caches both sides use
        Bare bare(e);
        auto drawOurs = [&] { e.renderer->draw(*e.scene); };
        auto drawBare = [&] { bare.draw(e.sdl); };
        state.counters["differing_px"] =
            static_cast<double>(bench::differingPixels(e.surface, drawOurs, drawBare));
        bench::timeBoth(state, drawBare, drawOurs);
        state.SetLabel(
            "renderer vs the same sprites and glyph quads issued straight to SDL (rotated copies by "
            "SDL_RenderCopyEx)");
    }
    SDL_Quit();
}
BENCHMARK(BM_Frame60Sprites20Labels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
