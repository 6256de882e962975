// Thirty agents the size and speed of the main screen's cats wandering a field with a pond, each off
// to a new random point once it arrives: the scene's NavWorld step (ours: nodes, agents and arrival
// events included) against Detour's own crowd stepping the same agents on the same mesh with the
// settings the game's crowd used (bare). Reported: microseconds per step of each and ours ÷ bare.
#include "common/SideBySide.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap2D.h"
#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using namespace engine;
using namespace engine::nav;

constexpr int kAgents = 30;
constexpr int kStepsPerIteration = 60;
constexpr float kDt = 1.0f / 60;
constexpr float kRadius = 0.25f, kSpeed = 1.2f;

NavMapShape field() {
    NavMapShape s;
    s.outline = {{-4.9f, -7.6f}, {4.9f, -7.6f}, {4.9f, 7.6f}, {-4.9f, 7.6f}};
    Polygon pond;
    for (int i = 0; i < 14; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / 14;
        pond.push_back({-2.45f + 1.8f * std::cos(a), 4.575f + 1.267f * std::sin(a)});
    }
    s.holes = {pond};
    s.agentRadius = 0.15f;
    return s;
}

Vec2 wanderPoint(Random& r) {
    return {r.rangeF(-3.6f, 3.6f), r.rangeF(-4.4f, 4.4f)};
}

Vec2 startPoint(int i) {
    return {-3.0f + 0.6f * static_cast<float>(i % 10), -3.0f + 1.5f * static_cast<float>(i / 10)};
}

// The scene's way: a map node, agent nodes, and a listener that sends each agent on when it arrives.
struct Ours {
    struct Wander : ComponentOf<Wander>, ArrivalListener {
        static constexpr const char* kTypeName = "Wander";
        Random* random = nullptr;
        int* arrivals = nullptr;
        void onDestinationReached(NavAgent& a) override {
            ++*arrivals;
            a.setDestination(wanderPoint(*random));
        }
    };
    Scene scene;
    NavWorld world{scene};
    Random random{7};
    int arrivals = 0;

    Ours() {
        scene.createNode("map").addComponent<NavMap2D>().setShape(field());
        for (int i = 0; i < kAgents; ++i) {
            Node& n = scene.createNode("agent");
            n.setLocalPosition({startPoint(i), 0});
            auto& a = n.addComponent<NavAgent>();
            a.setRadius(kRadius);
            a.setSpeed(kSpeed);
            a.setStoppingDistance(0.05f);
            auto& w = n.addComponent<Wander>();
            w.random = &random;
            w.arrivals = &arrivals;
            a.setDestination(wanderPoint(random));
        }
    }
    void step() { world.step(kDt); }
};

// Detour's crowd with the flags, avoidance settings and arrival test the game's crowd had.
struct Bare {
    NavMapShape shape = field();
    std::unique_ptr<NavMesh> mesh;
    dtCrowd* crowd = dtAllocCrowd();
    Random random{7};
    float targets[kAgents][3] = {};
    int arrivals = -kAgents; // the first goals are not arrivals

    Bare() {
        std::string err;
        mesh = NavMesh::build(shape, &err);
        if (!mesh || !crowd->init(256, 1.0f, &mesh->detour())) throw std::runtime_error("no crowd: " + err);
        dtObstacleAvoidanceParams p = NavWorld::avoidanceParams();
        crowd->setObstacleAvoidanceParams(0, &p);
        for (int i = 0; i < kAgents; ++i) {
            dtCrowdAgentParams a{};
            a.radius = kRadius;
            a.height = 1;
            a.maxAcceleration = 8;
            a.maxSpeed = kSpeed;
            a.collisionQueryRange = kRadius * 12;
            a.pathOptimizationRange = kRadius * 30;
            a.separationWeight = 2;
            a.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            float pos[3];
            toDetour(mesh->nearest(startPoint(i))->point, pos);
            crowd->addAgent(pos, &a);
            sendOn(i);
        }
    }
    ~Bare() { dtFreeCrowd(crowd); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    void sendOn(int i) {
        ++arrivals;
        auto to = mesh->nearest(wanderPoint(random));
        toDetour(to->point, targets[i]);
        crowd->requestMoveTarget(i, to->poly, targets[i]);
    }
    void step() {
        // As the game's crowd did: cap the speed so an agent can stop at its goal, and count close
        // and at a standstill as arrived, since separation keeps agents circling a crowded goal.
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            float left = std::max(0.0f, dtVdist2D(a->npos, targets[i]) - 0.05f);
            float speed = std::min(kSpeed, std::max(std::sqrt(2.0f * 8 * left), 0.05f));
            if (speed == a->params.maxSpeed) continue;
            dtCrowdAgentParams p = a->params;
            p.maxSpeed = speed;
            crowd->updateAgentParameters(i, &p);
        }
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            float left = dtVdist2D(a->npos, targets[i]);
            if (left <= 0.05f || (left <= kRadius + 0.02f && dtVlen(a->vel) < 0.05f)) sendOn(i);
        }
    }
};

void BM_CrowdStep(benchmark::State& state) {
    Ours ours;
    Bare bare;
    // Everyone out and walking first.
    for (int i = 0; i < 120; ++i) {
        ours.step();
        bare.step();
    }
    bench::timeBoth(
        state,
        [&] {
            for (int i = 0; i < kStepsPerIteration; ++i)
                bare.step();
        },
        [&] {
            for (int i = 0; i < kStepsPerIteration; ++i)
                ours.step();
        },
        "us_per_step", 1e6 / kStepsPerIteration);
    // Both sides should keep their agents arriving about as often, or they do different work.
    double steps = static_cast<double>(state.iterations()) * kStepsPerIteration + 120;
    state.counters["arrivals_per_agent_minute_bare"] = bare.arrivals * 3600.0 / steps / kAgents;
    state.counters["arrivals_per_agent_minute_ours"] = ours.arrivals * 3600.0 / steps / kAgents;
    state.SetLabel("30 wandering agents: NavWorld step (ours) vs Detour's dtCrowd update (bare)");
}
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
