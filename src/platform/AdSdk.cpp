// Names of the advertising reports, for the log.
#include "platform/AdSdk.h"

namespace tovrel {

// The result is always a string literal, so it is never null and needs no freeing. Rewarded and
// interstitial kinds share some words, such as "loaded", "clicked" and "closed", so a log line
// must name the ad type separately.
const char* AdEvent::name(Kind k) {
    // There is no default case, which lets compilers that check enum switches warn when a new kind
    // has no name here.
    switch (k) {
    case Kind::InitSucceeded:
        return "init succeeded";
    case Kind::InitFailed:
        return "init failed";
    case Kind::Location:
        return "location";
    case Kind::RewardedLoaded:
        return "loaded";
    case Kind::RewardedLoadFailed:
        return "load failed";
    case Kind::RewardedStarted:
        return "play started";
    // Earning the reward is a report of its own, apart from the video ending or closing.
    case Kind::RewardedReward:
        return "reward earned";
    case Kind::RewardedClosed:
        return "closed";
    case Kind::RewardedPlayFailed:
        return "play failed";
    case Kind::RewardedEnded:
        return "play ended";
    case Kind::RewardedClicked:
        return "clicked";
    case Kind::InterstitialLoaded:
        return "loaded";
    case Kind::InterstitialLoadFailed:
        return "load failed";
    case Kind::InterstitialShown:
        return "shown";
    case Kind::InterstitialShowFailed:
        return "failed to show";
    case Kind::InterstitialClicked:
        return "clicked";
    case Kind::InterstitialClosed:
        return "closed";
    case Kind::InterstitialVideoStarted:
        return "video started";
    case Kind::InterstitialVideoEnded:
        return "video ended";
    case Kind::InterstitialVideoFailed:
        return "video failed";
    case Kind::SourceLoadStarted:
        return "ad source loading started";
    case Kind::SourceLoadFinished:
        return "ad source loading finished";
    case Kind::SourceLoadFailed:
        return "ad source loading failed";
    case Kind::SourceBidStarted:
        return "ad source bidding started";
    case Kind::SourceBidFinished:
        return "ad source bidding finished";
    case Kind::SourceBidFailed:
        return "ad source bidding failed";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

} // namespace tovrel
