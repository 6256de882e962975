// The advertising service of a scene: holds the SDK in use (the platform's own, or the local
// stand-in), queues the SDK's reports from whatever thread sends them and hands them to the
// components listening, once a frame on the main thread. A scene service, one per scene.
#pragma once

#include "platform/AdSdk.h"
#include "platform/AdSettings.h"
#include "platform/LocalAdSdk.h"

#include "engine/core/NodeRef.h"
#include "engine/core/System.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class Component;
class Scene;
} // namespace engine

namespace tovrel {

class AdSystem final : public engine::System {
public:
    using Listener = std::function<void(const AdEvent&)>;

    explicit AdSystem(engine::Scene& scene);
    static AdSystem* of(const engine::Scene& scene);

    // Reports from the SDK; safe from any thread, delivered at the next frame.
    void post(AdEvent e);
    AdSdk::Sink sink();

    // The platform build's SDK; it is used when the settings carry keys.
    void setPlatformSdk(std::unique_ptr<AdSdk> sdk);
    // Takes the settings and picks the SDK: the platform's with keys, the local stand-in otherwise.
    AdSdk& use(AdSettings settings);
    AdSdk& sdk() { return *active_; }
    LocalAdSdk& local() { return *local_; }
    bool usingLocal() const { return active_ == local_.get(); }
    const AdSettings& settings() const { return settings_; }

    // Calls fn with each report while owner lives; returns an id for unlisten.
    int listen(engine::Component& owner, Listener fn);
    void unlisten(int id);

    // Runs the stand-in's clock, then delivers what was queued before this frame's delivery began.
    void frameUpdate(engine::Scene& scene) override;
    void deliver();

private:
    struct Entry {
        int id;
        engine::CompRef<engine::Component> owner;
        Listener fn;
    };
    std::unique_ptr<LocalAdSdk> local_;
    std::unique_ptr<AdSdk> platform_;
    AdSdk* active_;
    AdSettings settings_;
    std::mutex mutex_;
    std::vector<AdEvent> queue_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace tovrel
