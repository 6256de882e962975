/*
 * Carries a rewarded video from request to payment. The SDK answers a request with a show id;
 * shown_ keeps the type asked for under that id, and onReport looks it up when the reward arrives
 * and hands it to pay(). Payment and tip are calls by name through the bindings service, so when
 * either is not registered the adapter only logs it. 播放中 holds off new requests from the moment
 * the SDK accepts one until its close or play failure is reported.
 */
#include "platform/vidoeScenes.h"

#include "platform/AdSystem.h"

#include "engine/core/Bindings.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// A late reward can still find its video among the last few shown; older ones are forgotten.
constexpr size_t kRemembered = 8;

} // namespace

vidoeScenes* vidoeScenes::of(engine::Scene& scene) {
    engine::Node* bg = scene.find("bg_map");
    return bg ? bg->getComponent<vidoeScenes>() : nullptr;
}

void vidoeScenes::start() {
    listen();
}

// Runs at start and again before each show or load, so an advertising service that was absent at
// start is picked up later; a nonzero listener_ prevents a second registration.
void vidoeScenes::listen() {
    自己 = &node();
    AdSystem* ads = AdSystem::of(scene());
    if (listener_ || !ads) return;
    listener_ = ads->listen(*this, [this](const AdEvent& e) {
        if (e.rewarded()) onReport(e);
    });
}

void vidoeScenes::describe(engine::FieldList<vidoeScenes>& f) {
    f.ref(&vidoeScenes::自己)
        .field("类型", &vidoeScenes::类型, engine::kDumped)
        .field("已加载", &vidoeScenes::已加载, engine::kDumped)
        .field("播放中", &vidoeScenes::播放中, engine::kDumped);
}

bool vidoeScenes::showVideo(int type) {
    // Tested before 类型 is written, so a dropped request leaves the type of the showing video in
    // place.
    if (播放中) {
        spdlog::info("rewarded video: one is showing; the request of type {} is dropped", type);
        return false;
    }
    类型 = type;
    return showVideo();
}

bool vidoeScenes::showVideo() {
    listen();
    AdSystem* ads = AdSystem::of(scene());
    if (播放中 || !ads) {
        spdlog::info("rewarded video: {}; the request of type {} is dropped",
                     ads ? "one is showing" : "no advertising service", 类型);
        return false;
    }
    uint64_t show = ads->sdk().showRewarded(ads->settings().rewardedPlacementId);
    // Zero means no video started: nothing is recorded and 播放中 stays false, so the next request
    // can try again.
    if (!show) {
        spdlog::warn("rewarded video: the SDK refused to show a video of type {}", 类型);
        return false;
    }
    current_ = show;
    播放中 = true;
    已加载 = false; // the loaded video is the one on screen now
    shown_[show] = 类型;
    // The map is ordered by show id, so the lowest ids go first: with 1 to 8 kept, adding 9 drops
    // 1.
    while (shown_.size() > kRemembered)
        shown_.erase(shown_.begin());
    return true;
}

void vidoeScenes::loadVideo() {
    listen();
    if (AdSystem* ads = AdSystem::of(scene())) ads->sdk().loadRewarded(ads->settings().rewardedPlacementId);
}

void vidoeScenes::onReport(const AdEvent& e) {
    using K = AdEvent::Kind;
    switch (e.kind) {
    case K::RewardedReward: {
        已加载 = false;
        auto it = shown_.find(e.show);
        if (it == shown_.end()) {
            spdlog::warn("rewarded video: a reward for a video not shown here or paid already; nothing paid");
            return;
        }
        int type = it->second;
        // Erased before paying, so a second reward report for the same show finds no entry and
        // pays nothing.
        shown_.erase(it);
        pay(type);
        return;
    }
    // The entry in shown_ stays, because the reward may still come after the close.
    case K::RewardedClosed:
        已加载 = false;
        // A late close of an earlier video must not end the one now on screen.
        if (e.show == current_) 播放中 = false;
        pay(0);
        return;
    case K::RewardedLoaded:
        已加载 = true;
        return;
    case K::RewardedLoadFailed:
        已加载 = false;
        spdlog::info("rewarded video: load failed: {}", e.message);
        return;
    case K::RewardedPlayFailed:
        spdlog::warn("rewarded video: play failed: {}", e.message);
        // A video that failed to play leaves no type behind that a reward could pay.
        shown_.erase(e.show);
        if (e.show == current_) 播放中 = false;
        return;
    default:
        spdlog::debug("rewarded video: {}", AdEvent::name(e.kind));
    }
}

void vidoeScenes::pay(int type) {
    auto* bindings = scene().service<engine::Bindings>();
    if (!bindings || !bindings->has(kPay)) {
        spdlog::warn("rewarded video: {} is not registered; type {} is not handled", kPay, type);
        return;
    }
    engine::Node* target = 自己 ? 自己.get() : &node();
    std::string error;
    if (bindings->invoke({target, kPay, type}, &error)) return;
    tip("执行失败" + error);
}

void vidoeScenes::tip(const std::string& text) {
    auto* bindings = scene().service<engine::Bindings>();
    engine::Node* main = scene().find("Main_t");
    engine::Node* jumao = main ? main->find("Main/jumao") : scene().find("jumao");
    if (!bindings || !jumao || !bindings->has(kTip)) {
        spdlog::warn("rewarded video: tip \"{}\" not shown ({} is not available)", text, kTip);
        return;
    }
    bindings->invoke({jumao, kTip, text});
}

} // namespace tovrel
