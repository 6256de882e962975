// How bodies move: forces, impulses, drag, frozen axes, simulation off, moves made by code, and
// bodies built from scene data.
#include "PhysicsFixture.h"

#include "engine/io/SceneLoader.h"
#include "engine/physics/Module.h"

#include <box2d/box2d.h>

namespace physics_test {
namespace {

// The length of one fixed step, in seconds. The expected values below hold only while the world
// steps at this rate.
constexpr float kDt = 1.0f / 60.0f;

// One row: setup changes the world or body before the only step, and the rest is the state
// expected after it. Rotation is in degrees.
struct MotionCase {
    const char* name;
    std::function<void(PhysicsWorld&, RigidBody2D&)> setup;
    Vec2 velocity; // after one step
    Vec2 position;
    float rotation = 0;
};

class Motion : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, OneStep) {
    Node& n = ball("ball", {0, 0});
    auto& rb = *n.getComponent<RigidBody2D>();
    // Runs before the first step, so settings made this early must still take effect in it. The
    // ball starts at the origin, which makes the expected position equal to the distance moved.
    GetParam().setup(world, rb);
    step();
    EXPECT_NEAR(rb.velocity().x, GetParam().velocity.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, GetParam().velocity.y, 1e-4f);
    EXPECT_NEAR(n.worldPosition().x, GetParam().position.x, 1e-4f);
    EXPECT_NEAR(n.worldPosition().y, GetParam().position.y, 1e-4f);
    EXPECT_NEAR(n.worldRotationDeg(), GetParam().rotation, 1e-3f);
}

// Box2D updates velocity first and then moves the body with the new velocity, so a moving row's
// position is its final velocity times kDt, without a factor of one half.
const MotionCase kMotion[] = {
    {"ForceActsOverOneStep",
     [](PhysicsWorld&, RigidBody2D& rb) {
         // 12 / 2 gives an acceleration of 6, so one step adds 0.1 to the velocity and moves the
         // body by about 0.0017.
         rb.setMass(2);
         rb.addForce({12, 0});
     },
     {12 * kDt / 2, 0},
     {12 * kDt / 2 * kDt, 0}},
    {"ImpulseActsAtOnce",
     [](PhysicsWorld&, RigidBody2D& rb) {
         // An impulse is divided by the mass but not scaled by the step: 10 / 2 = 5 at once.
         rb.setMass(2);
         rb.addForce({10, 0}, ForceMode::Impulse);
     },
     {5, 0},
     {5 * kDt, 0}},
    {"LinearDragSlows",
     [](PhysicsWorld&, RigidBody2D& rb) {
         // Box2D damps by dividing by 1 + drag * kDt: 6 / 1.05 is about 5.714. Multiplying by 1 -
         // 0.05 would give 5.7, outside the tolerance.
         rb.setVelocity({6, 0});
         rb.setLinearDrag(3);
     },
     {6 / (1 + 3 * kDt), 0},
     {6 / (1 + 3 * kDt) * kDt, 0}},
    {"FrozenXMovesOnlyAlongY",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setConstraints(true, false, false);
         rb.setVelocity({3, 4});
     },
     {0, 4},
     {0, 4 * kDt}},
    {"FrozenYMovesOnlyAlongX",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setConstraints(false, true, false);
         rb.setVelocity({3, 4});
     },
     {3, 0},
     {3 * kDt, 0}},
    {"FrozenAxesStillTurn",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setConstraints(true, true, false);
         // With angular drag at zero, 90 degrees a second turns the body by exactly 1.5 degrees in
         // one step.
         rb.setAngularDrag(0);
         rb.setVelocity({3, 4});
         rb.setAngularVelocity(90);
     },
     {0, 0},
     {0, 0},
     90 * kDt},
    {"FrozenRotationDoesNotTurn",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setConstraints(false, false, true);
         rb.setAngularVelocity(90);
         rb.addTorque(5, ForceMode::Impulse);
     },
     {0, 0},
     {0, 0},
     0},
    {"OutOfSimulationStaysAndKeepsVelocity",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setVelocity({3, 4});
         rb.setSimulated(false);
     },
     {3, 4},
     {0, 0}},
    {"KinematicIgnoresForces",
     [](PhysicsWorld&, RigidBody2D& rb) {
         rb.setBodyType(BodyType::Kinematic);
         rb.setVelocity({3, 0});
         rb.addForce({100, 100});
     },
     {3, 0},
     {3 * kDt, 0}},
    {"GravityScaled",
     [](PhysicsWorld& w, RigidBody2D& rb) {
         // Half of -10 over one step gives a velocity of about -0.083.
         w.setGravity({0, -10});
         rb.setGravityScale(0.5f);
     },
     {0, -5 * kDt},
     {0, -5 * kDt* kDt}},
};

INSTANTIATE_TEST_SUITE_P(Physics, Motion, ::testing::ValuesIn(kMotion),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, NodeMovedByCodeCarriesItsBodyAndKeepsItsVelocity) {
    Node& holder = scene.createNode("holder");
    Node& n = body("ball", {0, 0}, BodyType::Dynamic, &holder);
    n.addComponent<CircleCollider2D>();
    auto& rb = *n.getComponent<RigidBody2D>();
    rb.setVelocity({3, 0});
    step();
    n.setWorldPosition({10, 10, 0});
    step();
    // The code's move is kept and the step's own 3 * kDt = 0.05 is added to it, giving x = 10.05.
    EXPECT_NEAR(n.worldPosition().x, 10 + 3 * kDt, 1e-4f);
    EXPECT_NEAR(n.worldPosition().y, 10, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4f);

    holder.setLocalPosition({0, -20, 0}); // a parent's move carries the body too
    step();
    EXPECT_NEAR(n.worldPosition().y, -10, 1e-4f);
    // Casts upwards from y = -15 over 10 units. Hitting the ball near -10 shows that its collider
    // followed the parent's move, not just the node.
    auto hit = world.raycast({n.worldPosition().x, -15}, {0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.get(), &n);
}

TEST_F(PhysicsTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
    Node& tmpl = ball("ball", {0, 0});
    tmpl.setActive(false);
    step();
    // Copied from an inactive template, so the copies are switched on by hand before they can take
    // part.
    Node& a = scene.instantiate(tmpl, nullptr, {-2, 0, 0}, {});
    Node& b = scene.instantiate(tmpl, nullptr, {2, 0, 0}, {});
    a.setActive(true);
    b.setActive(true);
    a.getComponent<RigidBody2D>()->setVelocity({0, 6});
    step();
    // Only a was given a speed: 6 / 60 = 0.1. If the copies shared a body, b or the template would
    // have moved as well.
    EXPECT_NEAR(a.worldPosition().y, 0.1f, 1e-4f);
    EXPECT_NEAR(b.worldPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(tmpl.worldPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(world.box2d().GetBodyCount(), 3); // ground anchor and the two copies
}

TEST(PhysicsLifetime, ComponentsMayOutliveTheWorld) {
    Scene scene;
    auto world = std::make_unique<PhysicsWorld>(scene);
    Node& n = scene.createNode("n");
    n.addComponent<RigidBody2D>();
    n.addComponent<CircleCollider2D>();
    world->fixedStep(scene);
    // The world goes first, while the body and collider components are still alive. Destroying
    // them afterwards must not reach into the freed world.
    world.reset();
    scene.destroy(n);
    scene.flushDestroyed();
}

TEST(PhysicsSceneData, BodiesAndCollidersComeFromSceneFiles) {
    ModuleHost host;
    Scene& scene = host.scene;
    EngineSetup setup = host.setup();
    install(setup);
    ASSERT_EQ(host.systems.size(), 1u);
    // install() has to offer the world both as a scene service and as a system, and the two must
    // be the same object.
    auto* world = scene.service<PhysicsWorld>();
    ASSERT_EQ(world, host.systems[0].get());

    auto doc = nlohmann::json::parse(R"({"nodes": [
        {"name": "ball", "position": [0, 0, 0], "components": [
            {"type": "RigidBody2D", "bodyType": "dynamic", "mass": 2, "linearDrag": 0.5, "velocity": [0, 3]},
            {"type": "CircleCollider2D", "radius": 0.25, "offset": [0, 0.5], "bounciness": 1}]},
        {"name": "gate", "tag": "终点", "position": [0, 4, 0], "components": [
            {"type": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true, "layer": 2}]},
        {"name": "bad", "components": [{"type": "RigidBody2D", "bodyType": "floating"}]}]})");
    SceneLoader loader(scene, host.registry, host.resources);
    std::string error;
    ASSERT_TRUE(loader.loadSceneJson(doc, &error)) << error;
    world->fixedStep(scene);

    auto hits = world->raycastAll({0, -5}, {0, 1}, 20);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node->name(), "ball");
    // The ball's lower edge starts at offset 0.5 minus radius 0.25 = 0.25. One step at speed 3,
    // damped by 0.5, lifts it by about 0.05.
    EXPECT_NEAR(hits[0].point.y, 0.25f + 3 / 60.0f * (1 / (1 + 0.5f / 60)), 1e-3f);
    EXPECT_EQ(hits[1].node->tag(), "终点");
    // The mask keeps layer 2 only. The ray starts at y = 3, above the ball, and meets the gate,
    // which spans 3.75 to 4.25.
    EXPECT_TRUE(world->raycastAll({0, 3}, {0, 1}, 5, 1u << 2).size() == 1);
    // An unknown body type does not fail the load; the component ends up dynamic.
    EXPECT_EQ(scene.find("bad")->getComponent<RigidBody2D>()->bodyType(), BodyType::Dynamic);
}

} // namespace
} // namespace physics_test
