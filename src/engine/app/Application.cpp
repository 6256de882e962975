/*
 * Hosts the engine in an SDL window or headless. init brings up SDL, the data folder, the window,
 * the renderer, the modules, the script and the scene in that order, and stops at the first
 * failure. run then calls frame until a quit, a signal or the frame limit, tells the scene it is
 * quitting, and writes the requested screenshot and state dump. Within a frame, script and window
 * input come before the update, and drawing follows it. Headless runs skip window events and
 * advance by a fixed step, so their pace does not depend on the machine.
 */
#include "engine/app/Application.h"

#include "engine/app/QuitSignals.h"
#include "engine/io/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace engine {
namespace {

std::filesystem::path exeDir() {
    char buf[PATH_MAX];
    // readlink does not terminate the string, so one byte is held back for the zero written below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path();
}

constexpr float kCanvasW = 1080.0f, kCanvasH = 1920.0f;
// Bounds the catch-up work after a slow frame, which could otherwise make the next frame slow as
// well.
constexpr int kMaxStepsPerFrame = 5;

} // namespace

Application::Application(AppOptions options)
    : options_(std::move(options)), runtime_(std::make_unique<Runtime>(Resources::standard(exeDir()))) {
    width_ = options_.width;
    height_ = options_.height;
}

Application::~Application() {
    // The runtime's components hold textures of the window's renderer: they go first.
    runtime_.reset();
    // SDL's renderer belongs to its window and is destroyed before it. Both pointers may be null
    // after an init that failed early or in a headless run.
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

// Returns false with the reason in *error, if given. What was already opened stays open for the
// destructor to release.
bool Application::init(const std::function<void(EngineSetup&)>& installGame, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (options_.headless) {
        // The driver is chosen during SDL_Init, so this has to be set before it. The 0 in setenv
        // keeps an audio driver already named in the environment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);

    std::string err;
    if (!runtime_->useDataFolder(options_.dataDir ? DataFolder(*options_.dataDir) : DataFolder::prefPath(),
                                 &err))
        return fail(err);

    if (!options_.headless) {
        // A phone-shaped window that fits the desktop.
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0) {
            // Height is capped at nine tenths of the desktop and width follows in proportion: 1080
            // x 1920 on a desktop 1080 high becomes 546 x 972.
            int h = std::min(height_, dm.h * 9 / 10);
            width_ = width_ * h / height_;
            height_ = h;
        }
        window_ = SDL_CreateWindow("Tovrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
        if (softwareOnly()) {
            // Straight onto the window: a GL texture under it would load the GL driver after all.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        } else {
            windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        }
        // Reached with no renderer either because the software one was chosen above or because the
        // first attempt failed.
        if (!windowRenderer_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!windowRenderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
        SDL_RendererInfo info{};
        // Without vsync, or when the renderer cannot be asked, run has to hold the frame rate
        // itself.
        paced_ =
            SDL_GetRendererInfo(windowRenderer_, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC);
        // On a high-density display the output has more pixels than the window has units; from
        // here on width_ and height_ are output pixels.
        SDL_GetRendererOutputSize(windowRenderer_, &width_, &height_);
        // A window is always looked at.
        runtime_->setDrawEveryFrame(true);
    }
    if (!runtime_->openRenderer(width_, height_, windowRenderer_, &err)) return fail(err);

    Scene& scene = runtime_->scene();
    if (options_.seed)
        scene.random().seed(*options_.seed);
    else
        scene.random().seed(static_cast<uint64_t>(SDL_GetPerformanceCounter()));
    if (options_.clock) scene.calendar().setFixed(*options_.clock, 0);
    // Registered before the modules are installed and the scene is loaded, so both can already
    // look it up.
    scene.setService<Application>(this);

    runtime_->installEngine();
    if (installGame) runtime_->install(installGame);

    if (options_.script) {
        auto s = ScriptPlayer::load(*options_.script, &err);
        if (!s) return fail(err);
        script_ = std::make_unique<ScriptPlayer>(std::move(*s));
    }
    if (!runtime_->loadScene(options_.scenePath, &err)) return fail(err);
    return true;
}

bool Application::softwareOnly() {
    // Asked for by name: SDL takes it from there.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
#ifdef __linux__
    // No graphics device: OpenGL would be a software rasteriser whose driver keeps some 60 MB
    // resident to draw what SDL's own software renderer draws.
    std::error_code ec;
    // The error_code overload does not throw; a failed check counts as no device and selects
    // software drawing.
    return !std::filesystem::exists("/dev/dri", ec);
#else
    return false;
#endif
}

void Application::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
}

void Application::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Focus goes before the pause, and comes back after it in the foreground case, so the
        // scene hears the two in mirrored order.
        setFocused(false);
        setPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        setFocused(true);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            setFocused(false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            setFocused(true);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            setPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
            setPaused(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowRenderer_) {
            SDL_GetRendererOutputSize(windowRenderer_, &width_, &height_);
            runtime_->renderer()->resize(width_, height_);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse echoes would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
            // Mouse positions come in window units and are scaled to output pixels. With a window
            // 540 wide and an output of 1080, x 100 becomes 200.
            int ww = width_, wh = height_;
            if (window_) SDL_GetWindowSize(window_, &ww, &wh);
            Vec2 p{e.button.x * static_cast<float>(width_) / ww,
                   e.button.y * static_cast<float>(height_) / wh};
            e.type == SDL_MOUSEBUTTONDOWN ? input().pointerDown(p) : input().pointerUp(p);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
            int ww = width_, wh = height_;
            if (window_) SDL_GetWindowSize(window_, &ww, &wh);
            input().pointerMove({e.motion.x * static_cast<float>(width_) / ww,
                                 e.motion.y * static_cast<float>(height_) / wh});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the window from 0 to 1, so the output size alone
        // converts them.
        Vec2 p{e.tfinger.x * width_, e.tfinger.y * height_};
        if (e.type == SDL_FINGERDOWN)
            input().pointerDown(p);
        else if (e.type == SDL_FINGERUP)
            input().pointerUp(p);
        else
            input().pointerMove(p);
        break;
    }
    case SDL_MOUSEWHEEL:
        input().wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        break;
    case SDL_KEYDOWN:
        // The phone's back key too: what it closes, or whether it quits, is the game's to decide.
        if (!e.key.repeat) input().keyDown(e.key.keysym.sym);
        break;
    case SDL_KEYUP:
        input().keyUp(e.key.keysym.sym);
        break;
    default:
        break;
    }
}

void Application::setPaused(bool paused) {
    // Minimizing and going to the background can both report a pause; the scene is told just once
    // for each change.
    if (paused == paused_) return;
    paused_ = paused;
    scene().broadcastPause(paused);
}

void Application::setFocused(bool focused) {
    scene().broadcastFocus(focused);
}

// Asks for a picture on frames that will be captured. With limit_ at 10, frame 9 qualifies as the
// last one, because 9 + 1 reaches the limit.
bool Application::frameWanted(uint64_t frame) const {
    if (script_ && script_->hasAfter(frame, ScriptAction::Kind::Screenshot)) return true;
    // --screenshot shows the frame the run ends on.
    return options_.screenshot &&
           (quit_ || frame + 1 >= limit_ || (script_ && script_->hasAfter(frame, ScriptAction::Kind::Quit)));
}

void Application::frame(double dt) {
    Time& t = scene().time();
    runtime_->beginFrame();
    if (script_) script_->beforeFrame(*this, t.frameCount);
    if (!options_.headless) pollEvents();

    int steps = 1;
    if (!options_.headless) {
        // Turns elapsed time into whole fixed steps and keeps the rest. With a step of 0.02 and a
        // dt of 0.05, two steps run and 0.01 stays; a fast frame may run none. A stall counts as
        // at most 0.25 seconds, and beyond five steps the backlog is dropped rather than caught
        // up.
        accumulator_ += std::min(dt, 0.25);
        steps = static_cast<int>(accumulator_ / t.fixedDeltaTime);
        accumulator_ -= steps * static_cast<double>(t.fixedDeltaTime);
        if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame, accumulator_ = 0;
    }
    runtime_->update(steps, options_.headless ? static_cast<double>(t.fixedDeltaTime) : dt);
    // Has to come before render, which draws in answer to the request.
    if (frameWanted(t.frameCount)) runtime_->wantThisFrame();
    runtime_->render();
    if (!options_.headless) SDL_RenderPresent(windowRenderer_);
    if (!firstShown_ && runtime_->pictureCurrent()) {
        // What a player waits for at every start; the start-up benchmark reads this line.
        firstShown_ = true;
        spdlog::info(
            "first frame shown {} ms after the engine started",
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - made_)
                .count());
    }
    runtime_->flushDestroyed();
    // A failed script does not end the run here; the flag becomes exit code 1 in run.
    if (script_ && !script_->afterFrame(*this, t.frameCount)) scriptFailed_ = true;
    runtime_->endFrame();
}

// Steps frames for a caller that drives the application itself: no pacing, no check of the frame
// limit or of signals, and no quit broadcast at the end.
void Application::runFrames(uint64_t n) {
    for (uint64_t i = 0; i < n && !quit_; ++i)
        frame(Time::kFixedStep);
}

int Application::run() {
    // An explicit frame count wins, then the script's end. A headless run with neither does one
    // frame, and a window runs until it is told to quit.
    limit_ = options_.frames ? *options_.frames : UINT64_MAX;
    if (!options_.frames && script_) limit_ = script_->endFrame();
    if (!options_.frames && options_.headless && !script_) limit_ = 1;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_ && !quitSignal() && scene().time().frameCount < limit_) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = options_.headless ? Time::kFixedStep : static_cast<double>(now - last) / freq;
        last = now;
        frame(dt);
        // Without vsync the loop would spin: a window gets its 60 frames a second and no more.
        if (paced_) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // The delay is cut to whole milliseconds, so 6.7 ms left over waits 6.
            if (spent < Time::kFixedStep) SDL_Delay(static_cast<Uint32>((Time::kFixedStep - spent) * 1000.0));
        }
    }
    if (int sig = quitSignal()) spdlog::info("quitting on signal {} ({})", sig, strsignal(sig));
    // Leaving is a quit for the game too: it saves here.
    scene().broadcastQuit();
    // The screenshot and the dump are both attempted even if one fails, and any failure gives exit
    // code 1. Both come after the quit broadcast, so they show what its handlers left behind.
    int code = scriptFailed_ ? 1 : 0;
    std::string err;
    if (options_.screenshot && !saveScreenshot(*options_.screenshot, &err)) {
        spdlog::error("{}", err);
        code = 1;
    }
    if (options_.dumpState && !writeDump(*options_.dumpState, &err)) {
        spdlog::error("{}", err);
        code = 1;
    }
    return code;
}

bool Application::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    // Asked for without warning (a test, a run cut short): the picture is drawn from the state now.
    runtime_->drawNow();
    // The surface and the read use the same pixel format, so the pixels can be copied straight in.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(runtime_->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, file.c_str()) == 0;
    // The message is built before the surface is freed, while SDL's error text is still that of
    // the failed call.
    if (!ok && error) *error = "cannot write screenshot " + file.string() + ": " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

nlohmann::ordered_json Application::dumpState() const {
    return runtime_->dumpState();
}

bool Application::writeDump(const std::filesystem::path& file, std::string* error) const {
    // Invalid UTF-8 in the state is replaced instead of making the dump throw.
    std::string text = dumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return writeFileAtomic(file, text, error);
}

Vec2 Application::canvasToPixels(Vec2 c) const {
    // The canvas is fitted into the window and centred.
    float s = std::min(width_ / kCanvasW, height_ / kCanvasH);
    return {width_ * 0.5f + (c.x - kCanvasW * 0.5f) * s, height_ * 0.5f + (c.y - kCanvasH * 0.5f) * s};
}

Vec2 Application::worldToPixels(Vec3 w) const {
    render::Camera* cam = render::Camera::main(runtime_->scene());
    // Without a main camera the world x and y are returned unchanged.
    if (!cam) return {w.x, w.y};
    // The aspect is refreshed from the current size first, so the projection fits the window even
    // after a resize.
    cam->aspect = static_cast<float>(width_) / static_cast<float>(height_);
    return cam->worldToScreen(w, width_, height_);
}

} // namespace engine
