// The 4399 anti-addiction service on the desktop: it knows the player from the real-name step of
// the sign-in stand-in, reports 100 once it does, and 2005 (the player must stop) when MinorRules
// forbid a minor to play, a few seconds after the kit's notice so that it can be read.
#pragma once

#include "platform/FcmService.h"

namespace engine {
class Scene;
}

namespace tovrel {

class AccountSystem;

class LocalFcm final : public FcmService {
public:
    LocalFcm(engine::Scene& scene, AccountSystem& system) : scene_(scene), system_(system) {}

    void initSDK(const FcmParams& params, Listener listener) override;
    void setDebug(bool on) override { debug = on; }
    void getUser() override { ++userFetches; }
    void releaseSDK() override;
    void tick();

    bool debug = false;
    bool started = false;
    int userFetches = 0;

private:
    engine::Scene& scene_;
    AccountSystem& system_;
    Listener listener_;
    bool userReported_ = false;
    bool stopSent_ = false;
    double stopAt_ = -1; // engine time the stop is due
};

} // namespace tovrel
