// The main screen with 33 cats (more than the roster's limit, as prizes can make it), two costs
// against a bare baseline in the same run:
// - one physics step and the frame's updates (components, animators, nav crowd, physics world)
//   against the same scene with every game component taken off its nodes;
// - that frame's world drawing through the renderer against the same sprites drawn straight with
//   SDL (the picture is checked to be the same). The whole frame with the interface is reported too.
// "ratio" is ours / bare. Start-up and the whole frame (interface included) have no plain way to
// compare with in one run: their times, allocations and memory are compared between builds.
#include "common/SideBySide.h"

#include "core/Install.h"
#include "core/SaveFile.h"
#include "core/SaveRecord.h"
#include "game/Install.h"

#include "engine/anim/Module.h"
#include "engine/audio/Module.h"
#include "engine/core/Calendar.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/Settings.h"
#include "engine/nav/Module.h"
#include "engine/physics/Module.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Module.h"

#include <SDL.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>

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
namespace fs = std::filesystem;
using bench::Clock;

constexpr int kW = 1080, kH = 1920;
constexpr const char* kClock = "2026-12-22T12:00:00";

void installEngine(EngineSetup& s) {
    render::install(s);
    ui::install(s);
    anim::install(s);
    physics::install(s);
    nav::install(s);
    audio::install(s);
}

// A saved game with 33 cats of every kind, catgirls and stars among them.
void writeSave(const fs::path& dir) {
    tovrel::SaveRecord r;
    auto now = DateTime::parse(kClock);
    r.isOnePlay = 0;
    r.ziyuan = 123456;
    r.growUp = 40;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes()) - 95;
    r.停止移动 = 1;
    const int perKind[] = {10, 8, 6, 5, 4};
    for (int k = 0; k < 5; ++k) {
        r.counts[k] = {perKind[k] / 3, perKind[k], 0};
        for (int i = 0; i < perKind[k]; ++i)
            r.exp[k].push_back({i % (k + 3), (i * 7) % 35});
    }
    fs::create_directories(dir);
    tovrel::SaveFile::write(DataFolder(dir), "MaoXinxi", json::writeCompact(r.toJson()));
}

// The engine as the app builds it, driven by hand so the update and the drawing can be timed apart.
struct Stage {
    fs::path dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Resources resources{{TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR}};
    DataFolder data;
    Settings settings;
    Input input;
    Bindings bindings;
    ComponentRegistry registry;
    std::vector<std::unique_ptr<System>> systems;
    std::vector<std::function<void(nlohmann::ordered_json&)>> hooks;
    std::unique_ptr<render::Renderer> renderer = std::make_unique<render::Renderer>(sdl, kW, kH);
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();

    explicit Stage(const std::string& tag, bool saved = true)
        : dir(fs::temp_directory_path() / ("tovrel-bench-field-" + std::to_string(::getpid()) + "-" + tag)),
          data(dir) {
        if (saved)
            writeSave(dir);
        else
            fs::create_directories(dir);
        settings.setFile(data.path("settings.json"));
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        scene->random().seed(11);
        scene->calendar().setFixed(*DateTime::parse(kClock), 0);
        scene->setService<Input>(&input);
        scene->setService<Resources>(&resources);
        scene->setService<DataFolder>(&data);
        scene->setService<Settings>(&settings);
        scene->setService<ComponentRegistry>(&registry);
        scene->setService<Bindings>(&bindings);
        scene->setService<render::Renderer>(renderer.get());
        EngineSetup setup{*scene, registry, bindings, systems, hooks, true};
        installEngine(setup);
        tovrel::installGame(setup);
        std::string err;
        if (!SceneLoader(*scene, registry, resources).loadScene("scenes/main", &err))
            throw std::runtime_error(err);
    }
    ~Stage() {
        scene.reset();
        systems.clear();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        fs::remove_all(dir);
    }

    // One headless frame without drawing: a physics step, then the frame's updates.
    void tick() {
        Time& t = scene->time();
        input.beginFrame();
        for (auto& s : systems)
            s->input(*scene);
        t.inFixedStep = true;
        t.time += t.fixedDeltaTime;
        scene->calendar().setEngineTime(t.time);
        for (auto& s : systems)
            s->fixedStep(*scene);
        scene->runFixedUpdate();
        for (auto& s : systems)
            s->afterFixedStep(*scene);
        ++t.stepCount;
        t.inFixedStep = false;
        input.endStep();
        t.deltaTime = t.fixedDeltaTime;
        scene->runUpdate();
        for (auto& s : systems)
            s->frameUpdate(*scene);
        scene->runLateUpdate();
        for (auto& s : systems)
            s->beforeRender(*scene);
        scene->flushDestroyed();
        ++t.frameCount;
    }

    // Takes every component the engine does not know off its node: what is left is the bare scene.
    void stripGame() {
        ComponentRegistry engineOnly;
        Bindings b;
        std::vector<std::unique_ptr<System>> sys;
        std::vector<std::function<void(nlohmann::ordered_json&)>> h;
        Scene probe;
        EngineSetup setup{probe, engineOnly, b, sys, h, true};
        installEngine(setup);
        scene->forEachNode([&](Node& n) {
            std::vector<Component*> game;
            for (auto& c : n.components())
                if (!engineOnly.has(std::string(c->typeName()))) game.push_back(c.get());
            for (Component* c : game)
                n.removeComponent(*c);
        });
        scene->flushDestroyed();
    }

    int cats() {
        Node* pen = scene->findPath("Main_t/Main/maoguanli");
        return pen ? static_cast<int>(pen->childCount()) : 0;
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
        auto* cam = render::Camera::main(*s.scene);
        cam->aspect = static_cast<float>(kW) / kH;
        Color bg = cam->background;
        clear = {static_cast<Uint8>(std::lround(bg.r * 255)), static_cast<Uint8>(std::lround(bg.g * 255)),
                 static_cast<Uint8>(std::lround(bg.b * 255)), 255};
        render::DrawContext ctx;
        ctx.camera = cam;
        ctx.width = kW;
        ctx.height = kH;
        for (render::Drawable* d : s.renderer->drawOrder(*s.scene)) {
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
            SDL_Texture* tex = s.renderer->textures().get(sr->sprite(), pw, ph);
            if (!tex) continue;
            Color k = sr->color;
            SDL_Color col{
                static_cast<Uint8>(std::lround(k.r * 255)), static_cast<Uint8>(std::lround(k.g * 255)),
                static_cast<Uint8>(std::lround(k.b * 255)), static_cast<Uint8>(std::lround(k.a * 255))};
            bool plain = angle == 0 && col.a == 255 && s.renderer->textures().isOpaque(tex);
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
    Node* canvas = ours.scene->findPath("Main_t/Main/Canvas");
    ours.renderer->draw(*ours.scene);
    auto f0 = Clock::now();
    for (int i = 0; i < 20; ++i)
        ours.renderer->draw(*ours.scene);
    state.counters["full_frame_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - f0).count() / 20;
    // The ratio is taken on the world: the bare side has no interface toolkit to draw with.
    canvas->setActive(false);
    ours.renderer->draw(*ours.scene);
    BareSprites bare(ours);
    state.counters["sprites"] = static_cast<double>(bare.sprites.size());
    auto drawOurs = [&] { ours.renderer->draw(*ours.scene); };
    auto drawBare = [&] { bare.draw(ours.sdl); };
    state.counters["differing_px"] =
        static_cast<double>(bench::differingPixels(ours.surface, drawOurs, drawBare));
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
    s.renderer->draw(*s.scene);
    size_t n0 = gAllocations.load(), b0 = gAllocatedBytes.load();
    constexpr int kCounted = 20;
    for (int i = 0; i < kCounted; ++i)
        s.renderer->draw(*s.scene);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - n0) / kCounted;
    state.counters["alloc_kb_per_frame"] = static_cast<double>(gAllocatedBytes.load() - b0) / kCounted / 1024;
    for (auto _ : state)
        s.renderer->draw(*s.scene);
    state.counters["cats"] = s.cats();
    state.counters["texture_mb"] = static_cast<double>(s.renderer->textures().liveBytes()) / (1 << 20);
    state.counters["glyph_atlas_mb"] = static_cast<double>(s.renderer->fonts().atlasBytes()) / (1 << 20);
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
        s.renderer->draw(*s.scene);
        benchmark::DoNotOptimize(s.surface->pixels);
    }
    state.SetLabel("engine, main scene and 33-cat save to the first frame drawn (compare builds)");
}
BENCHMARK(BM_StartToFirstFrame33Cats)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // For measuring the game itself with the same cats: write the save and stop.
    if (argc == 3 && std::strcmp(argv[1], "--write-save") == 0) {
        writeSave(argv[2]);
        return 0;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_Init(SDL_INIT_VIDEO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
