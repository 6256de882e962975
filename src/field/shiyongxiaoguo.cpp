/*
 * Steps a node toward mubiao and, once there, destroys it and runs 调用.
 */
#include "field/shiyongxiaoguo.h"

#include "engine/core/Scene.h"

#include <cmath>

namespace tovrel {

void shiyongxiaoguo::describe(engine::FieldList<shiyongxiaoguo>& f) {
    f.field("statePos", &shiyongxiaoguo::statePos, engine::kSceneData);
}

void shiyongxiaoguo::fixedUpdate() {
    engine::Vec3 p = engine::Vec3::moveTowards(node().localPosition(), mubiao, speedUp);
    node().setLocalPosition(p);
    if (std::abs(p.x - mubiao.x) + std::abs(p.y - mubiao.y) > kArrive) return;
    // Moved out and cleared before the call, so the action runs at most once.
    auto done = std::move(调用);
    调用 = nullptr;
    scene().destroy(node());
    if (done) done();
}

} // namespace tovrel
