// The windmill of a merge burst: springs up on the new ball, swells the ball while it shrinks back,
// spins all the while, lets the ball down again after four seconds and is gone after five.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class fengche : public engine::ComponentOf<fengche> {
public:
    static constexpr const char* kTypeName = "fengche";
    static constexpr float kTurn = 8.0f; // degrees a step

    // How much the ball grows.
    float qiudaxiao = 0.4f;
    // The windmill's largest scale.
    float fengchesize = 2.0f;
    // Scale change a step.
    float bianhua = 0.15f;
    float startTime = 0;
    // Full size reached.
    bool tikey = false;
    // Seconds it took to reach full size.
    float oldtime = 0;
    float num = 0.5f;

    // "qiudaxiao", "bianhua"
    static void describe(engine::FieldList<fengche>& f);
    void start() override;
    void fixedUpdate() override;
    // Switches the blades' ("bian1" … "bian4") physics on or off.
    void setBian(bool key);

private:
    void 调整球(float by);
};

} // namespace tovrel
