// What an advertising SDK adapter offers the game: start-up, rewarded and interstitial videos, and
// the reports it sends back. A real SDK may report from its own threads; the AdSystem queues every
// report and hands it to the game on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tovrel {

using StringMap = std::map<std::string, std::string>;

struct AdEvent {
    enum class Kind {
        InitSucceeded,
        InitFailed,
        Location,
        RewardedLoaded,
        RewardedLoadFailed,
        RewardedStarted,
        RewardedReward,
        RewardedClosed,
        RewardedPlayFailed,
        RewardedEnded,
        RewardedClicked,
        InterstitialLoaded,
        InterstitialLoadFailed,
        InterstitialShown,
        InterstitialShowFailed,
        InterstitialClicked,
        InterstitialClosed,
        InterstitialVideoStarted,
        InterstitialVideoEnded,
        InterstitialVideoFailed,
        SourceLoadStarted,
        SourceLoadFinished,
        SourceLoadFailed,
        SourceBidStarted,
        SourceBidFinished,
        SourceBidFailed,
    };
    Kind kind = Kind::InitSucceeded;
    std::string placement;
    // Rewarded reports carry the id showRewarded returned, so a late report finds its video.
    uint64_t show = 0;
    int code = 0;
    std::string message;
    // Location reports: whether the user is in the EU (nothing else about them is passed on).
    bool inEU = false;

    static const char* name(Kind k);
    bool rewarded() const { return kind >= Kind::RewardedLoaded && kind <= Kind::RewardedClicked; }
    bool interstitial() const { return kind >= Kind::InterstitialLoaded; }
    bool startUp() const { return kind <= Kind::Location; }
};

class AdSdk {
public:
    // Receives every report; may be called from any thread.
    using Sink = std::function<void(AdEvent)>;

    virtual ~AdSdk() = default;
    virtual void setSink(Sink sink) = 0;

    virtual void setChannel(const std::string& channel) = 0;
    virtual void setSubChannel(const std::string& channel) = 0;
    virtual void setGlobalCustomData(const StringMap& data) = 0;
    virtual void setPlacementCustomData(const std::string& placement, const StringMap& data) = 0;
    virtual void setDebugLog(bool on) = 0;
    // Reports Location.
    virtual void getUserLocation() = 0;
    // The consent level is still undetermined (the EU dialog has not been answered).
    virtual bool consentUndetermined() const = 0;
    virtual void showConsentDialog() = 0;
    // Reports InitSucceeded or InitFailed.
    virtual void init(const std::string& appId, const std::string& appKey) = 0;

    // Reports RewardedLoaded or RewardedLoadFailed.
    virtual void loadRewarded(const std::string& placement) = 0;
    // Starts showing a loaded video; returns the id its reports carry (0: refused on the spot).
    // Then: RewardedStarted, RewardedReward when earned, RewardedClosed; or RewardedPlayFailed.
    virtual uint64_t showRewarded(const std::string& placement) = 0;

    virtual void loadInterstitial(const std::string& placement, const StringMap& options) = 0;
    virtual bool isInterstitialReady(const std::string& placement) = 0;
    virtual void showInterstitial(const std::string& placement, const StringMap& options) = 0;
};

} // namespace tovrel
