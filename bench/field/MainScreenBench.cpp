// The main screen with 33 cats (more than the roster's limit, as prizes can make it), two costs
// against a bare baseline in the same run:
// - one headless frame of the runtime without pixels (a physics step, the frame's updates: components,
//   animators, nav crowd, physics world) against the same scene with every game component taken off;
// - that frame's world drawing through the renderer against the same sprites drawn straight with
//   SDL (the picture is checked to be the same). The whole frame with the interface is reported too.
// "ratio" is ours / bare. Start-up and the whole frame (interface included) have no plain way to
// compare with in one run: their times, allocations and memory are compared between builds.
#include "common/GameStage.h"
#include "common/SideBySide.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

// Every allocation of the process is counted, so a frame's can be read off. GCC takes the free
// in a replaced delete for a mismatch with the replaced new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<size_t> gAllocations{0}, gAllocatedBytes{0};
}
void* operator new(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;
using bench::Clock;

constexpr int kW = bench::kStageW, kH = bench::kStageH;
constexpr bench::CatsPerKind k33Cats{10, 8, 6, 5, 4};

// The game as the executable runs it, with the drawing timed apart.
struct Stage : bench::GameStage {
    explicit Stage(const std::string& tag, bool saved = true)
        : GameStage("field-" + tag, saved ? k33Cats : bench::CatsPerKind{}) {}

    // One headless frame without pixels.
    void tick() { runtime.frame(); }
    render::Renderer& renderer() { return *runtime.renderer(); }

    // Takes every component the engine does not know off its node: what is left is the bare scene.
    void stripGame() {
        Runtime engineOnly{Resources{}};
        engineOnly.installEngine();
        scene().forEachNode([&](Node& n) {
            std::vector<Component*> game;
            for (auto& c : n.components())
                if (!engineOnly.registry().has(std::string(c->typeName()))) game.push_back(c.get());
            for (Component* c : game)
                n.removeComponent(*c);
        });
        scene().flushDestroyed();
    }
};

void BM_StepAndUpdate33Cats(benchmark::State& state) {
    Stage ours("ours"), bare("bare");
    for (int i = 0; i < 120; ++i) {
        ours.tick();
        bare.tick();
    }
    bare.stripGame();
    state.counters["cats"] = ours.cats();
    bench::timeBoth(
        state, [&] { bare.tick(); }, [&] { ours.tick(); }, "us", 1e6);
}
BENCHMARK(BM_StepAndUpdate33Cats)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The world sprites of one frame issued by hand, in the renderer's order and with its arithmetic.
struct BareSprites {
    struct Sprite {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        SDL_Color color;
        bool blend;
    };
    std::vector<Sprite> sprites;
    SDL_Color clear{};

    explicit BareSprites(Stage& s) {
        auto* cam = render::Camera::main(s.scene());
        cam->aspect = static_cast<float>(kW) / kH;
        Color bg = cam->background;
        clear = {static_cast<Uint8>(std::lround(bg.r * 255)), static_cast<Uint8>(std::lround(bg.g * 255)),
                 static_cast<Uint8>(std::lround(bg.b * 255)), 255};
        render::DrawContext ctx;
        ctx.camera = cam;
        ctx.width = kW;
        ctx.height = kH;
        for (render::Drawable* d : s.renderer().drawOrder(s.scene())) {
            auto* sr = dynamic_cast<render::SpriteRenderer*>(d);
            if (!sr || !sr->isActiveAndEnabled() || sr->sprite().empty()) continue;
            auto r = sr->localRect();
            if (!r) continue;
            Affine2D m = ctx.view(sr->node().worldPosition().z) * sr->node().worldMatrix();
            Vec2 o = m.apply({r->x, r->y + r->h});
            Vec2 u = m.applyVector({r->w, 0}), v = m.applyVector({0, -r->h});
            if (sr->flipX) o += u, u = -u;
            float lu = u.length(), lv = v.length();
            int pw = static_cast<int>(std::ceil(lu - 0.01f)), ph = static_cast<int>(std::ceil(lv - 0.01f));
            if (pw <= 0 || ph <= 0 || sr->color.a <= 0) continue;
            Vec2 c = o + (u + v) * 0.5f;
            if (c.x + (lu + lv) < 0 || c.y + (lu + lv) < 0 || c.x - (lu + lv) > kW || c.y - (lu + lv) > kH)
                continue;
            double angle = std::atan2(u.y, u.x) * kRadToDeg;
            bool mirrored = u.x * v.y - u.y * v.x < 0;
            SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            if (mirrored && std::fabs(std::fabs(angle) - 180.0) < 0.01) angle = 0, flip = SDL_FLIP_HORIZONTAL;
            SDL_FRect dst{c.x - lu * 0.5f, c.y - lv * 0.5f, lu, lv};
            if (std::fabs(angle) < 0.01) {
                float x0 = std::round(dst.x), y0 = std::round(dst.y);
                dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
                angle = 0;
            }
            SDL_Texture* tex = s.renderer().textures().get(sr->sprite(), pw, ph);
            if (!tex) continue;
            Color k = sr->color;
            SDL_Color col{
                static_cast<Uint8>(std::lround(k.r * 255)), static_cast<Uint8>(std::lround(k.g * 255)),
                static_cast<Uint8>(std::lround(k.b * 255)), static_cast<Uint8>(std::lround(k.a * 255))};
            bool plain = angle == 0 && col.a == 255 && s.renderer().textures().isOpaque(tex);
            sprites.push_back({tex, dst, angle, flip, col, !plain});
        }
    }

    void draw(SDL_Renderer* sdl) const {
        SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(sdl);
        for (const Sprite& s : sprites) {
            SDL_SetTextureColorMod(s.tex, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(s.tex, s.color.a);
            SDL_SetTextureBlendMode(s.tex, s.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (s.angle == 0 && s.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(sdl, s.tex, nullptr, &s.dst);
            else
                SDL_RenderCopyExF(sdl, s.tex, nullptr, &s.dst, s.angle, nullptr, s.flip);
        }
    }
};

void BM_DrawFrame33Cats(benchmark::State& state) {
    Stage ours("draw");
    for (int i = 0; i < 120; ++i)
        ours.tick();
    state.counters["cats"] = ours.cats();
    // The whole frame with its interface, for the record.
    Node* canvas = ours.scene().findPath("Main_t/Main/Canvas");
    ours.renderer().draw(ours.scene());
    auto f0 = Clock::now();
    for (int i = 0; i < 20; ++i)
        ours.renderer().draw(ours.scene());
    state.counters["full_frame_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - f0).count() / 20;
    // The ratio is taken on the world: the bare side has no interface toolkit to draw with.
    canvas->setActive(false);
    ours.renderer().draw(ours.scene());
    BareSprites bare(ours);
    state.counters["sprites"] = static_cast<double>(bare.sprites.size());
    auto drawOurs = [&] { ours.renderer().draw(ours.scene()); };
    auto drawBare = [&] { bare.draw(ours.runtime.sdl()); };
    state.counters["differing_px"] =
        static_cast<double>(bench::differingPixels(ours.runtime.surface(), drawOurs, drawBare));
    bench::timeBoth(state, drawBare, drawOurs);
}
BENCHMARK(BM_DrawFrame33Cats)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Resident memory of this process in MB.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// The whole frame, interface included, with what it allocates and what the textures hold.
void wholeFrame(benchmark::State& state, bool saved) {
    Stage s(saved ? "whole" : "whole-new", saved);
    for (int i = 0; i < 120; ++i)
        s.tick();
    s.renderer().draw(s.scene());
    size_t n0 = gAllocations.load(), b0 = gAllocatedBytes.load();
    constexpr int kCounted = 20;
    for (int i = 0; i < kCounted; ++i)
        s.renderer().draw(s.scene());
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - n0) / kCounted;
    state.counters["alloc_kb_per_frame"] = static_cast<double>(gAllocatedBytes.load() - b0) / kCounted / 1024;
    for (auto _ : state)
        s.renderer().draw(s.scene());
    state.counters["cats"] = s.cats();
    state.counters["texture_mb"] = static_cast<double>(s.renderer().textures().liveBytes()) / (1 << 20);
    state.counters["blit_mb"] = static_cast<double>(s.renderer().textures().blitBytes()) / (1 << 20);
    state.counters["glyph_atlas_mb"] = static_cast<double>(s.renderer().fonts().atlasBytes()) / (1 << 20);
    state.counters["rss_mb"] = residentMb();
}

void BM_WholeFrame33Cats(benchmark::State& state) {
    wholeFrame(state, true);
    state.SetLabel("whole frame with its interface, 33 cats (compare builds)");
}
BENCHMARK(BM_WholeFrame33Cats)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WholeFrameNewGame(benchmark::State& state) {
    wholeFrame(state, false);
    state.SetLabel("whole frame with its interface, a new game (compare builds)");
}
BENCHMARK(BM_WholeFrameNewGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From nothing to the first frame drawn: the engine, the scene and its save loaded, every image
// and glyph of that frame made.
void BM_StartToFirstFrame33Cats(benchmark::State& state) {
    for (auto _ : state) {
        Stage s("start");
        s.tick();
        s.renderer().draw(s.scene());
        benchmark::DoNotOptimize(s.runtime.surface()->pixels);
    }
    state.SetLabel("engine, main scene and 33-cat save to the first frame drawn (compare builds)");
}
BENCHMARK(BM_StartToFirstFrame33Cats)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // For measuring the game itself with the same cats: write the save and stop.
    if (argc == 3 && std::strcmp(argv[1], "--write-save") == 0) {
        bench::fs::create_directories(argv[2]);
        bench::writeSave(argv[2], k33Cats);
        return 0;
    }
    return bench::runHeadless(argc, argv);
}
