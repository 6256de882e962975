#include "engine/nav/NavWorld.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap2D.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

namespace engine::nav {
namespace {

constexpr float kMaxAgentRadius = 1.0f;
constexpr unsigned char kStandingFlags = DT_CROWD_SEPARATION;
constexpr unsigned char kAloneFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
constexpr unsigned char kWalkingFlags = kAloneFlags | DT_CROWD_OBSTACLE_AVOIDANCE;
// The crowd's slot for our avoidance settings.
constexpr unsigned char kAvoidance = 0;
// Touching counts as in the way, a near miss does not: a wider margin sampled twice as often and
// the cats spread over the field the same.
constexpr float kCourseMargin = 1.0f;
// How far ahead, in seconds, the avoidance looks for a collision.
constexpr float kHorizon = 2.5f;
// Steps between one agent's looks for a shortcut along its corridor.
constexpr uint64_t kVisibilityEvery = 4;

// Agents walking an open field around a few others: 45 velocity samples a step instead of the
// crowd's default 75 pick the same ways round each other and still reach goals against a wall.
dtObstacleAvoidanceParams avoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = kHorizon;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    return p;
}

template <class T> void eraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

dtCrowdAgentParams paramsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius(), 0.0f, kMaxAgentRadius);
    p.height = 1.0f;
    p.maxAcceleration = std::max(0.0f, a.acceleration());
    p.maxSpeed = std::max(0.0f, a.speed());
    p.collisionQueryRange = std::max(p.radius, 0.05f) * 12.0f;
    p.pathOptimizationRange = std::max(p.radius, 0.05f) * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = kWalkingFlags;
    p.obstacleAvoidanceType = kAvoidance;
    p.queryFilterType = 0;
    return p;
}

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

} // namespace

NavWorld::NavWorld(Scene& scene) : scene_(scene) {
    scene.setService<NavWorld>(this);
}

NavWorld::~NavWorld() {
    // The scene may be gone already (the app drops it first): only the components are told.
    for (NavAgent* a : agents_)
        a->live_ = {};
    for (NavMap2D* m : maps_)
        m->live_ = {};
    dtFreeCrowd(crowd_);
}

void NavWorld::add(NavAgent& a) {
    a.live_.world = this;
    agents_.push_back(&a);
}

void NavWorld::remove(NavAgent& a) {
    removeFromCrowd(a);
    eraseOne(agents_, &a);
    a.live_ = {};
}

void NavWorld::add(NavMap2D& m) {
    m.live_.world = this;
    maps_.push_back(&m);
    mapDirty_ = true;
}

void NavWorld::remove(NavMap2D& m) {
    eraseOne(maps_, &m);
    m.live_ = {};
    if (built_ == &m) built_ = nullptr;
    mapDirty_ = true;
}

void NavWorld::rebuild() {
    mapDirty_ = false;
    for (NavAgent* a : agents_)
        removeFromCrowd(*a);
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_.reset();
    built_ = nullptr;
    auto it = std::find_if(maps_.begin(), maps_.end(), [](NavMap2D* m) { return m->isActiveAndEnabled(); });
    if (it == maps_.end()) return;
    built_ = *it;
    builtVersion_ = built_->node().transformVersion();
    std::string error;
    mesh_ = NavMesh::build(built_->worldShape(), &error);
    if (!mesh_) {
        spdlog::error("nav map on \"{}\": {}", built_->node().name(), error);
        return;
    }
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh_->detour())) {
        spdlog::error("nav map on \"{}\": no crowd", built_->node().name());
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    dtObstacleAvoidanceParams avoidance = avoidanceParams();
    crowd_->setObstacleAvoidanceParams(kAvoidance, &avoidance);
}

const NavMesh* NavWorld::mesh() {
    if (mapDirty_ || (built_ && built_->node().transformVersion() != builtVersion_)) rebuild();
    return mesh_.get();
}

std::vector<Vec2> NavWorld::path(Vec2 from, Vec2 to) {
    const NavMesh* m = mesh();
    return m ? m->path(from, to) : std::vector<Vec2>{};
}

void NavWorld::fixedStep(Scene& scene) {
    step(scene.time().fixedDeltaTime);
}

void NavWorld::step(float dt) {
    mesh();
    if (!crowd_) return;
    for (size_t i = 0; i < agents_.size(); ++i)
        syncAgent(*agents_[i]);
    for (NavAgent* a : agents_)
        if (a->live_.index >= 0) {
            brake(*a);
            steer(*a);
        }
    crowd_->update(dt, nullptr);
    ++stepCount_;
    std::vector<CompRef<NavAgent>> arrivals;
    for (NavAgent* a : agents_) {
        if (a->live_.index < 0) continue;
        writeBack(*a, dt);
        if (checkArrival(*a)) arrivals.emplace_back(a);
    }
    // Listeners may destroy nodes or start new walks; every handle is checked again.
    for (auto& ref : arrivals) {
        NavAgent* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        std::vector<Component*> list;
        for (auto& c : a->node().components())
            list.push_back(c.get());
        for (Component* c : list)
            if (auto* l = componentCast<ArrivalListener>(c); l && c->isActiveAndEnabled() && ref.get())
                l->onDestinationReached(*a);
    }
}

void NavWorld::syncAgent(NavAgent& a) {
    auto& L = a.live_;
    if (!a.isActiveAndEnabled()) {
        removeFromCrowd(a);
        return;
    }
    // Only a change of place counts as a move by code (a finger drag, a warp): turning or
    // scaling the node, as a sway or a growth does, leaves the agent walking.
    Vec2 at = a.node().worldPosition().xy();
    if (L.index >= 0 && L.written && (at - L.writtenPos).length() > 1e-4f) {
        bool stillThere = L.target && (*L.target - at).length() <= a.stoppingDistance_ + kArriveTolerance;
        removeFromCrowd(a);
        if (!stillThere) L.arrived = false;
    }
    if (L.index < 0) {
        placeAgent(a);
        if (L.index < 0) return;
    }
    if (L.paramsDirty) {
        dtCrowdAgentParams p = paramsOf(a);
        crowd_->updateAgentParameters(L.index, &p);
        L.paramsDirty = false;
    }
    if (L.requestPending) requestMove(a);
}

void NavWorld::placeAgent(NavAgent& a) {
    auto& L = a.live_;
    auto at = mesh_->nearest(a.node().worldPosition().xy());
    if (!at) return;
    float pos[3];
    toDetour(at->point, pos);
    dtCrowdAgentParams p = paramsOf(a);
    L.index = crowd_->addAgent(pos, &p);
    if (L.index < 0) {
        if (!toldCrowdFull_)
            spdlog::warn(
                "nav agent on \"{}\": the crowd is full ({} agents); agents past it stand until there "
                "is room",
                a.node().name(), kMaxAgents);
        toldCrowdFull_ = true;
        return;
    }
    L.writtenPos = a.node().worldPosition().xy();
    L.written = true;
    L.paramsDirty = false;
    L.requestPending = true;
}

void NavWorld::removeFromCrowd(NavAgent& a) {
    auto& L = a.live_;
    if (L.index >= 0 && crowd_) crowd_->removeAgent(L.index);
    L.index = -1;
}

void NavWorld::requestMove(NavAgent& a) {
    auto& L = a.live_;
    L.requestPending = false;
    if (!a.destination_) L.target.reset();
    if (!a.destination_ || a.stopped_ || L.arrived) {
        crowd_->resetMoveTarget(L.index);
        return;
    }
    // Anywhere on the map counts: a point in a hole or off the map heads for the nearest walkable one.
    auto to = mesh_->nearest(*a.destination_);
    if (!to) {
        L.target.reset();
        crowd_->resetMoveTarget(L.index);
        return;
    }
    L.target = to->point;
    float pos[3];
    toDetour(to->point, pos);
    crowd_->requestMoveTarget(L.index, to->poly, pos);
}

void NavWorld::writeBack(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.live_.index);
    if (!ag || !ag->active) return;
    Node& n = a.node();
    Vec3 w = n.worldPosition();
    Vec2 p = fromDetour(ag->npos);
    if (p != w.xy()) n.setWorldPosition({p, w.z});
    Vec2 v = fromDetour(ag->vel);
    if (a.updateRotation_ && v.length() > 1e-3f) {
        float now = n.worldRotationDeg();
        float turn = wrapDegrees(std::atan2(v.y, v.x) * kRadToDeg - now);
        float most = std::max(0.0f, a.angularSpeed_) * dt;
        n.setWorldRotationDeg(now + std::clamp(turn, -most, most));
    }
    a.live_.writtenPos = n.worldPosition().xy();
    a.live_.written = true;
}

// The crowd only slows within two radii of the goal, far too late for its acceleration: cap
// the speed so the agent can always stop at the stopping distance.
void NavWorld::brake(NavAgent& a) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.live_.index);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    float left = std::max(0.0f, a.remainingDistance() - a.stoppingDistance_);
    float cap = std::max(std::sqrt(2.0f * std::max(a.acceleration_, 0.01f) * left), 0.05f);
    float speed = std::min(std::max(0.0f, a.speed_), cap);
    if (speed == ag->params.maxSpeed) return;
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = speed;
    crowd_->updateAgentParameters(a.live_.index, &p);
}

// Avoidance only for agents going somewhere with someone in their way: standing agents are walked
// round, a lone walker's path already keeps off the walls, and sampling velocities for walkers that
// pass everyone anyway was most of the crowd's time.
void NavWorld::steer(NavAgent& a) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.live_.index);
    if (!ag) return;
    bool walking =
        ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
    unsigned char flags = !walking ? kStandingFlags : onCollisionCourse(*ag) ? kWalkingFlags : kAloneFlags;
    // Shortcuts through the corridor change little from one step to the next: each agent looks for
    // one every few steps, the agents taking turns.
    if (walking && (stepCount_ + static_cast<uint64_t>(a.live_.index)) % kVisibilityEvery != 0)
        flags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    if (ag->params.updateFlags == flags) return;
    dtCrowdAgentParams p = ag->params;
    p.updateFlags = flags;
    crowd_->updateAgentParameters(a.live_.index, &p);
}

// Whether, keeping to the way it wants to go, the agent comes within touching distance of one of
// the last update's neighbours before the avoidance's time horizon.
bool NavWorld::onCollisionCourse(const dtCrowdAgent& ag) const {
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(ag.neis[i].idx);
        if (!other || !other->active) continue;
        float reach = (ag.params.radius + other->params.radius) * kCourseMargin;
        Vec2 d = fromDetour(other->npos) - fromDetour(ag.npos);
        if (d.length() < reach) return true;
        for (const float* mine : {ag.dvel, ag.vel}) {
            Vec2 v = fromDetour(mine) - fromDetour(other->vel);
            float vv = v.dot(v);
            if (vv < 1e-8f) continue;
            float t = std::clamp(d.dot(v) / vv, 0.0f, kHorizon);
            if ((d - v * t).length() < reach) return true;
        }
    }
    return false;
}

bool NavWorld::checkArrival(NavAgent& a) {
    auto& L = a.live_;
    if (!a.destination_ || a.stopped_ || L.arrived || L.requestPending) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(L.index);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    float left = a.remainingDistance();
    // Goals on the map's edge cannot quite be reached: close and at a standstill counts too.
    bool settled = left <= a.radius_ + kArriveTolerance && fromDetour(ag->vel).length() < 0.05f;
    if (left > std::max(a.stoppingDistance_, kArriveTolerance) && !settled) return false;
    L.arrived = true;
    crowd_->resetMoveTarget(L.index);
    return true;
}

} // namespace engine::nav
