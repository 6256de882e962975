/*
 * Drives one engine through set-up, frames and shutdown. The constructor registers the shared
 * services with the scene, openRenderer and useDataFolder add theirs, installers can then add
 * systems and dump hooks, and loadScene brings in the nodes. openRenderer belongs before the
 * installers, because setup() passes on the headless flag it sets. Each frame alternates between
 * the systems and the scene's own updates, then draws the result. Whether the pixels match the
 * state is tracked separately, so drawNow can make up a skipped picture.
 */
#include "engine/app/Runtime.h"

#include "engine/anim/Module.h"
#include "engine/audio/Module.h"
#include "engine/io/FieldsJson.h"
#include "engine/io/SceneLoader.h"
#include "engine/nav/Module.h"
#include "engine/physics/Module.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Module.h"

#include <SDL.h>

namespace engine {

Runtime::Runtime(Resources resources) : scene_(std::make_unique<Scene>()), resources_(std::move(resources)) {
    // These services are members handed over by address, which holds because a Runtime can be
    // neither copied nor moved.
    scene_->setService<Input>(&input_);
    scene_->setService<Resources>(&resources_);
    scene_->setService<ComponentRegistry>(&registry_);
    scene_->setService<Bindings>(&bindings_);
}

Runtime::~Runtime() {
    // Components may hold textures, bodies and sources: nodes go before the systems and the renderer,
    // and the scene object itself last, since systems unregister from it as they go.
    scene_->clear();
    systems_.clear();
    renderer_.reset();
    scene_.reset();
    // The software renderer draws into surface_, so it goes first. A window's renderer leaves
    // ownsSdl_ false and is left to its owner.
    if (ownsSdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Runtime::openRenderer(int w, int h, SDL_Renderer* window, std::string* error) {
    headless_ = !window;
    sdl_ = window;
    if (headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            if (error) *error = std::string("cannot make a frame surface: ") + SDL_GetError();
            return false;
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ownsSdl_ = sdl_ != nullptr;
    }
    if (!sdl_) {
        if (error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<render::Renderer>(sdl_, w, h);
    renderer_->setFrameSurface(surface_);
    scene_->setService<render::Renderer>(renderer_.get());
    return true;
}

bool Runtime::useDataFolder(DataFolder folder, std::string* error) {
    data_ = std::move(folder);
    // On failure neither service is registered. On success the settings are loaded before the
    // scene can look them up.
    if (!data_.ensure(error)) return false;
    settings_.setFile(data_.path("settings.json"));
    settings_.load();
    scene_->setService<DataFolder>(&data_);
    scene_->setService<Settings>(&settings_);
    return true;
}

EngineSetup Runtime::setup() {
    return {*scene_, registry_, bindings_, systems_, dumpHooks_, headless_};
}

void Runtime::install(const std::function<void(EngineSetup&)>& installer) {
    EngineSetup s = setup();
    installer(s);
}

void Runtime::installEngine() {
    install(render::install);
    install(ui::install);
    install(anim::install);
    install(physics::install);
    install(nav::install);
    install(audio::install);
    // The callback finds the main camera anew on each call, so it follows a change of camera.
    // Without a camera or renderer the pixel comes back unchanged.
    if (auto* world = scene_->service<physics::PhysicsWorld>())
        world->setScreenToWorld([this](Vec2 px) {
            render::Camera* cam = render::Camera::main(*scene_);
            if (!cam || !renderer_) return px;
            return cam->screenToWorld(px, renderer_->width(), renderer_->height()).xy();
        });
}

bool Runtime::loadScene(const std::string& path, std::string* error) {
    return SceneLoader(*scene_, registry_, resources_).loadScene(path, error);
}

void Runtime::fixedStep() {
    Time& t = scene_->time();
    t.inFixedStep = true;
    // Time moves first, so the first step already sees one fixedDeltaTime. stepCount rises only
    // after all the step's work, and input ends last so that systems and nodes can still read it.
    t.time += t.fixedDeltaTime;
    scene_->calendar().setEngineTime(t.time);
    for (auto& s : systems_)
        s->fixedStep(*scene_);
    scene_->runFixedUpdate();
    for (auto& s : systems_)
        s->afterFixedStep(*scene_);
    ++t.stepCount;
    t.inFixedStep = false;
    input_.endStep();
}

void Runtime::beginFrame() {
    input_.beginFrame();
}

void Runtime::update(int steps, double dt) {
    Time& t = scene_->time();
    // The state is about to change, so the old pixels no longer count. With steps at 0 the fixed
    // steps are skipped but the other phases still run.
    pictureCurrent_ = false;
    for (auto& s : systems_)
        s->input(*scene_);
    t.deltaTime = static_cast<float>(dt);
    t.realTime += dt;
    for (int i = 0; i < steps; ++i)
        fixedStep();
    scene_->runUpdate();
    for (auto& s : systems_)
        s->frameUpdate(*scene_);
    scene_->runLateUpdate();
    for (auto& s : systems_)
        s->beforeRender(*scene_);
}

void Runtime::render() {
    // A request holds for one frame and is dropped even when there is no renderer.
    bool pixels = drawEveryFrame_ || wanted_;
    wanted_ = false;
    if (!renderer_) return;
    renderer_->draw(*scene_, pixels);
    pictureCurrent_ = pixels;
    framesDrawn_ += pixels;
}

void Runtime::drawNow() {
    if (!renderer_ || pictureCurrent_) return;
    renderer_->draw(*scene_, true);
    pictureCurrent_ = true;
    ++framesDrawn_;
}

void Runtime::flushDestroyed() {
    scene_->flushDestroyed();
}

void Runtime::endFrame() {
    // Raised last, so every phase of a frame reads the same number.
    ++scene_->time().frameCount;
}

void Runtime::frame(int steps, double dt) {
    beginFrame();
    update(steps, dt);
    render();
    flushDestroyed();
    endFrame();
}

nlohmann::ordered_json Runtime::dumpState() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // One member per component type (the first in scene order), inactive nodes included.
    scene_->forEachNode([&](Node& n) {
        for (auto& c : n.components()) {
            std::string name(c->typeName());
            // A component that dumps as null does not claim its name, so a later one of the same
            // type can still fill it.
            if (out.contains(name)) continue;
            nlohmann::ordered_json d = json::dump(*c);
            if (!d.is_null()) out[name] = std::move(d);
        }
    });
    // Hooks run after the components, so they can add to or replace what those wrote.
    for (auto& hook : dumpHooks_)
        hook(out);
    return out;
}

} // namespace engine
