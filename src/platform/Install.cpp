/*
 * Joins the advertising and account services to an engine setup. installPlatform makes each
 * system, publishes it as a scene service, hands its ownership to setup.systems, then registers
 * the components and binds their methods by name. The scene and the dump hooks keep plain pointers
 * to the systems, so neither may use them once setup.systems has let them go.
 */
#include "platform/Install.h"

#include "platform/AccountSystem.h"
#include "platform/AdSystem.h"
#include "platform/LocalTapSdk.h"
#include "platform/LocalVideoOverlay.h"
#include "platform/Main.h"
#include "platform/MainScenes.h"
#include "platform/TapControl.h"
#include "platform/interstitialScenes.h"
#include "platform/vidoeScenes.h"

namespace tovrel {
namespace {

void bindAds(engine::Bindings& b) {
    // A number asks for a video of that type; without one, a video of the type set last.
    b.addMethod<vidoeScenes>("showVideo", std::function<void(vidoeScenes&, const nlohmann::json&)>(
                                              [](vidoeScenes& v, const nlohmann::json& a) {
                                                  // The number 2 gives showVideo(2). 2.0, a text or
                                                  // null is not a JSON integer, so the overload
                                                  // without a type runs.
                                                  if (a.is_number_integer())
                                                      v.showVideo(a.get<int>());
                                                  else
                                                      v.showVideo();
                                              }));
    b.addMethod<vidoeScenes>("loadVideo", &vidoeScenes::loadVideo);
    b.addMethod<MainScenes>("initSDK", &MainScenes::initSDK);
    b.addMethod<interstitialScenes>("loadInterstitialAd", &interstitialScenes::loadInterstitialAd);
    b.addMethod<interstitialScenes>("showInterstitialAd", &interstitialScenes::showInterstitialAd);
    b.addMethod<LocalVideoOverlay>("关闭", &LocalVideoOverlay::关闭);
}

void installAccount(engine::EngineSetup& setup) {
    auto account = std::make_unique<AccountSystem>(setup.scene, setup.headless);
    // The pointer is taken first because the move into setup.systems below leaves account empty.
    AccountSystem* service = account.get();
    setup.scene.setService<AccountSystem>(service);
    setup.systems.push_back(std::move(account));
    setup.registry.add<TapControl>();
    setup.registry.add<Main>();
    setup.bindings.addMethod<TapControl>("重新登录", &TapControl::重新登录);
    // The hook reads the service when it runs, so each dump shows the state of that moment, not of
    // the install.
    setup.dumpHooks.push_back([service](nlohmann::ordered_json& j) {
        j["account"] = {{"enabled", service->enabled()},
                        {"sdk", service->usingLocal() ? "local" : "platform"},
                        {"dialog", service->localTap().dialogStep()},
                        {"quit", service->quitAsked}};
    });
}

} // namespace

void installPlatform(engine::EngineSetup& setup) {
    auto ads = std::make_unique<AdSystem>(setup.scene);
    AdSystem* service = ads.get();
    setup.scene.setService<AdSystem>(service);
    setup.systems.push_back(std::move(ads));
    setup.registry.add<vidoeScenes>();
    setup.registry.add<MainScenes>();
    setup.registry.add<interstitialScenes>();
    setup.registry.add<LocalVideoOverlay>();
    bindAds(setup.bindings);
    installAccount(setup);
    setup.dumpHooks.push_back([service](nlohmann::ordered_json& j) {
        LocalAdSdk& local = service->local();
        j["ads"] = {{"sdk", service->usingLocal() ? "local" : "platform"},
                    {"outcome", StandInScript::name(local.script.outcome)},
                    {"videoLoaded", local.rewardedLoaded()},
                    {"overlay", local.overlay() != nullptr}};
    });
}

} // namespace tovrel
