// A spark that drifts a little each step, fades after a random wait and is gone after 3.5 s.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class downXiaoshi : public engine::ComponentOf<downXiaoshi> {
public:
    static constexpr const char* kTypeName = "downXiaoshi";
    static constexpr float kFadePerStep = 0.015f;

    float overTime = 3.5f;  // life in seconds
    double xiaoshiTime = 0; // engine time at the start
    engine::Vec3 poss;      // drift per step
    float suijiTime = 1;    // seconds before the fade

    static void describe(engine::FieldList<downXiaoshi>& f);
    void start() override;
    void fixedUpdate() override;
};

} // namespace tovrel
