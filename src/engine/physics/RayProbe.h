// Casts a ray from its node every step, sweeping back and forth, and shows it: a beam node
// stretched along the ray and one marker node put on each hit, nearest first. For showcases.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine::physics {

class RayProbe : public ComponentOf<RayProbe> {
public:
    static constexpr const char* kTypeName = "RayProbe";

    // "angle" (degrees, 0 = +x), "sweep" (± degrees), "period" (seconds per sweep), "length",
    // "includeTriggers", "beam" (a node whose local +x is stretched to the ray's length),
    // "markers" (a node whose children mark the hits)
    static void describe(FieldList<RayProbe>& f);
    void fixedUpdate() override;

    float angle = 0, sweep = 0, period = 4;
    float length = 10;
    bool includeTriggers = true;
    NodeRef beam, markers;
    // The last cast's hits, nearest first.
    std::vector<RaycastHit2D> hits;

private:
    float now_ = 0;
};

} // namespace engine::physics
