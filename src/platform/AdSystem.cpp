#include "platform/AdSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace tovrel {

AdSystem::AdSystem(engine::Scene& scene)
    : local_(std::make_unique<LocalAdSdk>(scene)), active_(local_.get()) {
    local_->setSink(sink());
}

AdSystem* AdSystem::of(const engine::Scene& scene) {
    return scene.service<AdSystem>();
}

void AdSystem::post(AdEvent e) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(e));
}

AdSdk::Sink AdSystem::sink() {
    return [this](AdEvent e) { post(std::move(e)); };
}

void AdSystem::setPlatformSdk(std::unique_ptr<AdSdk> sdk) {
    // Moves off the old SDK before the next line destroys it, or active_ would dangle. The new SDK
    // serves only after the next call of use.
    if (active_ == platform_.get()) active_ = local_.get();
    platform_ = std::move(sdk);
    if (platform_) platform_->setSink(sink());
}

AdSdk& AdSystem::use(AdSettings settings) {
    settings_ = std::move(settings);
    local_->script = settings_.standIn;
    active_ = platform_ && settings_.hasKeys() ? platform_.get() : local_.get();
    if (!usingLocal())
        spdlog::info("advertising: the platform SDK with the keys from {}", AdSettings::kFile);
    else if (platform_)
        spdlog::info("advertising: no keys in {}; local stand-in videos", AdSettings::kFile);
    else
        spdlog::info("advertising: local stand-in videos (outcome {})",
                     StandInScript::name(settings_.standIn.outcome));
    return *active_;
}

int AdSystem::listen(engine::Component& owner, Listener fn) {
    listeners_.push_back({nextId_, engine::CompRef<engine::Component>(&owner), std::move(fn)});
    return nextId_++;
}

void AdSystem::unlisten(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AdSystem::frameUpdate(engine::Scene&) {
    local_->tick();
    deliver();
}

void AdSystem::deliver() {
    std::vector<AdEvent> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap lets the lock go before listeners run. A listener that posts would otherwise
        // deadlock; its report waits for the next deliver.
        batch.swap(queue_);
    }
    for (const AdEvent& e : batch) {
        std::erase_if(listeners_, [](const Entry& l) { return !l.owner; });
        // A listener may listen or unlisten while it runs; the ones present now get this report.
        auto now = listeners_;
        // The copy keeps a listener's function alive even if it unlistens itself while running,
        // and the search in listeners_ skips one that an earlier listener removed.
        for (const Entry& l : now)
            if (l.owner &&
                std::any_of(listeners_.begin(), listeners_.end(), [&](auto& x) { return x.id == l.id; }))
                l.fn(e);
    }
}

} // namespace tovrel
