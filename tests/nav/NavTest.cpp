// Agents on a square map with a square hole in the middle: walking around it, arriving once,
// stopping short, heading for the nearest reachable point, and following the finger.
#include "engine/app/Runtime.h"
#include "engine/core/Bindings.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneLoader.h"
#include "engine/nav/Module.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap2D.h"
#include "engine/nav/NavPatrol.h"
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace {

using namespace engine;
using namespace engine::nav;

// Counts arrivals, then runs the optional callback, so an arrival is counted whatever the callback
// does to the agent.
struct Arrivals : ComponentOf<Arrivals>, ArrivalListener {
    static constexpr const char* kTypeName = "Arrivals";
    int count = 0;
    std::function<void(NavAgent&)> then;
    void onDestinationReached(NavAgent& a) override {
        ++count;
        if (then) then(a);
    }
};

// The comparison is strict, so a point exactly on the hole's edge is not inside. The bounds match
// the hole given in SetUp.
bool inHole(Vec2 p) {
    return std::abs(p.x) < 1 && std::abs(p.y) < 1;
}

// The map is 10 by 10 with a 2 by 2 hole at its centre. The cat starts at (-4, 0), so the straight
// way to (4, 0) leads through the hole. The world is declared after the scene it refers to and is
// therefore destroyed before it.
class NavTest : public ::testing::Test {
protected:
    Scene scene;
    NavWorld world{scene};
    Node* agentNode = nullptr;
    NavAgent* agent = nullptr;
    Arrivals* arrivals = nullptr;
    bool crossedHole = false;

    void SetUp() override {
        Node& map = scene.createNode("map");
        NavMapShape shape;
        shape.outline = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        shape.holes = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        map.addComponent<NavMap2D>().setShape(shape);
        agentNode = &scene.createNode("cat");
        agentNode->setLocalPosition({-4, 0, 2});
        agent = &agentNode->addComponent<NavAgent>();
        agent->setSpeed(2);
        arrivals = &agentNode->addComponent<Arrivals>();
    }
    // Steps while sending dest every step, as game code does; stops early once arrived.
    int walk(Vec2 dest, int maxSteps = 900, bool untilArrived = true) {
        // Only arrivals during this call end the walk; earlier ones are already in the count.
        int before = arrivals->count;
        for (int i = 0; i < maxSteps; ++i) {
            agent->setDestination(dest);
            // The nav world steps before the scene's fixed update, and the position is read after
            // both. The result is the number of steps taken, or maxSteps if the agent did not
            // arrive; with untilArrived false exactly maxSteps are run.
            world.fixedStep(scene);
            scene.runFixedUpdate();
            if (inHole(pos())) crossedHole = true;
            if (untilArrived && arrivals->count > before) return i + 1;
        }
        return maxSteps;
    }
    Vec2 pos() const { return agentNode->worldPosition().xy(); }
};

TEST_F(NavTest, WalksAroundTheHoleAndArrivesOnce) {
    float farthestOff = 0;
    int steps = 0;
    for (; steps < 900 && arrivals->count == 0; ++steps) {
        // Walking one step at a time lets the test sample the position on every step.
        walk({4, 0}, 1, false);
        farthestOff = std::max(farthestOff, std::abs(pos().y));
    }
    ASSERT_EQ(arrivals->count, 1) << "at " << pos().x << ", " << pos().y;
    EXPECT_NEAR(pos().x, 4, 0.05f);
    EXPECT_NEAR(pos().y, 0, 0.05f);
    EXPECT_FALSE(crossedHole);
    EXPECT_GT(farthestOff, 1.0f) << "the way round the hole";
    // At 60 steps a second, 8.5 units take 8.5 * 60 / 2 = 255 steps; the factor 1.5 allows up to
    // about 382 for speeding up and turning.
    EXPECT_LT(steps, 8.5 * 60 / 2 * 1.5) << "about 8.5 units at 2 units a second";
    EXPECT_FLOAT_EQ(agentNode->worldPosition().z, 2) << "depth is the node's own";
    EXPECT_TRUE(agent->arrived());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);

    walk({4, 0}, 120, false); // the same destination again and again
    EXPECT_EQ(arrivals->count, 1);
    // A new destination arms the arrival again, while repeating the old one above did not.
    walk({-4, 3});
    EXPECT_EQ(arrivals->count, 2);
    EXPECT_FALSE(crossedHole);
}

TEST_F(NavTest, DestinationInAHoleOrOffTheMapGoesToTheNearestWalkablePoint) {
    // From (0.5, 0.2) the right edge of the hole is 0.5 away and the top edge 0.8, so the nearest
    // walkable point is to the right, at x = 1 plus the mesh's margin. The cat starts on the left
    // and has to go round to reach it.
    walk({0.5f, 0.2f});
    ASSERT_EQ(arrivals->count, 1);
    float keepOff = world.mesh()->agentRadius();
    EXPECT_NEAR(pos().x, 1 + keepOff, 0.06f);
    EXPECT_NEAR(pos().y, 0.2f, 0.06f);

    walk({-9, 9}); // a corner: the agent's own radius keeps it a little further off
    ASSERT_EQ(arrivals->count, 2);
    EXPECT_NEAR(pos().x, -5 + keepOff, agent->radius());
    EXPECT_NEAR(pos().y, 5 - keepOff, agent->radius());
}

// The walkers' moves inside a polygon skip the mesh search, so the polygon test must agree with
// the mesh, and a move towards the hole must stop at its edge.
TEST_F(NavTest, MovesStayOnTheMeshAndStopAtTheHolesEdge) {
    const NavMesh* m = world.mesh();
    ASSERT_NE(m, nullptr);
    float keepOff = m->agentRadius();
    // Each case moves straight from one point to another and gives where the move should end, the
    // mesh's margin of one agent radius included.
    struct Case {
        Vec2 from, to;
        bool inside; // `to` lies over the polygon `from` is in
        Vec2 reached;
    };
    // The first move is about 0.014 long and stays within its polygon. The second heads for the
    // middle of the hole and ends short of its left edge at x = -1; the third leaves over the top
    // and ends short of y = 5.
    const Case cases[] = {
        {{-4, 0}, {-4.01f, 0.01f}, true, {-4.01f, 0.01f}},
        {{-3, 0}, {0, 0}, false, {-1 - keepOff, 0}},
        {{3, 3}, {3, 9}, false, {3, 5 - keepOff}},
    };
    for (const Case& c : cases) {
        auto from = m->nearest(c.from);
        ASSERT_TRUE(from);
        EXPECT_TRUE(m->over(from->poly, from->point)) << c.from.x << "," << c.from.y;
        EXPECT_EQ(m->over(from->poly, c.to), c.inside) << c.to.x << "," << c.to.y;
        NavPoint to = m->moveAlong(*from, c.to);
        EXPECT_NEAR(to.point.x, c.reached.x, 0.06f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(to.point.y, c.reached.y, 0.06f) << c.to.x << "," << c.to.y;
        // The polygon returned must cover the returned point, since the next move starts from that
        // pair.
        EXPECT_TRUE(m->over(to.poly, to.point));
    }
}

// The standing agent has no destination and sits at (-1, 3), right on the straight line from (-4,
// 3) to (2, 3).
TEST_F(NavTest, AWalkerGoesRoundAnAgentStandingInItsWay) {
    Node& other = scene.createNode("standing");
    other.setLocalPosition({-1, 3, 0});
    auto& standing = other.addComponent<NavAgent>();
    agentNode->setLocalPosition({-4, 3, 2});
    float closest = 1e9f;
    for (int i = 0; i < 600 && arrivals->count == 0; ++i) {
        walk({2, 3}, 1, false);
        closest = std::min(closest, (pos() - other.worldPosition().xy()).length());
    }
    ASSERT_EQ(arrivals->count, 1) << "at " << pos().x << ", " << pos().y;
    // The centres may come a tenth closer than the two radii together, which leaves room for
    // slight overlap while steering.
    EXPECT_GT(closest, (agent->radius() + standing.radius()) * 0.9f);
    EXPECT_LT((other.worldPosition().xy() - Vec2(-1, 3)).length(), 0.5f) << "stood aside at most";
}

// Two walkers whose straight ways would meet: each goes round the other and both arrive, whether
// they meet head on, cross, or one catches the other up.
TEST_F(NavTest, WalkersWhoseWaysMeetKeepApartAndBothArrive) {
    struct Case {
        const char* name;
        Vec2 from, to, otherFrom, otherTo;
        float otherSpeed;
    };
    // Head on, the two are 8 apart and close at 4 units a second, so they meet after about 2
    // seconds. In the last case a gap of 1.5 closes at 2 - 0.6 = 1.4 a second, after about 1.1
    // seconds, long before the slower one has covered its 5 units in 8.3.
    const Case cases[] = {
        {"head on", {-4, 3}, {4, 3}, {4, 3.05f}, {-4, 3.05f}, 2},
        {"crossing", {-4, 3}, {4, 3}, {0, -0.5f}, {0, 4.5f}, 1.3f},
        {"catching up", {-4, 3}, {4, 3}, {-2.5f, 3}, {2.5f, 3}, 0.6f},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene and world, with no hole, so that only the other walker can
        // bend the way and no arrival carries over.
        Scene s;
        NavWorld w{s};
        Node& map = s.createNode("map");
        NavMapShape shape;
        shape.outline = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        map.addComponent<NavMap2D>().setShape(shape);
        Node& mine = s.createNode("cat");
        Node& theirs = s.createNode("other");
        mine.setLocalPosition({c.from, 0});
        theirs.setLocalPosition({c.otherFrom, 0});
        auto& a = mine.addComponent<NavAgent>();
        auto& b = theirs.addComponent<NavAgent>();
        a.setSpeed(2);
        b.setSpeed(c.otherSpeed);
        float closest = 1e9f;
        for (int i = 0; i < 900 && !(a.arrived() && b.arrived()); ++i) {
            a.setDestination(c.to);
            b.setDestination(c.otherTo);
            // Only the nav world is stepped here; arrival is read from the agents, not from a
            // listener.
            w.fixedStep(s);
            closest = std::min(closest, (mine.worldPosition() - theirs.worldPosition()).xy().length());
        }
        EXPECT_TRUE(a.arrived() && b.arrived())
            << c.name << ": " << mine.worldPosition().x << "," << mine.worldPosition().y << " "
            << theirs.worldPosition().x << "," << theirs.worldPosition().y << " " << a.arrived()
            << b.arrived();
        EXPECT_GT(closest, (a.radius() + b.radius()) * 0.9f) << c.name;
    }
}

TEST_F(NavTest, StopsWithinTheStoppingDistance) {
    agent->setStoppingDistance(1.0f);
    walk({-4, 4});
    ASSERT_EQ(arrivals->count, 1);
    // Another second of sending the same destination must neither bring the agent closer than its
    // stopping distance allows nor report a second arrival.
    walk({-4, 4}, 60, false);
    float left = (Vec2(-4, 4) - pos()).length();
    EXPECT_LE(left, 1.0f);
    EXPECT_GT(left, 0.7f) << "it stopped, not walked on to the point";
    EXPECT_EQ(arrivals->count, 1);
}

TEST_F(NavTest, FollowsTheNodeWhenCodeMovesIt) {
    walk({4, 0}, 30, false);
    // The node is moved behind the agent's back. One step covers at most 2 / 60, about 0.03 units,
    // so being within 0.1 afterwards shows that the agent took over the new place instead of
    // pulling the node back.
    agentNode->setWorldPosition({-4, -4, 2}); // dragged by the finger
    walk({4, 0}, 1, false);
    EXPECT_LT((pos() - Vec2(-4, -4)).length(), 0.1f) << "carries on from where it was put";
    walk({4, 0});
    ASSERT_EQ(arrivals->count, 1);

    // The shift is about 0.007 units, too small to count as having left, so the same destination
    // must not be reported again.
    agentNode->setWorldPosition({4.005f, 0.005f, 2}); // nudged, still there
    walk({4, 0}, 30, false);
    EXPECT_EQ(arrivals->count, 1);
    // The destination does not change here; being moved far from it is enough to make the agent
    // walk and arrive anew.
    agentNode->setWorldPosition({3, -4, 2}); // carried away: it walks back and arrives again
    walk({4, 0});
    EXPECT_EQ(arrivals->count, 2);
    EXPECT_NEAR(pos().x, 4, 0.05f);
}

// At 90 degrees a second each step may turn by 1.5 degrees at most, so a quarter turn takes 60
// steps, half of the 120 run here. The goal lies straight above the start, hence the final 90.
TEST_F(NavTest, TurnsTowardsItsWayAtItsAngularSpeed) {
    agent->setUpdateRotation(true);
    agent->setAngularSpeed(90);
    float last = agentNode->worldRotationDeg();
    for (int i = 0; i < 120; ++i) {
        walk({-4, 4}, 1, false);
        float now = agentNode->worldRotationDeg();
        ASSERT_LE(std::abs(now - last), 90.0f / 60 + 1e-3f) << "step " << i;
        last = now;
    }
    EXPECT_NEAR(last, 90, 1) << "facing +y after two seconds";
}

TEST_F(NavTest, ListenerMayDestroyTheAgentOrSendItOn) {
    Node& other = scene.createNode("other");
    other.setLocalPosition({-4, -3, 0});
    auto& second = other.addComponent<NavAgent>();
    second.setSpeed(2);
    second.setDestination({-4, -2});
    auto& heard = other.addComponent<Arrivals>();
    // Destroys the agent's own node from within its arrival callback.
    heard.then = [](NavAgent& a) { a.scene().destroy(a.node()); };
    // This runs on the second arrival as well and sends the agent to where it already stands,
    // which must not count as a third.
    arrivals->then = [](NavAgent& a) { a.setDestination({-4, 4}); };
    for (int i = 0; i < 600; ++i) {
        world.fixedStep(scene);
        scene.runFixedUpdate();
        // Nodes marked by destroy() are removed here, after the step in which the listener ran.
        scene.flushDestroyed();
        // The destination is sent once, not on every step as in walk(), or it would override the
        // one the listener sets.
        if (i == 0) agent->setDestination({-3, 0});
    }
    EXPECT_EQ(scene.find("other"), nullptr);
    EXPECT_EQ(arrivals->count, 2);
    EXPECT_NEAR(pos().y, 4, 0.05f);
}

TEST_F(NavTest, BrokenMapsAreReportedAndAgentsStand) {
    // An outline of two points encloses nothing, so no mesh results and the agent must keep its
    // place without arriving.
    scene.find("map")->getComponent<NavMap2D>()->setShape({{{0, 0}, {1, 1}}, {}, 0.05f, 0.1f});
    walk({4, 0}, 60, false);
    EXPECT_EQ(world.mesh(), nullptr);
    EXPECT_EQ(pos(), Vec2(-4, 0));
    EXPECT_EQ(arrivals->count, 0);

    std::string error;
    // The outline is a proper triangle, so the zero cell size alone is at fault, and the message
    // has to say so.
    EXPECT_FALSE(NavMesh::build({{{0, 0}, {1, 0}, {1, 1}}, {}, 0.0f, 0.1f}, &error));
    EXPECT_NE(error.find("cell size"), std::string::npos);
    // A triangle 0.1 wide leaves no ground for an agent of radius 0.5.
    EXPECT_FALSE(NavMesh::build({{{0, 0}, {0.1f, 0}, {0.1f, 0.1f}}, {}, 0.05f, 0.5f}, &error));
    EXPECT_NE(error.find("walkable"), std::string::npos);
}

// More agents than the crowd holds: the first ones walk, the rest stand, and the log says so once,
// not once per agent per step (1,500 cats once wrote 150,000 lines in two seconds).
TEST_F(NavTest, AgentsPastTheCrowdStandAndAreReportedOnce) {
    auto log = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    auto before = spdlog::default_logger();
    // The default logger is swapped for one that keeps its last 64 lines in memory. It is put back
    // before the first ASSERT, which would leave the test early and keep the swap in place for
    // later tests.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("nav", log));
    std::vector<Node*> crowd;
    // With the fixture's agent this makes 21 more than the crowd holds.
    for (int i = 0; i < NavWorld::kMaxAgents + 20; ++i) {
        Node& n = scene.createNode("walker" + std::to_string(i));
        n.setLocalPosition({-4.5f + 0.03f * static_cast<float>(i), 4.5f, 0});
        n.addComponent<NavAgent>().setSpeed(2);
        n.getComponent<NavAgent>()->setDestination({4, -4});
        crowd.push_back(&n);
    }
    for (int i = 0; i < 30; ++i) {
        world.fixedStep(scene);
        scene.runFixedUpdate();
    }
    spdlog::set_default_logger(before);
    // The fixture's own agent holds one place; those in the crowd walk (the packed ones at the
    // front of the row wait for room, so look for the crowd's best progress).
    float lowest = 4.5f;
    // The fixture's agent takes one place, so the walkers in the crowd are those with index 0 to
    // kMaxAgents - 2; the 21 after them must not have moved at all.
    for (size_t i = 0; i + 1 < NavWorld::kMaxAgents; ++i)
        lowest = std::min(lowest, crowd[i]->worldPosition().y);
    EXPECT_LT(lowest, 4.4f);
    for (size_t i = NavWorld::kMaxAgents - 1; i < crowd.size(); ++i)
        EXPECT_EQ(crowd[i]->worldPosition().y, 4.5f) << crowd[i]->name() << " stands";
    auto lines = log->last_formatted();
    // Exactly one line in all: any other message logged during the steps would fail this as well.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the crowd is full"), std::string::npos);
}

TEST(NavSceneData, MapAgentAndPatrolFromASceneFile) {
    Runtime runtime{Resources{}};
    runtime.install(install);
    Scene& scene = runtime.scene();
    auto& systems = runtime.systems();
    // One of the holes is a string instead of a list of points; the scene must still load and the
    // map still give a mesh.
    auto doc = nlohmann::json::parse(R"({"nodes": [
        {"name": "map", "components": [{"type": "NavMap2D", "cellSize": 0.1, "agentRadius": 0.2,
            "outline": [[-3, -3], [3, -3], [3, 3], [-3, 3]], "holes": [[[-1, -1], [1, -1], [1, 1], [-1, 1]], "bad"]}]},
        {"name": "walker", "position": [-2, -2, 0], "components": [
            {"type": "NavAgent", "speed": 3, "stoppingDistance": 0.1},
            {"type": "NavPatrol", "points": [[2, -2], [2, 2], [-2, 2]], "loop": false}]}]})");
    SceneLoader loader(scene, runtime.registry(), runtime.resources());
    std::string error;
    ASSERT_TRUE(loader.loadSceneJson(doc, &error)) << error;
    auto* patrol = scene.find("walker")->getComponent<NavPatrol>();
    // The round is 16 units at 3 a second, about 320 steps, well within the limit. The loop ends
    // in the step of the fourth arrival, before the patrol can reach another point.
    for (int i = 0; i < 600 && patrol->arrivals < 4; ++i) {
        systems[0]->fixedStep(scene);
        scene.runFixedUpdate();
    }
    EXPECT_EQ(patrol->arrivals, 4);
    // Without looping the patrol turns back at its last point: it reaches points 0, 1, 2 and 1,
    // and is then bound for 0.
    EXPECT_EQ(patrol->next, 0) << "there and back: 2, 2 → -2, 2 → 2, 2 → 2, -2";
    ASSERT_NE(scene.service<NavWorld>()->mesh(), nullptr);
}

} // namespace
