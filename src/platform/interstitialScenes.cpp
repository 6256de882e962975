/*
 * Loads, checks and shows an interstitial through the scene's advertising service. Each of these
 * calls runs takeIds() first, so the placement id is filled in whichever comes first. Without a
 * service, loading and showing do nothing and isReady() answers false.
 */
#include "platform/interstitialScenes.h"

#include "platform/AdSystem.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <spdlog/spdlog.h>

namespace tovrel {

void interstitialScenes::describe(engine::FieldList<interstitialScenes>& f) {
    // A wrong value in scene data leaves the id empty.
    f.read([](interstitialScenes& s, const nlohmann::json& j, engine::ConfigContext&) {
        s.mPlacementId_interstitial_all = engine::json::readString(j, "mPlacementId_interstitial_all");
        s.showingScenario = engine::json::readString(j, "showingScenario");
    });
}

void interstitialScenes::takeIds() {
    AdSystem* ads = AdSystem::of(scene());
    if (!ads) return;
    // Only empty values are filled, so an id from scene data wins over the account settings and
    // repeated calls change nothing once both are set.
    if (mPlacementId_interstitial_all.empty())
        mPlacementId_interstitial_all = ads->settings().interstitialPlacementId;
    if (showingScenario.empty()) showingScenario = ads->settings().showingScenario;
}

void interstitialScenes::loadInterstitialAd() {
    AdSystem* ads = AdSystem::of(scene());
    if (!ads) return;
    takeIds();
    // Registered once, before the first load, so that load's outcome is logged too; later loads
    // reuse the same listener.
    if (!callback)
        callback = ads->listen(*this, [](const AdEvent& e) {
            if (e.interstitial())
                spdlog::info("interstitial {}: {} {} {}", e.placement, AdEvent::name(e.kind), e.code,
                             e.message);
        });
    ads->sdk().loadInterstitial(mPlacementId_interstitial_all, {{"UseRewardedVideoAsInterstitial", "0"}});
}

bool interstitialScenes::isReady() {
    AdSystem* ads = AdSystem::of(scene());
    takeIds();
    // The && stops at a null service, so the SDK is asked only when there is one.
    bool ready = ads && ads->sdk().isInterstitialReady(mPlacementId_interstitial_all);
    spdlog::info("interstitial {}: ready {}", mPlacementId_interstitial_all, ready);
    return ready;
}

void interstitialScenes::showInterstitialAd() {
    AdSystem* ads = AdSystem::of(scene());
    if (!ads) return;
    takeIds();
    ads->sdk().showInterstitial(mPlacementId_interstitial_all, {{"Scenario", showingScenario}});
}

} // namespace tovrel
