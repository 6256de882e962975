// A slider: a value between minValue and maxValue (0–1 by default) set by pressing or dragging along
// it, shown by a fill rectangle and a handle; changes run bound calls and listeners with the value.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public ComponentOf<Slider, Selectable> {
public:
    static constexpr const char* kTypeName = "Slider";
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    NodeRef fillRect, handleRect;
    // A call without an "arg" receives the new value.
    std::vector<BoundCall> onValueChanged;
    Listeners<float> listeners;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); a change runs the calls and listeners.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    bool wantsDrag() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    static void describe(FieldList<Slider>& f);
    void start() override { updateVisuals(); }

private:
    float clampValue(float v) const;
    void fromPointer(Vec2 screen);
    void updateVisuals();
    float value_ = 0;
};

} // namespace engine::ui
