// A piece of a merge burst: flies straight at its destination, slows after a short while until it
// drifts back, and is gone after three seconds.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class hebingMove : public engine::ComponentOf<hebingMove> {
public:
    static constexpr const char* kTypeName = "hebingMove";
    static constexpr float kSlowdown = 0.002f; // per step
    static constexpr float kLife = 3.0f;

    engine::Vec3 poi;
    float time = 0;
    // Units per physics step.
    float speed = 0.04f;
    // Seconds before the piece slows down.
    float xianz = 0;

    void start() override;
    void fixedUpdate() override;
};

} // namespace tovrel
