/*
 * Registers the service components with the engine and binds the methods that scene data can call
 * by name. Handlers take a JSON argument, turn it into typed parameters and forward the call. The
 * sound handlers look up the live SoundManager at each call, while the mask, FontBeat and Timing
 * methods are bound per component type.
 */
#include "services/Install.h"

#include "services/AssetBundleManager.h"
#include "services/DbSystem.h"
#include "services/DelayCallManager.h"
#include "services/FontBeat.h"
#include "services/Layout.h"
#include "services/ObjPool.h"
#include "services/SoundManager.h"
#include "services/SoundManagerN.h"
#include "services/Timing.h"
#include "services/imageMask.h"
#include "services/maskAnima.h"
#include "services/upstarMask.h"
#include "services/zhuanchang.h"

#include "engine/io/Json.h"

namespace tovrel {
namespace {

// A sound name alone ("click") or {"name": "click", …}.
std::string nameOf(const nlohmann::json& a) {
    return a.is_string() ? a.get<std::string>() : engine::json::readString(a, "name");
}

// Sound calls reach the live service whatever node the scene wires them to, making it if needed.
void bindSound(engine::Bindings& b) {
    using Fn = std::function<void(SoundManager&, const nlohmann::json&)>;
    // The stored handler keeps its own copy of fn because it outlives this function; b is captured
    // by reference since add is used only in here. When Instance returns null the call is dropped.
    auto add = [&b](const std::string& op, Fn fn) {
        b.add("SoundManager." + op, [fn](engine::Node& target, const nlohmann::json& a) {
            if (SoundManager* s = SoundManager::Instance(target.scene())) fn(*s, a);
        });
    };
    add("Init", [](SoundManager& s, const nlohmann::json&) { s.Init(); });
    // "cirmusic" or {"name": "cirmusic", "pitch": 1}
    add("PlayBGM", [](SoundManager& s, const nlohmann::json& a) {
        // A name that matches no sound is ignored, and pitch falls back to 1.
        if (auto m = soundNameFromText(nameOf(a))) s.PlayBGM(*m, engine::json::readFloat(a, "pitch", 1.0f));
    });
    // "click" for a one-shot, or {"name": "click", "loop": true} for the main effect clip
    add("PlayEffect", [](SoundManager& s, const nlohmann::json& a) {
        // A plain string takes a.end() here, so the test below short-circuits before reading
        // through the iterator. An object whose "loop" is missing or not a boolean is also played
        // by name; "loop": false still selects the main effect clip, without looping.
        auto loop = a.is_object() ? a.find("loop") : a.end();
        if (loop == a.end() || !loop->is_boolean()) return s.PlayEffect(nameOf(a));
        if (auto m = soundNameFromText(nameOf(a))) s.PlayEffect(*m, loop->get<bool>());
    });
    add("StopBGM", [](SoundManager& s, const nlohmann::json&) { s.StopBGM(); });
    add("StopEffect", [](SoundManager& s, const nlohmann::json&) { s.StopEffect(); });
    add("StopEffectLoop", [](SoundManager& s, const nlohmann::json&) { s.StopEffectLoop(); });
    // Any argument other than the JSON value true unmutes.
    add("Mute", [](SoundManager& s, const nlohmann::json& a) { s.Mute(a.is_boolean() && a.get<bool>()); });
}

// Both mask types offer the same two operations, so one template binds them for each type under
// identical names.
template <class T> void bindMask(engine::Bindings& b) {
    b.addMethod<T>("开始进入动画", [](T& m, const nlohmann::json&) { m.开始进入动画(); });
    b.addMethod<T>("开始退出动画", [](T& m, const nlohmann::json&) { m.开始退出动画(); });
}

} // namespace

void installServices(engine::EngineSetup& setup) {
    setup.registry.add<DelayCallManager>();
    setup.registry.add<zhuanchang>();
    setup.registry.add<SoundManager>();
    setup.registry.add<SoundManagerN>();
    setup.registry.add<TimingTool::Timing>();
    setup.registry.add<FontBeat>();
    setup.registry.add<Layout>();
    setup.registry.add<imageMask>();
    setup.registry.add<maskAnima>();
    setup.registry.add<upstarMask>();
    setup.registry.add<DbSystem>();
    setup.registry.add<AssetBundleManager>();
    setup.registry.add<ObjPool>();
    bindSound(setup.bindings);
    bindMask<maskAnima>(setup.bindings);
    bindMask<upstarMask>(setup.bindings);
    setup.bindings.addMethod<FontBeat>("开启跳动", &FontBeat::开启跳动);
    setup.bindings.addMethod<TimingTool::Timing>("初始化", &TimingTool::Timing::初始化);
}

} // namespace tovrel
