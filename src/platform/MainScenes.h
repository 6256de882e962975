// The advertising SDK's start on "bg_map": reads the account settings, starts the SDK (the local
// stand-in without keys), preloads a rewarded video a second later and answers the SDK's start and
// location reports.
#pragma once

#include "platform/AdSdk.h"

#include "engine/core/Component.h"

namespace tovrel {

class MainScenes : public engine::ComponentOf<MainScenes> {
public:
    static constexpr const char* kTypeName = "MainScenes";
    // Seconds from the start to the first video load.
    static constexpr double kFirstLoad = 1.0;
    // The main controller's preload, asked for once the SDK reports its start.
    static constexpr const char* kLoadAds = "GameMain.加载广告";

    bool 已启动 = false;  // the SDK reported a successful start
    double 加载时刻 = -1; // engine time of the first video load; −1 when none is due

    void start() override;
    void update() override;
    static void describe(engine::FieldList<MainScenes>& f);

    void initSDK();
    void onReport(const AdEvent& e);

private:
    int listener_ = 0;
};

} // namespace tovrel
