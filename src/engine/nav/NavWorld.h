// Path-finding for the scene: builds the nav mesh from the active map and walks every NavAgent
// along its way, steering round the others. A scene service and a System (each step: sync →
// neighbours → steer → move → write back → arrivals).
#pragma once

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <vector>

class dtObstacleAvoidanceQuery;
struct dtObstacleAvoidanceParams;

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
    static constexpr float kArriveTolerance = 0.02f; // agents slow near the goal and never quite land
    static constexpr int kNeighbours = 6;

    // One agent's walk, kept by the world.
    struct Walker {
        bool active = false;
        bool going = false;  // has a way to its goal
        bool pinned = false; // a wall stopped its last move short
        NavPoint at;
        Vec2 vel, dvel, want, next; // now, wished for, chosen round the others; the next position
        float desiredSpeed = 0;
        Vec2 avoided;           // the way round others last chosen
        uint64_t avoidedAt = 0; // the step it was chosen at, plus one; 0 for never
        NavPoint target;
        std::vector<Vec2> corners; // still ahead; the last is the target or as near as it can be reached
        size_t corner = 0;
        float radius = 0, speed = 0, acceleration = 0;
        float reach2 = 0; // neighbours count within the square root of this
        int neighbours[kNeighbours] = {};
        float neighbourDist[kNeighbours] = {};
        int neighbourCount = 0;
    };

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
    // Null for an agent not on the mesh.
    const Walker* walker(int index) const;
    // Detour's velocity-sampling settings the walkers use to get round each other.
    static dtObstacleAvoidanceParams avoidanceParams();
    // Along the way still ahead of the walker.
    static float distanceLeft(const Walker& w);

private:
    void rebuild();
    void syncAgent(NavAgent& a);
    void placeAgent(NavAgent& a);
    void removeFromCrowd(NavAgent& a);
    void requestMove(NavAgent& a);
    void plan(Walker& w);
    void findNeighbours();
    void steer(NavAgent& a, Walker& w);
    void chooseVelocity(Walker& w);
    void accelerate(Walker& w, float dt);
    bool onCollisionCourse(const Walker& w) const;
    void avoid(Walker& w, float vmax, Vec2& want);
    void pushApart();
    void keepOnMesh(NavAgent& a, Walker& w);
    void writeBack(NavAgent& a, float dt);
    bool checkArrival(NavAgent& a);

    Scene& scene_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<Walker> walkers_; // by agent index; slots are reused
    std::vector<int> moving_;     // indices of the active walkers, this step
    std::vector<Vec2> pushes_;
    struct Spot {
        Vec2 at;
        float beat = 0;
    };
    std::vector<Spot> spots_;   // the moving walkers side by side, for the full look for neighbours
    bool agentsChanged_ = true; // since the last full look for neighbours
    std::unique_ptr<dtObstacleAvoidanceQuery> avoidance_;
    std::vector<NavAgent*> agents_;
    std::vector<NavMap2D*> maps_;
    NavMap2D* built_ = nullptr;
    uint64_t builtVersion_ = 0;
    bool mapDirty_ = true;
    // Agents past kMaxAgents retry every step; one line says so, not one per agent per step.
    bool toldCrowdFull_ = false;
    uint64_t stepCount_ = 0;
};

} // namespace engine::nav
