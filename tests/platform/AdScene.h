// A small drawn scene for the advertising adapter: "bg_map" with a stand-in main controller that
// records what it is paid (and preloads the next video, as the game's does), the roster's tip on
// "Main_t/Main/jumao", a game button under the overlay, and the platform module installed.
#pragma once

#include "render/Harness.h"

#include "platform/AdSystem.h"
#include "platform/Install.h"
#include "platform/vidoeScenes.h"

#include "engine/ui/Selectable.h"

#include <stdexcept>
#include <thread>

namespace ad_scene {

using J = nlohmann::json;
using engine::Vec2;
using tovrel::StandInOutcome;

struct Payment {
    int type;
    std::thread::id thread;
    uint64_t frame;
    int 类型then; // the adapter's last requested type when the payment ran
};

// What the adapter sees of the main controller: 广告处理 pays (here: records) and preloads.
class StubGameMain : public engine::ComponentOf<StubGameMain> {
public:
    static constexpr const char* kTypeName = "GameMain";
    std::vector<Payment> paid;
    int failOn = -1; // a type whose payment throws
    int loads = 0;   // 加载广告 calls

    void 广告处理(int type) {
        if (type == failOn) throw std::runtime_error("the lottery is closed");
        auto* v = node().getComponent<tovrel::vidoeScenes>();
        paid.push_back({type, std::this_thread::get_id(), scene().time().frameCount, v ? v->类型 : -1});
        if (v) v->loadVideo();
    }
    void 加载广告() {
        ++loads;
        if (auto* v = node().getComponent<tovrel::vidoeScenes>()) v->loadVideo();
    }
    std::vector<int> types() const {
        std::vector<int> out;
        for (const auto& p : paid)
            out.push_back(p.type);
        return out;
    }
};

class StubRoster : public engine::ComponentOf<StubRoster> {
public:
    static constexpr const char* kTypeName = "Main_Jumao";
    std::vector<std::string> tips;
};

inline J comp(const std::string& type, J fields = J::object()) {
    fields["type"] = type;
    return fields;
}

struct AdScene : testing_engine::Harness {
    // withStart puts the SDK starter (MainScenes) on "bg_map"; before runs ahead of the scene's load.
    explicit AdScene(bool withStart = false, const std::function<void(AdScene&)>& before = {}, int w = 360,
                     int h = 640)
        : Harness(w, h) {
        registry.add<StubGameMain>();
        registry.add<StubRoster>();
        bindings.addMethod<StubGameMain>("广告处理",
                                         std::function<void(StubGameMain&, const J&)>(
                                             [](StubGameMain& g, const J& a) { g.广告处理(a.get<int>()); }));
        bindings.addMethod<StubGameMain>("加载广告", &StubGameMain::加载广告);
        bindings.addMethod<StubRoster>(
            "xieRuTishi", std::function<void(StubRoster&, const J&)>(
                              [](StubRoster& r, const J& a) { r.tips.push_back(a.get<std::string>()); }));
        runtime->install(tovrel::installPlatform);
        J game = {
            {"name", "Canvas"},
            {"components", J::array({comp("Canvas")})},
            {"children", J::array({{{"name", "buy"},
                                    {"components",
                                     J::array({comp("RectTransform", {{"size", {600, 600}}}),
                                               comp("Image", {{"color", "#ffb347"}}), comp("Button")})}}})}};
        J nodes = J::array(
            {{{"name", "Main_t"},
              {"children",
               J::array({{{"name", "bg_map"},
                          {"components",
                           withStart ? J::array({comp("GameMain"), comp("vidoeScenes"), comp("MainScenes")})
                                     : J::array({comp("GameMain"), comp("vidoeScenes")})}},
                         {{"name", "Main"},
                          {"children",
                           J::array({{{"name", "jumao"}, {"components", J::array({comp("Main_Jumao")})}},
                                     game})}}})}}});
        if (before) before(*this);
        load({{"nodes", nodes}});
        node("Main_t/Main/Canvas/buy").getComponent<engine::ui::Button>()->listeners.add([this] { ++buys; });
        frame();
    }

    tovrel::AdSystem& ads() { return *tovrel::AdSystem::of(*scene); }
    tovrel::LocalAdSdk& local() { return ads().local(); }
    tovrel::vidoeScenes& video() { return get<tovrel::vidoeScenes>("Main_t/bg_map"); }
    StubGameMain& game() { return get<StubGameMain>("Main_t/bg_map"); }
    StubRoster& roster() { return get<StubRoster>("Main_t/Main/jumao"); }

    // Runs frames until the adapter holds a loaded video (at most two seconds).
    bool loadVideo() {
        video().loadVideo();
        for (int i = 0; i < 120 && !video().已加载; ++i)
            frame();
        return video().已加载;
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A canvas point (centre origin, y up) as a pixel of this window.
    Vec2 pixel(Vec2 canvas) const {
        float s = surface->w / 1080.0f;
        return {surface->w / 2.0f + canvas.x * s, surface->h / 2.0f - canvas.y * s};
    }
    void tap(Vec2 canvas) {
        down(pixel(canvas));
        frame();
        up(pixel(canvas));
        frame();
    }
    // The overlay's "关闭": 240 × 120, 60 in from the top-right corner.
    static constexpr Vec2 kClose{540 - 60 - 120, 960 - 60 - 60};

    int buys = 0;
};

} // namespace ad_scene
