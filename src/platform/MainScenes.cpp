/*
 * Brings up the advertising SDK when the scene starts, then waits on engine time and has the
 * vidoeScenes on the same node load a video. The SDK's start and location reports come back
 * through one listener into onReport(), which preloads through the main controller or asks for
 * consent. Without an advertising service nothing is scheduled and update() stays idle.
 */
#include "platform/MainScenes.h"

#include "platform/AdSystem.h"
#include "platform/vidoeScenes.h"

#include "engine/core/Bindings.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"

#include <spdlog/spdlog.h>

#ifndef TOVREL_VERSION
#define TOVREL_VERSION "0"
#endif

namespace tovrel {
namespace {

// The SDK wants one entry of custom data for the app and one for the custom-data placement.
const StringMap kGlobalData{{"tovrel_test_key", "tovrel_global"}};
const StringMap kPlacementData{{"tovrel_test_key", "tovrel_placement"}};

} // namespace

// One scene and one run: the node lives as long as the game, so there is nothing to keep alive.
void MainScenes::start() {
    initSDK();
}

void MainScenes::describe(engine::FieldList<MainScenes>& f) {
    f.field("已启动", &MainScenes::已启动, engine::kDumped);
}

void MainScenes::initSDK() {
    AdSystem* ads = AdSystem::of(scene());
    if (!ads) {
        spdlog::warn("advertising: no advertising service in this scene");
        return;
    }
    // Listening begins before init() so that the start report cannot slip past; a nonzero
    // listener_ keeps a second initSDK() from registering twice.
    if (!listener_)
        listener_ = ads->listen(*this, [this](const AdEvent& e) {
            if (e.startUp()) onReport(e);
        });
    AdSdk& sdk = ads->use(AdSettings::load(scene().service<engine::DataFolder>()));
    const AdSettings& s = ads->settings();
    auto* screen = scene().service<engine::render::Renderer>();
    spdlog::info("advertising: engine {}, init, screen {}x{}", TOVREL_VERSION, screen ? screen->width() : 0,
                 screen ? screen->height() : 0);
    // Channels and custom data are handed over ahead of init(), so they are in place when the SDK
    // starts.
    sdk.setChannel(AdSettings::kChannel);
    sdk.setSubChannel(AdSettings::kChannel);
    sdk.setGlobalCustomData(kGlobalData);
    if (!s.customPlacementId.empty()) sdk.setPlacementCustomData(s.customPlacementId, kPlacementData);
    sdk.setDebugLog(s.debugLog);
    sdk.getUserLocation();
    sdk.init(s.appId, s.appKey);
    // A deadline in engine time: started at 12.0, the load happens in the first update at or after
    // 13.0.
    加载时刻 = scene().time().time + kFirstLoad;
}

void MainScenes::update() {
    if (加载时刻 < 0 || scene().time().time < 加载时刻) return;
    // Cleared before loading, so the load runs once and later frames return at the check above.
    加载时刻 = -1;
    if (auto* video = node().getComponent<vidoeScenes>())
        video->loadVideo();
    else
        spdlog::warn("advertising: no vidoeScenes beside MainScenes on \"{}\"; no video preloaded",
                     node().name());
}

void MainScenes::onReport(const AdEvent& e) {
    using K = AdEvent::Kind;
    if (e.kind == K::InitFailed) {
        spdlog::warn("advertising SDK did not start: {}; the game runs without adverts", e.message);
    } else if (e.kind == K::InitSucceeded) {
        已启动 = true;
        spdlog::info("advertising SDK started");
        // The binding is invoked only if the node, its GameMain and the handler are all there; a
        // scene without them just skips this preload.
        engine::Node* bg = scene().find("bg_map");
        auto* bindings = scene().service<engine::Bindings>();
        if (bg && bg->getComponentByName("GameMain") && bindings && bindings->has(kLoadAds))
            bindings->invoke({bg, kLoadAds, nullptr});
        else
            spdlog::debug("advertising: no main controller on \"bg_map\" to preload a video");
    } else if (e.kind == K::Location) {
        // Only the answer the consent rules need is used; nothing about where the player is gets logged.
        AdSystem* ads = AdSystem::of(scene());
        // The dialog needs both a player in the EU and a consent still undecided, so an answer
        // already given is not asked for again.
        if (e.inEU && ads && ads->sdk().consentUndetermined()) ads->sdk().showConsentDialog();
    }
}

} // namespace tovrel
