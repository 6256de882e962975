/*
 * Plays an advertising SDK by means of timed callbacks: later stores one in timed_ with its due
 * time, and tick runs those whose time has come. A rewarded show spends the one loaded video, then
 * answers with a scripted list of reports or with an overlay whose callbacks lead to endOverlay.
 * Without regular ticks, loads never finish and refusals are never reported.
 */
#include "platform/LocalAdSdk.h"

#include "platform/LocalVideoOverlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <utility>

namespace tovrel {

using K = AdEvent::Kind;

void LocalAdSdk::report(K kind, const std::string& placement, uint64_t show, std::string message) {
    if (!sink_) return;
    AdEvent e;
    e.kind = kind;
    e.placement = placement;
    e.show = show;
    e.message = std::move(message);
    sink_(std::move(e));
}

void LocalAdSdk::later(double seconds, std::function<void()> fn) {
    timed_.push_back({scene_.time().time + seconds, std::move(fn)});
}

void LocalAdSdk::tick() {
    double now = scene_.time().time;
    // Due callbacks leave timed_ before any of them runs, since a callback may call later and grow
    // that vector. At 10.3, entries for 10.2, 10.0 and 10.5 run as 10.0, then 10.2, while 10.5
    // waits. The stable steps keep equal times in calling order.
    std::vector<Timed> due;
    auto rest =
        std::stable_partition(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.at > now; });
    std::move(rest, timed_.end(), std::back_inserter(due));
    timed_.erase(rest, timed_.end());
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    for (auto& t : due)
        t.fn();
    // A show number without a node means that something other than endOverlay destroyed the
    // overlay. The exchange clears the number, so the close is reported once, and without a
    // reward.
    if (overlayShow_ && !overlay_) {
        spdlog::warn("advertising stand-in: the video overlay was removed while it played");
        uint64_t show = std::exchange(overlayShow_, 0);
        report(K::RewardedClosed, overlayPlacement_, show);
    }
}

void LocalAdSdk::getUserLocation() {
    later(0, [this] {
        if (!sink_) return;
        AdEvent e;
        e.kind = K::Location;
        e.inEU = script.inEU;
        sink_(std::move(e));
    });
}

void LocalAdSdk::showConsentDialog() {
    ++consentDialogs;
    // Stays cleared until AdSystem::use copies a new script over this one.
    script.consentUndetermined = false;
    spdlog::info("advertising stand-in: consent dialog shown and answered");
}

void LocalAdSdk::init(const std::string&, const std::string&) {
    later(0, [this] {
        started = !script.initFails;
        if (started)
            report(K::InitSucceeded, {});
        else
            report(K::InitFailed, {}, 0, "the stand-in was told to fail its start");
    });
}

void LocalAdSdk::loadRewarded(const std::string& placement) {
    // One flag covers all placements: a request during a load gets no report of its own.
    if (loading_) return;
    if (loaded_) return later(0, [this, placement] { report(K::RewardedLoaded, placement); });
    loading_ = true;
    later(script.loadSeconds, [this, placement] {
        loading_ = false;
        // The outcome is read when the wait ends, so a script changed during the load decides its
        // result.
        loaded_ = script.outcome != StandInOutcome::LoadFails;
        if (loaded_)
            report(K::RewardedLoaded, placement);
        else
            report(K::RewardedLoadFailed, placement, 0, "no video to show (stand-in told to fail loads)");
    });
}

uint64_t LocalAdSdk::showRewarded(const std::string& placement) {
    // Refused shows take a number too, so that the failure report carries the id the caller
    // received. Ids start at 1, which leaves 0 to mean no show.
    uint64_t show = ++lastShow_;
    auto fail = [this, placement, show](const char* why) {
        later(0, [this, placement, show, why] { report(K::RewardedPlayFailed, placement, show, why); });
    };
    if (overlayShow_) return fail("a video is already showing"), show;
    if (script.outcome == StandInOutcome::ShowFails)
        return fail("the stand-in was told to refuse shows"), show;
    if (!loaded_) return fail("no video loaded"), show;
    // Spent only after the refusals above, so a refused show keeps its video. An overlay that
    // cannot be built still costs it.
    loaded_ = false;
    auto reports = [this, placement, show](std::initializer_list<K> kinds) {
        // The array behind an initializer_list does not outlive the call, so the kinds are copied
        // for the later callback.
        std::vector<K> list(kinds);
        later(0, [this, placement, show, list] {
            for (K k : list)
                report(k, placement, show);
        });
    };
    switch (script.outcome) {
    case StandInOutcome::Reward:
        reports({K::RewardedStarted, K::RewardedEnded, K::RewardedReward, K::RewardedClosed});
        break;
    case StandInOutcome::Close:
        reports({K::RewardedStarted, K::RewardedClosed});
        break;
    case StandInOutcome::DelayedReward:
        reports({K::RewardedStarted, K::RewardedClosed});
        // Queued after the close, so even a delay of 0 keeps closed before reward. With a delay of
        // 1.0, a show at 20.0 is rewarded at the first tick from 21.0 on.
        later(script.rewardDelay, [this, placement, show] { report(K::RewardedReward, placement, show); });
        break;
    // Watch comes here, and so does LoadFails when a video was loaded before the script changed.
    default:
        if (!showOverlay(placement, show)) fail("the video overlay could not be built");
    }
    return show;
}

bool LocalAdSdk::showOverlay(const std::string& placement, uint64_t show) {
    auto* registry = scene_.service<engine::ComponentRegistry>();
    auto* resources = scene_.service<engine::Resources>();
    if (!registry || !resources) return false;
    std::string error;
    engine::Node* root =
        engine::SceneLoader(scene_, *registry, *resources).loadPrefab(kOverlayPrefab, nullptr, &error);
    auto* video = root ? root->getComponent<LocalVideoOverlay>() : nullptr;
    if (!video) {
        spdlog::warn("advertising stand-in: {}", root ? "the overlay has no LocalVideoOverlay" : error);
        scene_.destroy(root);
        return false;
    }
    video->时长 = script.videoSeconds;
    video->onFinished = [this, placement, show] { endOverlay(placement, show, true); };
    video->onClosed = [this, placement, show] { endOverlay(placement, show, false); };
    overlay_ = root;
    overlayShow_ = show;
    overlayPlacement_ = placement;
    report(K::RewardedStarted, placement, show);
    return true;
}

void LocalAdSdk::endOverlay(const std::string& placement, uint64_t show, bool watched) {
    scene_.destroy(overlay_.get());
    overlay_.reset();
    // Left set, this would make the next tick report a second close and showRewarded refuse a new
    // show until then.
    overlayShow_ = 0;
    if (watched) {
        report(K::RewardedEnded, placement, show);
        report(K::RewardedReward, placement, show);
    }
    report(K::RewardedClosed, placement, show);
}

void LocalAdSdk::loadInterstitial(const std::string& placement, const StringMap&) {
    // Interstitials load whatever outcome the script names; only the wait is shared with rewarded
    // videos.
    later(script.loadSeconds, [this, placement] {
        interstitialReady_ = true;
        report(K::InterstitialLoaded, placement);
    });
}

void LocalAdSdk::showInterstitial(const std::string& placement, const StringMap&) {
    bool ready = interstitialReady_;
    // Taken at the call, not at the later tick, so two quick shows after one load give one success
    // and one failure.
    interstitialReady_ = false;
    later(0, [this, placement, ready] {
        if (!ready) return report(K::InterstitialShowFailed, placement, 0, "no interstitial loaded");
        for (K k : {K::InterstitialShown, K::InterstitialVideoStarted, K::InterstitialVideoEnded,
                    K::InterstitialClosed})
            report(k, placement);
    });
}

} // namespace tovrel
