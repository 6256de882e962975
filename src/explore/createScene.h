// The sliding rule's keyboard prototype: A, D, W and S send it along a straight line until the
// first solid thing ahead, or until it enters an obstacle trigger; every trigger it enters is painted.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace tovrel {

class createScene : public engine::ComponentOf<createScene> {
public:
    static constexpr const char* kTypeName = "createScene";

    // World units per frame.
    float 速度 = 0.2f;
    bool 移动 = false;
    engine::Vec3 target{};
    std::string met = "sprites/explore/ground_painted";

    static void describe(engine::FieldList<createScene>& f);
    void update() override;
    void onTriggerEnter(const engine::Contact2D& c) override;
};

} // namespace tovrel
