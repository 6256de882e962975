// The sign-in and age-check service of a scene: the settings, the services in use (the platform's
// own, or the local stand-ins), and the main-thread queue every continuation and listener call
// goes through, run once a frame.
#pragma once

#include "platform/AccountSettings.h"
#include "platform/FcmService.h"
#include "platform/LocalAccountRecord.h"
#include "platform/MinorRules.h"
#include "platform/TapSdk.h"

#include "engine/core/System.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class Scene;
}

namespace tovrel {

class LocalTapSdk;
class LocalFcm;

class AccountSystem final : public engine::System {
public:
    AccountSystem(engine::Scene& scene, bool headless);
    ~AccountSystem() override;
    static AccountSystem* of(const engine::Scene& scene);

    // Reads the settings (once a run) and says whether sign-in runs: always in a window, in a
    // headless run only when the settings ask for it.
    bool begin();
    bool enabled() const { return enabled_; }
    const AccountSettings& settings() const { return settings_; }
    // Tests set the settings directly instead of writing account.json.
    void use(AccountSettings settings);

    void setPlatformServices(std::unique_ptr<TapSdk> tap, std::unique_ptr<FcmService> fcm);
    TapSdk& tap();
    FcmService& fcm();
    LocalTapSdk& localTap() { return *localTap_; }
    LocalFcm& localFcm() { return *localFcm_; }
    bool usingLocal() const { return !platformTap_ || !settings_.hasTapKeys(); }

    // Runs fn on the main thread at the next frame; safe from any thread.
    void post(std::function<void()> fn);
    // fn wrapped so that calling it from any thread runs it on the main thread.
    template <class... A, class F> std::function<void(A...)> onMain(F fn) {
        return [this, fn](A... a) { post([fn, a...] { fn(a...); }); };
    }

    // What ends the game when a service demands it: the app's quit (the save is written on the way out).
    std::function<void()> quit;
    bool quitAsked = false;

    // The stand-ins' shared memory and rules.
    LocalAccountRecord record;
    MinorRules rules;

    void frameUpdate(engine::Scene& scene) override;

private:
    engine::Scene& scene_;
    bool headless_;
    bool begun_ = false;
    bool enabled_ = false;
    AccountSettings settings_;
    std::unique_ptr<LocalTapSdk> localTap_;
    std::unique_ptr<LocalFcm> localFcm_;
    std::unique_ptr<TapSdk> platformTap_;
    std::unique_ptr<FcmService> platformFcm_;
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace tovrel
