/*
 * Holds the aim value and turns the line by its change at each fixed step. Where there is a
 * slider, its value wins over value_, so a drag and a key press reach the line by the same path.
 */
#include "yarnball/zhizhen.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

#include <SDL_keycode.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tovrel {
namespace {

engine::ui::Slider* sliderOf(const engine::NodeRef& n) {
    return n ? n->getComponent<engine::ui::Slider>() : nullptr;
}

} // namespace

void zhizhen::describe(engine::FieldList<zhizhen>& f) {
    f.field("slider", &zhizhen::slider, engine::kSceneData).field("xian", &zhizhen::xian, engine::kSceneData);
    f.write("value", [](const zhizhen& z, nlohmann::ordered_json& out) { out = z.value(); });
}

void zhizhen::start() {
    // The line's scene angle counts as value 0, so the first fixed step turns it by -90° to reach
    // 0.5.
    上次值_ = 0;
    setValue(0.5f);
}

float zhizhen::value() const {
    if (auto* s = sliderOf(slider)) return s->value();
    return value_;
}

void zhizhen::setValue(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* s = sliderOf(slider)) s->setValue(value_);
}

void zhizhen::fixedUpdate() {
    if (auto* in = scene().service<engine::Input>()) {
        if (in->keyHeld(SDLK_LEFT) || in->keyHeld(SDLK_a)) setValue(value() - kKeyStep);
        if (in->keyHeld(SDLK_RIGHT) || in->keyHeld(SDLK_d)) setValue(value() + kKeyStep);
    }
    float v = value();
    if (v == 上次值_) return;
    engine::Node& line = xian ? *xian : node();
    // A rising value turns the line clockwise, which is a negative angle with y up.
    line.setLocalRotationDeg(line.localRotationDeg() - 180.0f * (v - 上次值_));
    上次值_ = v;
}

} // namespace tovrel
