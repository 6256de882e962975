#include "platform/AccountSystem.h"

#include "platform/LocalFcm.h"
#include "platform/LocalTapSdk.h"

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"

#include <spdlog/spdlog.h>

namespace tovrel {

AccountSystem::AccountSystem(engine::Scene& scene, bool headless)
    : scene_(scene), headless_(headless), localTap_(std::make_unique<LocalTapSdk>(scene, *this)),
      localFcm_(std::make_unique<LocalFcm>(scene, *this)) {
    quit = [this] {
        quitAsked = true;
        if (auto* app = scene_.service<engine::Application>()) app->requestQuit();
    };
}

AccountSystem::~AccountSystem() = default;

AccountSystem* AccountSystem::of(const engine::Scene& scene) {
    return scene.service<AccountSystem>();
}

bool AccountSystem::begin() {
    // use sets begun_ too, so settings given directly beforehand are not replaced by the file, and
    // the record is not loaded either.
    if (begun_) return enabled_;
    auto* data = scene_.service<engine::DataFolder>();
    use(AccountSettings::load(data));
    record = LocalAccountRecord::load(data);
    return enabled_;
}

void AccountSystem::use(AccountSettings settings) {
    begun_ = true;
    settings_ = std::move(settings);
    // Scripted runs are tests and bug reports: like headless ones, they see the dialogs only on request.
    auto* app = scene_.service<engine::Application>();
    bool scripted = app && app->options().script.has_value();
    // A windowed run with a script counts like a headless one: both need the headless setting to
    // be on.
    enabled_ = (!headless_ && !scripted) || settings_.headless;
    if (!enabled_)
        spdlog::info("sign-in and age checks skipped: headless or scripted run ({} does not ask for them)",
                     AccountSettings::kFile);
    else if (usingLocal())
        spdlog::info("sign-in: local stand-ins for TapTap and the 4399 service");
    else
        spdlog::info("sign-in: the platform's TapTap and 4399 services with the settings from {}",
                     AccountSettings::kFile);
}

void AccountSystem::setPlatformServices(std::unique_ptr<TapSdk> tap, std::unique_ptr<FcmService> fcm) {
    platformTap_ = std::move(tap);
    platformFcm_ = std::move(fcm);
}

TapSdk& AccountSystem::tap() {
    return usingLocal() ? static_cast<TapSdk&>(*localTap_) : *platformTap_;
}

FcmService& AccountSystem::fcm() {
    // usingLocal looks only at the TapTap service and its keys, so a missing age-check service
    // needs its own test.
    return usingLocal() || !platformFcm_ ? static_cast<FcmService&>(*localFcm_) : *platformFcm_;
}

void AccountSystem::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

void AccountSystem::frameUpdate(engine::Scene&) {
    if (!enabled_) return;
    localTap_->tick();
    localFcm_->tick();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short and the calls outside it. A callback that posts again
        // would otherwise lock a mutex its thread already holds; its new work waits for the next
        // frame.
        batch.swap(queue_);
    }
    for (auto& fn : batch)
        fn();
}

} // namespace tovrel
