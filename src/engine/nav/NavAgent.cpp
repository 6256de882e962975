/*
 * The component side of a walking agent: it records what is wanted and leaves the walking to
 * NavWorld. Changes to the destination or the stopped state are stored here and flagged through
 * live_.requestPending, while velocity, distance and target are read back from the world's walker.
 * That walker can be missing, so each query has an answer without it.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/nav/NavWorld.h"

#include <limits>

namespace engine::nav {

NavAgent::~NavAgent() {
    // The world must drop its link to the agent before the memory goes.
    if (live_.world) live_.world->remove(*this);
}

void NavAgent::describe(FieldList<NavAgent>& f) {
    f.field("speed", &NavAgent::speed_, kSceneData)
        .field("angularSpeed", &NavAgent::angularSpeed_, kSceneData)
        .field("acceleration", &NavAgent::acceleration_, kSceneData)
        .field("stoppingDistance", &NavAgent::stoppingDistance_, kSceneData)
        .field("radius", &NavAgent::radius_, kSceneData)
        .field("updateRotation", &NavAgent::updateRotation_, kSceneData);
}

void NavAgent::attachWorld() {
    // A set world means the agent is already registered, so enabling it again does not add it
    // twice.
    if (live_.world) return;
    if (auto* w = scene().service<NavWorld>()) w->add(*this);
}

void NavAgent::onEnable() {
    attachWorld();
    live_.requestPending = true;
}

// Leaves the world's walkers at once so no other agent steers around it.
void NavAgent::onDisable() {
    if (live_.world) live_.world->leaveCrowd(*this);
}

void NavAgent::setDestination(Vec2 p) {
    // NaN compares false with everything, so it would pass the test below as a new point on every
    // call.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // The comparison is with the stored point, which ignored calls leave alone, so tiny steps add
    // up: from x = 1, 1.00005 is ignored but 1.0002 is taken. The point stays stored after
    // arrival, so sending it again does not restart the walk; resetPath() has to come first.
    if (destination_ && std::abs(destination_->x - p.x) < 1e-4f && std::abs(destination_->y - p.y) < 1e-4f)
        return;
    destination_ = p;
    live_.arrived = false;
    live_.requestPending = true;
}

void NavAgent::resetPath() {
    destination_.reset();
    live_.arrived = false;
    live_.requestPending = true;
}

void NavAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    live_.requestPending = true;
}

void NavAgent::warp(Vec2 p) {
    // Moves only the node and keeps its z; the destination stays set.
    node().setWorldPosition({p, node().worldPosition().z});
}

Vec2 NavAgent::velocity() const {
    const NavWorld::Walker* w = live_.world ? live_.world->walker(live_.index) : nullptr;
    return w ? w->vel : Vec2{};
}

float NavAgent::remainingDistance() const {
    if (!destination_ || live_.arrived) return 0;
    const NavWorld::Walker* w = live_.world ? live_.world->walker(live_.index) : nullptr;
    // Infinity means there is a destination but no walk under way, so a test such as "less than
    // 0.5" does not mistake this for being close.
    if (!w || !w->going) return std::numeric_limits<float>::infinity();
    return NavWorld::distanceLeft(*w);
}

bool NavAgent::onMesh() const {
    return live_.world && live_.world->walker(live_.index);
}

std::optional<Vec2> NavAgent::steeringTarget() const {
    const NavWorld::Walker* w = live_.world ? live_.world->walker(live_.index) : nullptr;
    // The last corner is the end of the path, not the next turn; with no corners left the walker's
    // target point stands in.
    if (w && w->going) return w->corners.empty() ? w->target.point : w->corners.back();
    return live_.target;
}

} // namespace engine::nav
