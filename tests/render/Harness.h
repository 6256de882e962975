// A small engine for render, animation and UI tests: a scene with the render, ui and anim modules
// installed, a software renderer drawing into a surface, input fed by hand, and frames run in the
// app's order (input, one fixed step, update, animation, late update, draw, deferred destroys).
#pragma once

#include "engine/anim/Module.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/EngineSetup.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Module.h"

#include <SDL.h>
#include <SDL_image.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_engine {

using namespace engine;

class Harness {
public:
    explicit Harness(int w = 1080, int h = 1920) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        renderer = std::make_unique<render::Renderer>(sdl, w, h);
        resources = Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR});
        scene = std::make_unique<Scene>();
        scene->setService<Input>(&input);
        scene->setService<Resources>(&resources);
        scene->setService<Bindings>(&bindings);
        scene->setService<ComponentRegistry>(&registry);
        scene->setService<render::Renderer>(renderer.get());
        EngineSetup setup{*scene, registry, bindings, systems, dumpHooks, true};
        render::install(setup);
        ui::install(setup);
        anim::install(setup);
    }
    ~Harness() {
        scene.reset();
        systems.clear();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Loads scene data ({"nodes": […]}); the test fails on an error.
    void load(const nlohmann::json& doc) {
        SceneLoader loader(*scene, registry, resources);
        std::string err;
        ASSERT_TRUE(loader.loadSceneJson(doc, &err)) << err;
    }
    void loadFile(const std::string& path) {
        SceneLoader loader(*scene, registry, resources);
        std::string err;
        ASSERT_TRUE(loader.loadScene(path, &err)) << err;
    }
    Node& node(const std::string& path) {
        Node* n = scene->findPath(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    template <class T> T& get(const std::string& path) {
        T* c = node(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // Pointer actions happen at the start of the next frame, as the app feeds SDL events.
    void down(Vec2 p) {
        pending.push_back([this, p] { input.pointerDown(p); });
    }
    void move(Vec2 p) {
        pending.push_back([this, p] { input.pointerMove(p); });
    }
    void up(Vec2 p) {
        pending.push_back([this, p] { input.pointerUp(p); });
    }
    void key(SDL_Keycode k) {
        pending.push_back([this, k] { input.keyDown(k); });
        after.push_back([this, k] { input.keyUp(k); });
    }

    void frame(float dt = 1.0f / 60.0f) {
        Time& t = scene->time();
        input.beginFrame();
        for (auto& f : after)
            f();
        after.clear();
        for (auto& f : pending)
            f();
        pending.clear();
        for (auto& s : systems)
            s->input(*scene);
        t.inFixedStep = true;
        t.time += t.fixedDeltaTime;
        for (auto& s : systems)
            s->fixedStep(*scene);
        scene->runFixedUpdate();
        for (auto& s : systems)
            s->afterFixedStep(*scene);
        t.inFixedStep = false;
        input.endStep();
        t.deltaTime = dt;
        t.realTime += dt;
        scene->runUpdate();
        for (auto& s : systems)
            s->frameUpdate(*scene);
        scene->runLateUpdate();
        for (auto& s : systems)
            s->beforeRender(*scene);
        renderer->draw(*scene);
        scene->flushDestroyed();
        ++t.frameCount;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    // The drawn pixel at x, y as 0xRRGGBB.
    uint32_t pixel(int x, int y) const {
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
    bool save(const std::string& file) const { return IMG_SavePNG(surface, file.c_str()) == 0; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<render::Renderer> renderer;
    Resources resources;
    Input input;
    Bindings bindings;
    ComponentRegistry registry;
    std::vector<std::unique_ptr<System>> systems;
    std::vector<std::function<void(nlohmann::ordered_json&)>> dumpHooks;
    std::unique_ptr<Scene> scene;
    std::vector<std::function<void()>> pending, after;
};

// Channels of 0xRRGGBB within tolerance.
inline bool near(uint32_t a, uint32_t b, int tol = 8) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
            return false;
    return true;
}

} // namespace testing_engine
