// The advertising SDK of the desktop build: starts at once, "loads" videos after a short wait and
// shows the rewarded video as an overlay of a few seconds (or answers as its script says), sending
// the same reports a real SDK sends. Reports go through the sink, never from inside a call.
#pragma once

#include "platform/AdSdk.h"
#include "platform/AdSettings.h"

#include "engine/core/NodeRef.h"

#include <functional>
#include <vector>

namespace engine {
class Scene;
}

namespace tovrel {

class LocalAdSdk final : public AdSdk {
public:
    static constexpr const char* kOverlayPrefab = "prefabs/platform/video_overlay";

    explicit LocalAdSdk(engine::Scene& scene) : scene_(scene) {}

    StandInScript script;

    // What the game asked for, for tests and the state dump; the keys themselves are not kept.
    std::string channel, subChannel;
    StringMap globalData;
    bool debugLog = false;
    bool started = false;
    int consentDialogs = 0;

    void setSink(Sink sink) override { sink_ = std::move(sink); }
    void setChannel(const std::string& c) override { channel = c; }
    void setSubChannel(const std::string& c) override { subChannel = c; }
    void setGlobalCustomData(const StringMap& data) override { globalData = data; }
    void setPlacementCustomData(const std::string& placement, const StringMap& data) override {}
    void setDebugLog(bool on) override { debugLog = on; }
    void getUserLocation() override;
    bool consentUndetermined() const override { return script.consentUndetermined; }
    void showConsentDialog() override;
    void init(const std::string& appId, const std::string& appKey) override;

    void loadRewarded(const std::string& placement) override;
    uint64_t showRewarded(const std::string& placement) override;

    void loadInterstitial(const std::string& placement, const StringMap& options) override;
    bool isInterstitialReady(const std::string& placement) override { return interstitialReady_; }
    void showInterstitial(const std::string& placement, const StringMap& options) override;

    bool rewardedLoaded() const { return loaded_; }
    // The overlay of the video now showing, or null.
    engine::Node* overlay() const { return overlay_.get(); }
    // Runs what is due by the scene's engine time.
    void tick();

private:
    void report(AdEvent::Kind kind, const std::string& placement, uint64_t show = 0,
                std::string message = {});
    // Runs fn once engine time has moved on by at least seconds (at the next tick for 0).
    void later(double seconds, std::function<void()> fn);
    bool showOverlay(const std::string& placement, uint64_t show);
    void endOverlay(const std::string& placement, uint64_t show, bool watched);

    engine::Scene& scene_;
    Sink sink_;
    struct Timed {
        double at;
        std::function<void()> fn;
    };
    std::vector<Timed> timed_;
    bool loaded_ = false;
    bool loading_ = false;
    bool interstitialReady_ = false;
    uint64_t lastShow_ = 0;
    engine::NodeRef overlay_;
    // The video on the overlay, so an overlay removed from outside still ends with a close.
    uint64_t overlayShow_ = 0;
    std::string overlayPlacement_;
};

} // namespace tovrel
