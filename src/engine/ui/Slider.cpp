/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag becomes a fraction along the rectangle, then a value through setNormalizedValue, and
 * ends in setValue. That clamps, stores and redraws through setValueWithoutNotify, and reports
 * only real changes, first to the bound calls and then to the listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/io/Json.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// The bounds are sorted first because std::clamp needs low before high, so minValue may exceed
// maxValue. NaN and infinities become the lower bound.
float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping: at 1 in a range of 0 to 1, setValue(5) stays at 1 and tells nobody.
    // This also ends the loop when a listener sets the same value again.
    if (value_ == before) return;
    invoke(onValueChanged, value_);
    listeners.call(value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; };
    if (Node* f = fillRect.get())
        if (auto* rt = f->getComponent<RectTransform>()) {
            set(rt->anchorMin, axis, reversed ? 1 - t : 0);
            set(rt->anchorMax, axis, reversed ? 1 : t);
        }
    if (Node* h = handleRect.get())
        if (auto* rt = h->getComponent<RectTransform>()) {
            set(rt->anchorMin, axis, reversed ? 1 - t : t);
            set(rt->anchorMax, axis, reversed ? 1 - t : t);
        }
}

void Slider::fromPointer(Vec2 screen) {
    if (!isInteractable()) return;
    auto l = Canvas::layoutOf(node());
    // An empty rectangle would mean dividing by zero below.
    if (!l || l->rect.w <= 0 || l->rect.h <= 0) return;
    Vec2 p = l->toLocal(screen);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // With x from -100 and width 200, a press at 50 gives 0.75. Right to left flips that to 0.25,
    // which is 2.5 in a range of 0 to 10.
    float t = horizontal ? (p.x - l->rect.x) / l->rect.w : (p.y - l->rect.y) / l->rect.h;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    // Dragging past an end holds the value at that end.
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::onPointerDown(const PointerEvent& e) {
    // The base class records the press for the tint; the override would lose it without this call.
    Selectable::onPointerDown(e);
    fromPointer(e.screen);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    fromPointer(e.screen);
}

void Slider::describe(FieldList<Slider>& f) {
    f.inherit<Selectable>()
        .field("minValue", &Slider::minValue, kSceneData)
        .field("maxValue", &Slider::maxValue, kSceneData)
        .field("wholeNumbers", &Slider::wholeNumbers, kSceneData);
    f.read([](Slider& s, const nlohmann::json& j, ConfigContext&) {
        std::string d = json::readString(j, "direction", "leftToRight");
        s.direction = d == "rightToLeft"   ? Direction::RightToLeft
                      : d == "bottomToTop" ? Direction::BottomToTop
                      : d == "topToBottom" ? Direction::TopToBottom
                                           : Direction::LeftToRight;
    });
    f.field("fillRect", &Slider::fillRect, kSceneData)
        .field("handleRect", &Slider::handleRect, kSceneData)
        .field("onValueChanged", &Slider::onValueChanged, kSceneData);
    // Read after the range and wholeNumbers, because the value is clamped against them: 50 would
    // be cut to 1 under the default range. Loading it notifies nobody.
    f.read([](Slider& s, const nlohmann::json& j, ConfigContext&) {
        s.setValueWithoutNotify(json::readFloat(j, "value", s.value_));
    });
    // Animation goes through setValue, so each change it makes runs the calls and listeners.
    f.animate(
        "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); });
}

} // namespace engine::ui
