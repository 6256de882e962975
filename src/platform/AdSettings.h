// The advertising account's settings, read at start from "ads.json" in the data folder (never
// shipped, never logged), and what the local stand-in is told to do with the next videos.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DataFolder;
}

namespace tovrel {

// How the local stand-in answers a rewarded video.
enum class StandInOutcome {
    Watch,         // the overlay plays; watched to the end: reward then closed; "关闭": closed only
    Reward,        // reward then closed, on the next frame
    Close,         // closed without a reward
    ShowFails,     // the show is refused (play failed)
    LoadFails,     // loads fail, so shows fail for want of a video
    DelayedReward, // closed at once, the reward arrives rewardDelay seconds later
};

struct StandInScript {
    StandInOutcome outcome = StandInOutcome::Watch;
    float videoSeconds = 5.0f;
    float rewardDelay = 1.0f;
    float loadSeconds = 0.2f;
    bool initFails = false;
    bool inEU = false;
    bool consentUndetermined = false;

    static const char* name(StandInOutcome o);
    static bool parse(std::string_view text, StandInOutcome& out);
};

struct AdSettings {
    static constexpr const char* kFile = "ads.json";
    // The SDK's channel and sub-channel: the product name.
    static constexpr const char* kChannel = "Tovrel";

    std::string appId;
    std::string appKey;
    std::string customPlacementId;
    std::string rewardedPlacementId = "local-rewarded";
    std::string interstitialPlacementId = "local-interstitial";
    std::string showingScenario = "local-scenario";
    bool debugLog = false;
    StandInScript standIn;

    // An app id and key of the right forms: the platform's SDK can start.
    bool hasKeys() const { return !appId.empty() && !appKey.empty(); }

    // Reads the file's text; each problem goes to *problems in words that never quote a value.
    static AdSettings parse(std::string_view text, std::vector<std::string>* problems);
    // The data folder's file, or the defaults when there is none; problems are logged.
    static AdSettings load(const engine::DataFolder* data);
};

} // namespace tovrel
