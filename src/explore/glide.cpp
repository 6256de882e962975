/*
 * Moves a node one bounded step straight toward its goal, keeping its z.
 */
#include "explore/glide.h"

#include <cmath>

namespace tovrel {

bool glide(engine::Node& n, engine::Vec2 goal, float reach, float jump) {
    engine::Vec3 p = n.localPosition();
    float dx = goal.x - p.x, dy = goal.y - p.y;
    float left = std::hypot(dx, dy);
    // With a reach of 0.2 and the default jump, a distance of 1 takes a step, while 0.1 or 1.5
    // lands at once.
    if (left > reach && left < jump) {
        n.setLocalPosition({p.x + dx / left * reach, p.y + dy / left * reach, p.z});
        return false;
    }
    n.setLocalPosition({goal.x, goal.y, p.z});
    return true;
}

} // namespace tovrel
