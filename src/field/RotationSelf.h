// Rocks a walking plain cat (or its body) from side to side, keeping an upgrade effect below it upright.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class RotationSelf : public engine::ComponentOf<RotationSelf> {
public:
    static constexpr const char* kTypeName = "RotationSelf";

    // 0 turning counter-clockwise, 1 clockwise.
    int type = 0;
    float rotationNum = 2.5f;
    // Limit on the z part of the rotation quaternion (about 29 degrees).
    float MaxNum = 0.25f;
    bool isRun = true;

    // "rotationNum", "MaxNum"
    static void describe(engine::FieldList<RotationSelf>& f);
    void fixedUpdate() override;
    void closeRotation();
    void openRotation() { isRun = true; }
};

} // namespace tovrel
