// The interstitial adapter: loads, checks and shows an interstitial of the configured placement
// and logs what the SDK reports. Nothing in the game asks for interstitials yet.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace tovrel {

class interstitialScenes : public engine::ComponentOf<interstitialScenes> {
public:
    static constexpr const char* kTypeName = "interstitialScenes";

    // From the advertising settings when not set by scene data.
    std::string mPlacementId_interstitial_all;
    std::string showingScenario;
    // The listener, registered on the first load.
    int callback = 0;

    static void describe(engine::FieldList<interstitialScenes>& f);
    void loadInterstitialAd();
    bool isReady();
    void showInterstitialAd();

private:
    void takeIds();
};

} // namespace tovrel
