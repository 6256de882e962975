// Engine time and the step counter; the app advances them, tests may set them.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr double kFixedStep = 1.0 / 60.0;
    double time = 0;     // engine seconds since start (advanced by fixed steps and frames)
    double realTime = 0; // unscaled seconds since start
    float deltaTime = 0; // the current frame's length
    float fixedDeltaTime = static_cast<float>(kFixedStep);
    uint64_t stepCount = 0; // physics steps run so far
    uint64_t frameCount = 0;
    bool inFixedStep = false; // true while fixed-step callbacks run
    // The length of the step or frame now running.
    float currentDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

} // namespace engine
