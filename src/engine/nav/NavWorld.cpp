#include "engine/nav/NavWorld.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap2D.h"

#include <DetourObstacleAvoidance.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

namespace engine::nav {
namespace {

constexpr float kMaxAgentRadius = 1.0f;
// Touching counts as in the way, a near miss does not: a wider margin sampled twice as often and
// the cats spread over the field the same.
constexpr float kCourseMargin = 1.0f;
// How far ahead, in seconds, the avoidance looks for a collision.
constexpr float kHorizon = 2.5f;
constexpr float kSeparationWeight = 2.0f;
// A corner this close counts as passed.
constexpr float kCornerReached = 0.01f;
// Steps between one walker's fresh looks at its way (it looks again whenever it enters another
// polygon), the walkers taking turns: being pushed aside can make a shorter way than the planned one.
constexpr uint64_t kReplanEvery = 30;
// Steps a walker keeps to a way round the others before it samples another, and between full looks
// for everyone's nearest neighbours. Cats crossing a field change course slowly: a way kept for eight
// steps spreads them the same as one sampled every third.
constexpr uint64_t kAvoidEvery = 8;
constexpr uint64_t kNeighboursEvery = 2;
// Overlaps left after pushing agents apart this many times are left for the next step.
constexpr int kPushPasses = 4;

template <class T> void eraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// Neighbours count within this distance, for steering apart and round.
float reachOf(const NavWorld::Walker& w) {
    return std::max(w.radius, 0.05f) * 12.0f;
}

} // namespace

// Agents walking an open field around a few others: 30 velocity samples (two refinements of 15)
// instead of the default 75 pick the same ways round each other and still reach goals against a wall.
dtObstacleAvoidanceParams NavWorld::avoidanceParams() {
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
    p.adaptiveDepth = 2;
    return p;
}

float NavWorld::distanceLeft(const Walker& w) {
    float d = 0;
    Vec2 prev = w.at.point;
    for (size_t i = w.corner; i < w.corners.size(); ++i) {
        d += (w.corners[i] - prev).length();
        prev = w.corners[i];
    }
    if (w.corner >= w.corners.size())
        d += ((w.corners.empty() ? w.target.point : w.corners.back()) - w.at.point).length();
    return d;
}

NavWorld::NavWorld(Scene& scene) : scene_(scene), avoidance_(std::make_unique<dtObstacleAvoidanceQuery>()) {
    scene.setService<NavWorld>(this);
    avoidance_->init(kNeighbours, 1);
}

NavWorld::~NavWorld() {
    // The scene may be gone already (the app drops it first): only the components are told.
    for (NavAgent* a : agents_)
        a->live_ = {};
    for (NavMap2D* m : maps_)
        m->live_ = {};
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
    walkers_.clear();
    mesh_.reset();
    built_ = nullptr;
    auto it = std::find_if(maps_.begin(), maps_.end(), [](NavMap2D* m) { return m->isActiveAndEnabled(); });
    if (it == maps_.end()) return;
    built_ = *it;
    builtVersion_ = built_->node().transformVersion();
    std::string error;
    mesh_ = NavMesh::build(built_->worldShape(), &error);
    if (!mesh_) spdlog::error("nav map on \"{}\": {}", built_->node().name(), error);
}

const NavMesh* NavWorld::mesh() {
    if (mapDirty_ || (built_ && built_->node().transformVersion() != builtVersion_)) rebuild();
    return mesh_.get();
}

std::vector<Vec2> NavWorld::path(Vec2 from, Vec2 to) {
    const NavMesh* m = mesh();
    return m ? m->path(from, to) : std::vector<Vec2>{};
}

const NavWorld::Walker* NavWorld::walker(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= walkers_.size() || !walkers_[index].active) return nullptr;
    return &walkers_[index];
}

void NavWorld::fixedStep(Scene& scene) {
    step(scene.time().fixedDeltaTime);
}

void NavWorld::step(float dt) {
    mesh();
    if (!mesh_) return;
    for (size_t i = 0; i < agents_.size(); ++i)
        syncAgent(*agents_[i]);
    moving_.clear();
    for (size_t i = 0; i < walkers_.size(); ++i)
        if (walkers_[i].active) moving_.push_back(static_cast<int>(i));
    findNeighbours();
    // Everyone's wish first, then everyone's way round the others' wishes and velocities, then the
    // moves: no agent reacts to a neighbour that has already moved this step.
    for (NavAgent* a : agents_)
        if (a->live_.index >= 0) steer(*a, walkers_[a->live_.index]);
    for (NavAgent* a : agents_)
        if (a->live_.index >= 0) chooseVelocity(walkers_[a->live_.index]);
    for (int i : moving_)
        accelerate(walkers_[i], dt);
    pushApart();
    ++stepCount_;
    std::vector<CompRef<NavAgent>> arrivals;
    for (NavAgent* a : agents_) {
        if (a->live_.index < 0) continue;
        keepOnMesh(*a, walkers_[a->live_.index]);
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
    Walker& w = walkers_[L.index];
    w.radius = std::clamp(a.radius_, 0.0f, kMaxAgentRadius);
    w.speed = std::max(0.0f, a.speed_);
    w.acceleration = std::max(0.0f, a.acceleration_);
    w.reach2 = reachOf(w) * reachOf(w);
    if (L.requestPending) requestMove(a);
}

void NavWorld::placeAgent(NavAgent& a) {
    auto& L = a.live_;
    auto at = mesh_->nearest(a.node().worldPosition().xy());
    if (!at) return;
    auto slot = std::find_if(walkers_.begin(), walkers_.end(), [](const Walker& w) { return !w.active; });
    if (slot == walkers_.end() && walkers_.size() < static_cast<size_t>(kMaxAgents))
        slot = walkers_.emplace(walkers_.end());
    if (slot == walkers_.end()) {
        if (!toldCrowdFull_)
            spdlog::warn(
                "nav agent on \"{}\": the crowd is full ({} agents); agents past it stand until there "
                "is room",
                a.node().name(), kMaxAgents);
        toldCrowdFull_ = true;
        return;
    }
    *slot = Walker{};
    slot->active = true;
    slot->at = *at;
    slot->next = at->point;
    L.index = static_cast<int>(slot - walkers_.begin());
    agentsChanged_ = true;
    L.writtenPos = a.node().worldPosition().xy();
    L.written = true;
    L.requestPending = true;
}

void NavWorld::removeFromCrowd(NavAgent& a) {
    auto& L = a.live_;
    if (L.index >= 0 && static_cast<size_t>(L.index) < walkers_.size()) walkers_[L.index].active = false;
    if (L.index >= 0) agentsChanged_ = true;
    L.index = -1;
}

void NavWorld::requestMove(NavAgent& a) {
    auto& L = a.live_;
    Walker& w = walkers_[L.index];
    L.requestPending = false;
    w.going = false;
    w.corners.clear();
    w.avoidedAt = 0; // a way round kept for the last goal would lead off towards it
    if (!a.destination_) L.target.reset();
    if (!a.destination_ || a.stopped_ || L.arrived) return;
    // Anywhere on the map counts: a point in a hole or off the map heads for the nearest walkable one.
    auto to = mesh_->nearest(*a.destination_);
    if (!to) {
        L.target.reset();
        return;
    }
    L.target = to->point;
    w.target = *to;
    plan(w);
}

void NavWorld::plan(Walker& w) {
    w.corner = 0;
    w.going = mesh_->corners(w.at, w.target, w.corners);
}

// Each agent's nearest few within its reach; every pair is looked at once, which for the few dozen
// agents of a scene is cheaper than keeping a grid.
void NavWorld::findNeighbours() {
    auto offer = [](Walker& w, int other, float d) {
        int n = w.neighbourCount;
        if (n == kNeighbours && d >= w.neighbourDist[n - 1]) return;
        int k = std::min(n, kNeighbours - 1);
        for (; k > 0 && w.neighbourDist[k - 1] > d; --k) {
            w.neighbours[k] = w.neighbours[k - 1];
            w.neighbourDist[k] = w.neighbourDist[k - 1];
        }
        w.neighbours[k] = other;
        w.neighbourDist[k] = d;
        w.neighbourCount = std::min(n + 1, kNeighbours);
    };
    // Who is nearest changes slowly: each agent first measures again the few it has, and only every
    // few steps (or when agents came or went) looks at everyone else too.
    bool full = agentsChanged_ || stepCount_ % kNeighboursEvery == 0;
    if (agentsChanged_)
        for (int i : moving_)
            walkers_[i].neighbourCount = 0;
    agentsChanged_ = false;
    for (int i : moving_) {
        Walker& w = walkers_[i];
        int had[kNeighbours], n = w.neighbourCount;
        std::copy(w.neighbours, w.neighbours + n, had);
        w.neighbourCount = 0;
        for (int k = 0; k < n; ++k) {
            Vec2 d = walkers_[had[k]].at.point - w.at.point;
            if (float dd = d.dot(d); dd < w.reach2) offer(w, had[k], dd);
        }
    }
    if (full) {
        // Positions side by side, each with the squared distance a newcomer must beat: the reach until
        // the walker's list is full, then its farthest kept. With the lists already near right, few
        // pairs pass.
        auto beat = [](const Walker& w) {
            return w.neighbourCount == kNeighbours ? w.neighbourDist[kNeighbours - 1] : w.reach2;
        };
        spots_.clear();
        for (int i : moving_)
            spots_.push_back({walkers_[i].at.point, beat(walkers_[i])});
        auto take = [&](size_t to, size_t from, float dd) {
            Walker& w = walkers_[moving_[to]];
            int other = moving_[from];
            if (std::find(w.neighbours, w.neighbours + w.neighbourCount, other) !=
                w.neighbours + w.neighbourCount)
                return;
            offer(w, other, dd);
            spots_[to].beat = beat(w);
        };
        for (size_t i = 0; i < spots_.size(); ++i) {
            Vec2 at = spots_[i].at;
            for (size_t j = i + 1; j < spots_.size(); ++j) {
                Vec2 d = spots_[j].at - at;
                float dd = d.dot(d);
                if (dd < spots_[i].beat) take(i, j, dd);
                if (dd < spots_[j].beat) take(j, i, dd);
            }
        }
    }
    // Squared distances while looking, the few kept made plain after.
    for (int i : moving_) {
        Walker& w = walkers_[i];
        for (int k = 0; k < w.neighbourCount; ++k)
            w.neighbourDist[k] = std::sqrt(w.neighbourDist[k]);
    }
}

// Towards the next corner, aiming inside the turn after it, slowing so the agent can stop at its
// stopping distance, kept apart from its neighbours.
void NavWorld::steer(NavAgent& a, Walker& w) {
    w.dvel = {};
    w.want = {};
    w.desiredSpeed = 0;
    if (w.going) {
        while (w.corner < w.corners.size() && (w.corners[w.corner] - w.at.point).length() <= kCornerReached)
            ++w.corner;
        // Braking to stop in time only matters near the end, and the way left is never shorter than
        // the straight line to it: only then is the way measured.
        float brake = 2.0f * std::max(w.acceleration, 0.01f), speed = w.speed;
        Vec2 end = w.corners.empty() ? w.target.point : w.corners.back();
        float room = (end - w.at.point).length() - a.stoppingDistance_;
        if (room * brake <= speed * speed * 1.01f + 1e-4f) {
            float left = std::max(0.0f, distanceLeft(w) - a.stoppingDistance_);
            speed = std::min(speed, std::max(std::sqrt(brake * left), 0.05f));
        }
        w.desiredSpeed = speed;
        if (w.corner < w.corners.size()) {
            Vec2 to = w.corners[w.corner] - w.at.point;
            Vec2 after = w.corners[std::min(w.corner + 1, w.corners.size() - 1)] - w.at.point;
            float afterLength = after.length();
            if (afterLength > 0.001f) after = after / afterLength;
            Vec2 dir = to - after * (to.length() * 0.5f);
            float length = dir.length();
            // The last corner is the goal: within two radii of it the agent slows as it closes in.
            float slowDown = w.radius * 2;
            float scale = 1;
            if (w.corner + 1 == w.corners.size() && slowDown > 0)
                scale = std::min(to.length(), slowDown) / slowDown;
            if (length > 1e-6f) w.dvel = dir * (speed * scale / length);
        }
        Vec2 push;
        int pushes = 0;
        float reach = reachOf(w);
        for (int k = 0; k < w.neighbourCount; ++k) {
            Vec2 diff = w.at.point - walkers_[w.neighbours[k]].at.point;
            float dist = w.neighbourDist[k];
            if (dist * dist < 1e-5f || dist > reach) continue;
            float weight = kSeparationWeight * (1 - (dist / reach) * (dist / reach));
            push += diff * (weight / dist);
            ++pushes;
        }
        if (pushes > 0) {
            w.dvel += push * (1.0f / static_cast<float>(pushes));
            // Scaled by the squares, as Detour's crowd does: the cats' spread was measured so.
            float vv = w.dvel.dot(w.dvel);
            if (vv > speed * speed) w.dvel = w.dvel * (speed * speed / vv);
        }
    }
}

// Round any neighbour the agent would run into. A way round changes little from one step to the
// next: a walker keeps the one it sampled for a few steps without looking again.
void NavWorld::chooseVelocity(Walker& w) {
    w.want = w.dvel;
    if (!w.going) return;
    if (w.avoidedAt != 0 && stepCount_ + 1 - w.avoidedAt < kAvoidEvery) {
        w.want = w.avoided;
        return;
    }
    if (!onCollisionCourse(w)) return;
    avoid(w, w.desiredSpeed, w.want);
    w.avoided = w.want;
    w.avoidedAt = stepCount_ + 1;
}

// At most the agent's acceleration away from the way it was going.
void NavWorld::accelerate(Walker& w, float dt) {
    Vec2 change = w.want - w.vel;
    float most = w.acceleration * dt, size = change.length();
    if (size > most) change = change * (most / size);
    w.vel += change;
    if (w.vel.length() > 1e-4f)
        w.next = w.at.point + w.vel * dt;
    else
        w.vel = {}, w.next = w.at.point;
}

// Whether, keeping to the way it wants to go, the agent comes within touching distance of one of
// its neighbours before the avoidance's time horizon.
bool NavWorld::onCollisionCourse(const Walker& w) const {
    for (int i = 0; i < w.neighbourCount; ++i) {
        const Walker& other = walkers_[w.neighbours[i]];
        float reach = (w.radius + other.radius) * kCourseMargin;
        Vec2 d = other.at.point - w.at.point;
        if (w.neighbourDist[i] < reach) return true;
        for (Vec2 mine : {w.dvel, w.vel}) {
            Vec2 v = mine - other.vel;
            float vv = v.dot(v);
            if (vv < 1e-8f) continue;
            float t = std::clamp(d.dot(v) / vv, 0.0f, kHorizon);
            Vec2 miss = d - v * t;
            if (miss.dot(miss) < reach * reach) return true;
        }
    }
    return false;
}

// Detour's velocity sampling against the neighbours alone: walls need no steering round, since
// moving along the mesh slides an agent along them.
void NavWorld::avoid(Walker& w, float vmax, Vec2& want) {
    static const dtObstacleAvoidanceParams params = avoidanceParams();
    avoidance_->reset();
    float p[3], v[3], dv[3];
    for (int i = 0; i < w.neighbourCount; ++i) {
        const Walker& other = walkers_[w.neighbours[i]];
        toDetour(other.at.point, p);
        toDetour(other.vel, v);
        toDetour(other.dvel, dv);
        avoidance_->addCircle(p, other.radius, v, dv);
    }
    float pos[3], vel[3], desired[3], out[3];
    toDetour(w.at.point, pos);
    toDetour(w.vel, vel);
    toDetour(w.dvel, desired);
    avoidance_->sampleVelocityAdaptive(pos, w.radius, vmax, vel, desired, out, &params, nullptr);
    want = fromDetour(out);
}

// Agents overlapping after the step move apart, each by its share, a few times over.
void NavWorld::pushApart() {
    std::vector<Vec2>& moves = pushes_;
    moves.assign(walkers_.size(), Vec2{});
    for (int pass = 0; pass < kPushPasses; ++pass) {
        bool any = false;
        for (int i : moving_) {
            Walker& w = walkers_[i];
            Vec2 move;
            int count = 0;
            for (int k = 0; k < w.neighbourCount; ++k) {
                const Walker& other = walkers_[w.neighbours[k]];
                Vec2 diff = w.next - other.next;
                float touch = w.radius + other.radius, dd = diff.dot(diff);
                if (dd > touch * touch) continue;
                float dist = std::sqrt(dd), depth;
                if (dist < 1e-4f) {
                    // On the same spot: apart sideways to the way each wants to go.
                    diff = i > w.neighbours[k] ? Vec2{-w.dvel.y, w.dvel.x} : Vec2{w.dvel.y, -w.dvel.x};
                    depth = 0.01f;
                } else {
                    // One held against a wall cannot give way: the other takes the whole push.
                    float share = other.pinned && !w.pinned ? 1.0f : 0.5f;
                    depth = (touch - dist) * share * 0.7f / dist;
                }
                move += diff * depth;
                ++count;
            }
            moves[i] = count > 0 ? move * (1.0f / static_cast<float>(count)) : Vec2{};
            any = any || count > 0;
        }
        if (!any) break;
        for (int i : moving_)
            walkers_[i].next += moves[i];
    }
}

// Standing agents nobody pushes stay put for free; a step that stays inside the agent's polygon
// needs no search of the mesh.
void NavWorld::keepOnMesh(NavAgent& a, Walker& w) {
    if (w.next == w.at.point) return;
    uint64_t was = w.at.poly;
    if (mesh_->over(w.at.poly, w.next))
        w.at.point = w.next;
    else
        w.at = mesh_->moveAlong(w.at, w.next);
    w.pinned = (w.at.point - w.next).length() > 1e-4f;
    w.next = w.at.point;
    bool turn = (stepCount_ + static_cast<uint64_t>(a.live_.index)) % kReplanEvery == 0;
    if (w.going && (w.at.poly != was || turn)) plan(w);
}

void NavWorld::writeBack(NavAgent& a, float dt) {
    const Walker& w = walkers_[a.live_.index];
    Node& n = a.node();
    Vec3 at = n.worldPosition();
    bool moved = w.at.point != at.xy();
    if (moved) n.setWorldPosition({w.at.point, at.z});
    if (a.updateRotation_ && w.vel.length() > 1e-3f) {
        float now = n.worldRotationDeg();
        float turn = wrapDegrees(std::atan2(w.vel.y, w.vel.x) * kRadToDeg - now);
        float most = std::max(0.0f, a.angularSpeed_) * dt;
        n.setWorldRotationDeg(now + std::clamp(turn, -most, most));
    }
    // Turning leaves the node where it is: only a move needs its place read back.
    a.live_.writtenPos = moved ? n.worldPosition().xy() : at.xy();
    a.live_.written = true;
}

bool NavWorld::checkArrival(NavAgent& a) {
    auto& L = a.live_;
    if (!a.destination_ || a.stopped_ || L.arrived || L.requestPending) return false;
    Walker& w = walkers_[L.index];
    if (!w.going) return false;
    // The way left is never shorter than the straight line to its end, which is cheaper to measure.
    float near = std::max({a.stoppingDistance_, kArriveTolerance, a.radius_ + kArriveTolerance});
    Vec2 end = w.corners.empty() ? w.target.point : w.corners.back();
    if ((end - w.at.point).length() > near + 1e-3f) return false;
    float left = a.remainingDistance();
    // Goals on the map's edge cannot quite be reached: close and at a standstill counts too.
    bool settled = left <= a.radius_ + kArriveTolerance && w.vel.length() < 0.05f;
    if (left > std::max(a.stoppingDistance_, kArriveTolerance) && !settled) return false;
    L.arrived = true;
    w.going = false;
    w.corners.clear();
    return true;
}

} // namespace engine::nav
