// The main loop: input, fixed 1/60 s steps, frame update, animation, late update, render,
// deferred destroys. Headless runs exactly one step per frame and draws into a surface.
#pragma once

#include "engine/app/Options.h"
#include "engine/app/Script.h"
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

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

namespace render {
class Renderer;
}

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
    Scene& scene() { return *scene_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    DataFolder& data() { return data_; }
    Settings& settings() { return settings_; }
    ComponentRegistry& registry() { return registry_; }
    Bindings& bindings() { return bindings_; }
    ScriptPlayer* script() { return script_.get(); }
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }

private:
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    void fixedStep();

    AppOptions options_;
    std::unique_ptr<Scene> scene_;
    Input input_;
    Resources resources_;
    DataFolder data_;
    Settings settings_;
    ComponentRegistry registry_;
    Bindings bindings_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<ScriptPlayer> script_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int width_ = 1080, height_ = 1920;
    double accumulator_ = 0;
    bool quit_ = false;
    bool sdlStarted_ = false;
    bool paused_ = false;
    bool scriptFailed_ = false;
    std::vector<std::function<void(nlohmann::ordered_json&)>> dumpHooks_;
};

} // namespace engine
