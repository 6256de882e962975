#include "field/hebingMove.h"

#include "engine/core/Scene.h"

namespace tovrel {

void hebingMove::start() {
    speed = 0.04f;
    time = static_cast<float>(scene().time().time);
    xianz = scene().random().rangeF(0.4f, 0.6f);
}

void hebingMove::fixedUpdate() {
    // A negative speed carries the piece back away from its destination.
    node().setLocalPosition(engine::Vec3::moveTowards(node().localPosition(), poi, speed));
    float age = static_cast<float>(scene().time().time) - time;
    if (age > xianz) speed -= kSlowdown;
    if (age > kLife) scene().destroy(node());
}

} // namespace tovrel
