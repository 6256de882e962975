// One physics step of 150 bouncing circles in a box: our world (sync, step, write back, events)
// against the same Box2D world stepped directly, interleaved in one run; "ratio" is ours / bare.
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <memory>
#include <random>

namespace {

using namespace engine;
using namespace engine::physics;

// Builds the same walls and balls twice, once as a raw b2World and once as nodes and components in
// a Scene, then steps the two in turn and reports each side's mean step time with their ratio.
// Both builders read kWalls and call layout(), so starting positions and velocities agree. The
// ratio means something only while shapes, materials, damping and step settings stay matched, so a
// change to one builder belongs in the other too. Both sides must also take the same number of
// steps.
constexpr int kBalls = 150;
constexpr float kHalf = 5.0f; // half the box's inner size
constexpr float kRadius = 0.3f;
constexpr float kWall = 0.5f; // wall thickness
constexpr float kDt = 1.0f / 60.0f;

struct Ball {
    Vec2 at, velocity;
};

// Lays out 15 columns by 10 rows. The fixed seed makes each call return the same balls, which is
// what lets the two builders call it separately. Columns are 0.64 apart against a diameter of 0.6,
// so neighbours start 0.04 clear, and the last column, at x = -4.5 + 14 * 0.64 = 4.46, reaches
// 4.76, inside the wall face at 5.
std::vector<Ball> layout() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::vector<Ball> balls;
    for (int i = 0; i < kBalls; ++i) {
        float x = -kHalf + 0.5f + (i % 15) * 0.64f, y = -kHalf + 0.5f + (i / 15) * 0.9f;
        balls.push_back({{x, y}, {speed(rng), speed(rng)}});
    }
    return balls;
}

// The four walls as centre and half size.
const Vec2 kWalls[4][2] = {{{0, -kHalf - kWall}, {kHalf + 2 * kWall, kWall}},
                           {{0, kHalf + kWall}, {kHalf + 2 * kWall, kWall}},
                           {{-kHalf - kWall, 0}, {kWall, kHalf + 2 * kWall}},
                           {{kHalf + kWall, 0}, {kWall, kHalf + 2 * kWall}}};

// The bare baseline, built with the settings our components give Box2D.
std::unique_ptr<b2World> bareWorld() {
    auto w = std::make_unique<b2World>(b2Vec2(0, 0));
    for (auto& wall : kWalls) {
        b2BodyDef def;
        def.position.Set(wall[0].x, wall[0].y);
        b2PolygonShape box;
        box.SetAsBox(wall[1].x, wall[1].y);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.0f;
        fd.restitutionThreshold = 0.0f;
        w->CreateBody(&def)->CreateFixture(&fd);
    }
    for (const Ball& b : layout()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(b.at.x, b.at.y);
        def.linearVelocity.Set(b.velocity.x, b.velocity.y);
        def.angularDamping = 0.05f;
        b2Body* body = w->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.0f;
        // Box2D uses the larger restitution of a touching pair, so a ball still bounces fully off
        // a wall, whose own is 0.
        fd.restitution = 1.0f;
        fd.restitutionThreshold = 0.0f;
        body->CreateFixture(&fd);
        b2MassData md;
        body->GetMassData(&md);
        // Rescales the body to mass 1. The inertia must be scaled first, while md.mass still holds
        // the mass from the density: about 0.283 with inertia 0.0127 becomes 1 with 0.045. All
        // this follows CreateFixture, which recomputes the mass and would undo it.
        md.I *= 1.0f / md.mass;
        md.mass = 1.0f;
        body->SetMassData(&md);
    }
    return w;
}

// Hears every contact, as game components on balls do.
struct Listener : ComponentOf<Listener> {
    static constexpr const char* kTypeName = "Listener";
    int heard = 0;
    void onCollisionEnter(const Contact2D&) override { ++heard; }
    void onCollisionStay(const Contact2D&) override { ++heard; }
    void onCollisionExit(const Contact2D&) override { ++heard; }
};

void ourScene(Scene& scene) {
    Node& box = scene.createNode("box");
    for (auto& wall : kWalls) {
        Node& n = scene.createNode("wall", &box);
        n.setLocalPosition({wall[0], 0});
        auto& c = n.addComponent<BoxCollider2D>();
        // kWalls holds half sizes and this takes the full size: {6, 0.5} becomes {12, 1}.
        c.setSize(wall[1] * 2);
        c.setMaterial(0.0f, 0.0f);
    }
    Node& holder = scene.createNode("balls");
    for (const Ball& b : layout()) {
        Node& n = scene.createNode("ball", &holder);
        n.setLocalPosition({b.at, 0});
        auto& rb = n.addComponent<RigidBody2D>();
        rb.setVelocity(b.velocity);
        auto& c = n.addComponent<CircleCollider2D>();
        c.setRadius(kRadius);
        c.setMaterial(0.0f, 1.0f); // frictionless and elastic: the bouncing never dies down
        n.addComponent<Listener>();
    }
}

void BM_PhysicsStep150Circles(benchmark::State& state) {
    auto bare = bareWorld();
    Scene scene;
    PhysicsWorld world(scene);
    ourScene(scene);
    // The 120 steps are two simulated seconds, taken by both sides alike.
    for (int i = 0; i < 120; ++i) { // settle into steady bouncing
        bare->Step(kDt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        world.step(kDt);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, ourTime{};
    size_t pairs = 0;
    for (auto _ : state) {
        // t1 closes the bare step and opens ours, so three readings time both; the pair count
        // falls after t2 and enters neither time.
        auto t0 = Clock::now();
        bare->Step(kDt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        auto t1 = Clock::now();
        world.step(kDt);
        auto t2 = Clock::now();
        bareTime += t1 - t0;
        ourTime += t2 - t1;
        pairs += world.touchingPairs();
    }
    double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / state.iterations();
    double ourUs = std::chrono::duration<double, std::micro>(ourTime).count() / state.iterations();
    state.counters["bare_us"] = bareUs;
    state.counters["ours_us"] = ourUs;
    state.counters["ratio"] = ourUs / bareUs;
    state.counters["contacts"] = static_cast<double>(pairs) / state.iterations();
}
BENCHMARK(BM_PhysicsStep150Circles)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
