// A small engine for render, animation and UI tests: the runtime with the render, ui and anim modules
// installed, a software renderer drawing every frame into a surface, input fed by hand, and frames
// run by the runtime.
#pragma once

#include "engine/anim/Module.h"
#include "engine/app/Runtime.h"
#include "engine/core/ConfigContext.h"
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
        std::string err;
        EXPECT_TRUE(runtime->openRenderer(w, h, nullptr, &err)) << err;
        // These tests read pixels and drawn meshes.
        runtime->setDrawEveryFrame(true);
        surface = runtime->surface();
        sdl = runtime->sdl();
        renderer = runtime->renderer();
        scene = &runtime->scene();
        runtime->install(render::install);
        runtime->install(ui::install);
        runtime->install(anim::install);
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    EngineSetup setup() { return runtime->setup(); }
    // Loads scene data ({"nodes": […]}); the test fails on an error.
    void load(const nlohmann::json& doc) {
        SceneLoader loader(*scene, registry, resources);
        std::string err;
        ASSERT_TRUE(loader.loadSceneJson(doc, &err)) << err;
    }
    void loadFile(const std::string& path) {
        std::string err;
        ASSERT_TRUE(runtime->loadScene(path, &err)) << err;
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
        runtime->beginFrame();
        for (auto& f : after)
            f();
        after.clear();
        for (auto& f : pending)
            f();
        pending.clear();
        runtime->update(1, dt);
        runtime->render();
        runtime->flushDestroyed();
        runtime->endFrame();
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

private:
    struct Video {
        Video() {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            SDL_Init(SDL_INIT_VIDEO);
            IMG_Init(IMG_INIT_PNG);
        }
    } video_;

public:
    std::unique_ptr<Runtime> runtime =
        std::make_unique<Runtime>(Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR}));
    Resources& resources = runtime->resources();
    Input& input = runtime->input();
    Bindings& bindings = runtime->bindings();
    ComponentRegistry& registry = runtime->registry();
    std::vector<std::unique_ptr<System>>& systems = runtime->systems();
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    render::Renderer* renderer = nullptr;
    Scene* scene = nullptr;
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
