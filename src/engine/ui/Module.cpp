/*
 * Connects the UI to the rest of the engine. It creates the pointer-routing system and publishes
 * it and its gate as services, then exposes widget values as properties, widget actions as named
 * methods for bound calls, and the component types to the registry.
 */
#include "engine/ui/Module.h"

#include "engine/render/Material.h"
#include "engine/render/Properties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

void addFields(render::Properties& p) {
    p.addDescribed<Image>();
    // Material values are reached by key through the image. Without a material they read as 0 and
    // writes are dropped.
    p.addFloatFamily<Image>(
        "material",
        [](const Image& i, const std::string& k) { return i.material ? i.material->getFloat(k) : 0.0f; },
        [](Image& i, const std::string& k, float v) {
            if (i.material) i.material->setFloat(k, v);
        });
    p.addDescribed<Text>();
    p.addDescribed<CanvasGroup>();
    p.addDescribed<Slider>();
    p.addDescribed<RectTransform>();
}

// The JSON argument comes from scene data or from a widget's value, so each setter checks its
// type; a wrong type leaves the widget as it was.
void addBindings(Bindings& b) {
    b.addMethod<Button>("click", &Button::click);
    b.addMethod<Slider>("setValue", [](Slider& s, const nlohmann::json& a) {
        if (a.is_number()) s.setValue(a.get<float>());
    });
    b.addMethod<Text>("setText", [](Text& t, const nlohmann::json& a) {
        // Other JSON is shown as its own text, so a slider passing its number can drive a label
        // directly: 5 becomes "5".
        t.setText(a.is_string() ? a.get<std::string>() : a.dump());
    });
    b.addMethod<Image>("setSprite", [](Image& i, const nlohmann::json& a) {
        if (a.is_string()) i.setSprite(a.get<std::string>());
    });
    b.addMethod<CanvasGroup>("setAlpha", [](CanvasGroup& g, const nlohmann::json& a) {
        if (a.is_number()) g.alpha = a.get<float>();
    });
    b.addMethod<InputField>("focus", &InputField::focus);
}

} // namespace

void install(EngineSetup& setup) {
    auto sys = std::make_unique<UiSystem>();
    // Both services are plain pointers into the system, taken before the move below empties sys.
    // The object itself stays where it is, so they hold as long as setup.systems keeps it.
    setup.scene.setService<UiSystem>(sys.get());
    setup.scene.setService<PointerGate>(&sys->gate());
    setup.systems.push_back(std::move(sys));
    // The property service is optional; without it only this step is skipped.
    if (auto* p = setup.scene.service<render::Properties>()) addFields(*p);
    addBindings(setup.bindings);

    setup.registry.add<Canvas>();
    setup.registry.add<RectTransform>();
    setup.registry.add<Image>();
    setup.registry.add<Text>();
    setup.registry.add<CanvasGroup>();
    setup.registry.add<RectMask>();
    setup.registry.add<Button>();
    setup.registry.add<Slider>();
    setup.registry.add<InputField>();
    setup.registry.add<ListView>();
}

} // namespace engine::ui
