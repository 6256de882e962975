// Path-finding for the scene: builds the nav mesh from the active map and drives every NavAgent
// with one DetourCrowd. A scene service and a System (each step: sync → crowd → write back →
// arrivals).
#pragma once

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace engine {
class Scene;
}

namespace engine::nav {

class NavAgent;
class NavMap2D;

// Components may outlive the world but must not be enabled once it is gone.
class NavWorld final : public System {
public:
    static constexpr int kMaxAgents = 256;
    static constexpr float kArriveTolerance = 0.02f; // the crowd slows near the goal and never quite lands

    explicit NavWorld(Scene& scene);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void fixedStep(Scene& scene) override;
    void step(float dt);

    // The mesh of the active map, built on first need; null without a usable map.
    const NavMesh* mesh();
    std::vector<Vec2> path(Vec2 from, Vec2 to);

    // Called by the components.
    void add(NavAgent& a);
    void remove(NavAgent& a);
    void add(NavMap2D& m);
    void remove(NavMap2D& m);
    void leaveCrowd(NavAgent& a) { removeFromCrowd(a); }
    void mapChanged() { mapDirty_ = true; }
    dtCrowd* crowd() const { return crowd_; }

private:
    void rebuild();
    void syncAgent(NavAgent& a);
    void placeAgent(NavAgent& a);
    void removeFromCrowd(NavAgent& a);
    void requestMove(NavAgent& a);
    void brake(NavAgent& a);
    void steer(NavAgent& a);
    bool onCollisionCourse(const dtCrowdAgent& ag) const;
    void writeBack(NavAgent& a, float dt);
    bool checkArrival(NavAgent& a);

    Scene& scene_;
    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<NavMap2D*> maps_;
    NavMap2D* built_ = nullptr;
    uint64_t builtVersion_ = 0;
    bool mapDirty_ = true;
    // Agents past the crowd's size retry every step; one line says so, not one per agent per step.
    bool toldCrowdFull_ = false;
    uint64_t stepCount_ = 0;
};

} // namespace engine::nav
