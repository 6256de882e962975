// The rewarded-video adapter on "bg_map": asks the advertising SDK for videos and turns its reports
// into the main controller's payments (GameMain.广告处理). Every shown video keeps the type it was
// asked for, so a late reward pays what was shown, and a request while a video shows is dropped.
#pragma once

#include "platform/AdSdk.h"

#include "engine/core/Component.h"

#include <map>

namespace tovrel {

class vidoeScenes : public engine::ComponentOf<vidoeScenes> {
public:
    static constexpr const char* kTypeName = "vidoeScenes";
    // What the adapter calls, by name: the payment on the main controller, the tip on the roster.
    static constexpr const char* kPay = "GameMain.广告处理";
    static constexpr const char* kTip = "Main_Jumao.xieRuTishi";

    int 类型 = 0;         // the type of the video last requested
    engine::NodeRef 自己; // this node, "bg_map", set at start
    bool 已加载 = false;  // a video is loaded and ready
    bool 播放中 = false;  // a video is on screen; requests are dropped until it ends

    // The adapter on "bg_map", or null.
    static vidoeScenes* of(engine::Scene& scene);

    void start() override;
    static void describe(engine::FieldList<vidoeScenes>& f);

    // Shows a video of 类型; false when one is showing or the SDK refused at once.
    bool showVideo();
    // Asks for a video of this type: 类型 = type, then showVideo(); dropped while one shows.
    bool showVideo(int type);
    void loadVideo();
    // Rewarded reports, on the main thread.
    void onReport(const AdEvent& e);

private:
    void listen();
    void pay(int type);
    void tip(const std::string& text);

    // Shown videos whose reward has not come yet → the type each was asked for.
    std::map<uint64_t, int> shown_;
    uint64_t current_ = 0;
    int listener_ = 0;
};

} // namespace tovrel
