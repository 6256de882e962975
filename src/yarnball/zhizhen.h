// The aim pointer: a value from 0 to 1 (a UI slider's, or its own on the computer's launcher) that
// turns the launcher's aim line "xian" clockwise by 180° times the value; Left/A and Right/D move it.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class zhizhen : public engine::ComponentOf<zhizhen> {
public:
    static constexpr const char* kTypeName = "zhizhen";
    static constexpr float kKeyStep = 0.01f;

    // The UI slider the player drags; none on the computer's launcher.
    engine::NodeRef slider;
    // The aim line it turns; its own node when not set.
    engine::NodeRef xian;

    // "slider", "xian": paths
    static void describe(engine::FieldList<zhizhen>& f);
    void start() override;
    void fixedUpdate() override;

    float value() const;
    // Kept within 0–1.
    void setValue(float v);

private:
    float value_ = 0.5f;
    float 上次值_ = 0;
};

} // namespace tovrel
