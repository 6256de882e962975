// One running engine: the scene, its services and systems, and the phases of a frame. The executable,
// the test harnesses and the benchmarks all drive this, so they run the same loop.
// Drawing is the one costly phase nobody may be looking at: unless told to draw every frame, a frame is
// rasterised only when asked for, and every other frame does just what drawing changes besides pixels.
#pragma once

#include "engine/core/EngineSetup.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

namespace render {
class Renderer;
}

class Runtime {
public:
    explicit Runtime(Resources resources);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Draws into a window's SDL renderer (not owned) or, given none, into a w × h surface of its own.
    // False with SDL's reason.
    bool openRenderer(int w, int h, SDL_Renderer* window, std::string* error);
    // Saves and settings live here; without one the scene has neither service.
    bool useDataFolder(DataFolder folder, std::string* error);
    // The engine modules in their order (render, ui, anim, physics, nav, audio).
    void installEngine();
    // One module or the game: what it adds goes after what is installed already.
    void install(const std::function<void(EngineSetup&)>& installer);
    EngineSetup setup();
    bool loadScene(const std::string& path, std::string* error);

    // The phases of a frame, in order; frame() runs them all. Input for the frame is fed after beginFrame.
    void beginFrame();
    // Systems' input, `steps` fixed steps, the frame's updates up to just before drawing; dt is the
    // frame's length.
    void update(int steps, double dt);
    // Rasterises when this frame is wanted, else only what drawing changes besides the pixels.
    void render();
    void flushDestroyed();
    void endFrame();
    void frame(int steps = 1, double dt = Time::kFixedStep);

    // Every frame drawn (a window, a test that reads pixels, the old headless way) or only when asked.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    // Someone will look at the frame now running (a screenshot after it).
    void wantThisFrame() { wanted_ = true; }
    // Whether the pixels show the last frame's state; drawNow() makes them, late, from the state now.
    bool pictureCurrent() const { return pictureCurrent_; }
    void drawNow();

    nlohmann::ordered_json dumpState() const;

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    DataFolder& data() { return data_; }
    Settings& settings() { return settings_; }
    ComponentRegistry& registry() { return registry_; }
    Bindings& bindings() { return bindings_; }
    std::vector<std::unique_ptr<System>>& systems() { return systems_; }
    render::Renderer* renderer() { return renderer_.get(); }
    SDL_Renderer* sdl() const { return sdl_; }
    // The frame surface when drawing headless, else null.
    SDL_Surface* surface() const { return surface_; }
    uint64_t framesDrawn() const { return framesDrawn_; }

private:
    void fixedStep();

    std::unique_ptr<Scene> scene_;
    Input input_;
    Resources resources_;
    DataFolder data_;
    Settings settings_;
    ComponentRegistry registry_;
    Bindings bindings_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::function<void(nlohmann::ordered_json&)>> dumpHooks_;
    std::unique_ptr<render::Renderer> renderer_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool ownsSdl_ = false;
    bool headless_ = true;
    bool drawEveryFrame_ = false;
    bool wanted_ = false;
    bool pictureCurrent_ = false;
    uint64_t framesDrawn_ = 0;
};

} // namespace engine
