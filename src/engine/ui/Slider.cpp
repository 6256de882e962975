#include "engine/ui/Slider.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/io/Json.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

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
    if (!l || l->rect.w <= 0 || l->rect.h <= 0) return;
    Vec2 p = l->toLocal(screen);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float t = horizontal ? (p.x - l->rect.x) / l->rect.w : (p.y - l->rect.y) / l->rect.h;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    fromPointer(e.screen);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    fromPointer(e.screen);
}

void Slider::configure(const nlohmann::json& j, ConfigContext& ctx) {
    configureSelectable(j, ctx);
    minValue = json::readFloat(j, "minValue", minValue);
    maxValue = json::readFloat(j, "maxValue", maxValue);
    wholeNumbers = json::readBool(j, "wholeNumbers", wholeNumbers);
    std::string d = json::readString(j, "direction", "leftToRight");
    direction = d == "rightToLeft"   ? Direction::RightToLeft
                : d == "bottomToTop" ? Direction::BottomToTop
                : d == "topToBottom" ? Direction::TopToBottom
                                     : Direction::LeftToRight;
    if (j.contains("fillRect")) fillRect = ctx.nodeRef(j, "fillRect");
    if (j.contains("handleRect")) handleRect = ctx.nodeRef(j, "handleRect");
    onValueChanged = ctx.calls(j, "onValueChanged");
    setValueWithoutNotify(json::readFloat(j, "value", value_));
}

void Slider::visitRefs(RefVisitor& v) {
    Selectable::visitRefs(v);
    v.visit(fillRect);
    v.visit(handleRect);
    visitCalls(v, onValueChanged);
}

} // namespace engine::ui
