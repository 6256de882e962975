/*
 * Moves the node toward mubiaodian in x and y while keeping its own z.
 */
#include "field/shengjiMove.h"

#include "engine/core/Scene.h"

namespace tovrel {

void shengjiMove::start() {
    shanchuTime = static_cast<float>(scene().time().time);
}

void shengjiMove::fixedUpdate() {
    engine::Vec3 p = node().localPosition();
    engine::Vec3 to{mubiaodian.x, mubiaodian.y, p.z};
    node().setLocalPosition(engine::Vec3::moveTowards(p, to, kSpeed * scene().time().fixedDeltaTime));
    // Time alone ends it, arrived or not, so it covers about 5 units at most.
    if (static_cast<float>(scene().time().time) - shanchuTime > 1.0f) scene().destroy(node());
}

} // namespace tovrel
