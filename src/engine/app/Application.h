// The executable's loop around the runtime: the SDL window and its events, the command line, the input
// script, screenshots and dumps. Headless runs exactly one step per frame and draw a frame into a surface
// only when a screenshot will read it.
#pragma once

#include "engine/app/Options.h"
#include "engine/app/Runtime.h"
#include "engine/app/Script.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens SDL (a window, or a software surface when headless), installs the engine modules and
    // then the game's install callback, and loads options.scenePath. False with a message on failure.
    bool init(const std::function<void(EngineSetup&)>& installGame, std::string* error);
    // Runs frames until quit, the frame limit or the script's end; returns the exit code.
    int run();
    // One frame of dt seconds (headless: one step whatever dt is).
    void frame(double dt);
    // Runs n headless frames.
    void runFrames(uint64_t n);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Pause/background and focus as the platform reports them (also callable from tests).
    void setPaused(bool paused);
    void setFocused(bool focused);

    bool saveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
    nlohmann::ordered_json dumpState() const;
    bool writeDump(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Canvas (1080×1920 reference, origin top-left) and world points in window pixels.
    Vec2 canvasToPixels(Vec2 canvas) const;
    Vec2 worldToPixels(Vec3 world) const;

    const AppOptions& options() const { return options_; }
    Runtime& runtime() { return *runtime_; }
    Scene& scene() { return runtime_->scene(); }
    Input& input() { return runtime_->input(); }
    Resources& resources() { return runtime_->resources(); }
    DataFolder& data() { return runtime_->data(); }
    Settings& settings() { return runtime_->settings(); }
    ComponentRegistry& registry() { return runtime_->registry(); }
    Bindings& bindings() { return runtime_->bindings(); }
    ScriptPlayer* script() { return script_.get(); }
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    SDL_Renderer* sdlRenderer() const { return runtime_->sdl(); }

private:
    // First, so the start is taken before anything is loaded.
    std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
    // Whether a window should skip the GPU renderers: none worth the memory on this machine.
    static bool softwareOnly();
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    // Whether something will read the pixels of the frame now running.
    bool frameWanted(uint64_t frame) const;

    AppOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<ScriptPlayer> script_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    // The window renderer has no vsync: run() waits out the rest of each frame itself.
    bool paced_ = false;
    int width_ = 1080, height_ = 1920;
    double accumulator_ = 0;
    uint64_t limit_ = UINT64_MAX;
    bool quit_ = false;
    bool sdlStarted_ = false;
    bool paused_ = false;
    bool scriptFailed_ = false;
    bool firstShown_ = false;
};

} // namespace engine
