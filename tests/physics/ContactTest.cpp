// Contact and trigger events: their order over a contact's life, both sides hearing them, kinds
// switched mid-contact, bodies that start touching, and callbacks that destroy what they touch.
#include "PhysicsFixture.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gmock/gmock.h>

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// One parameter row. The name becomes the test's suffix, while the flag decides both how the wall
// is built and which wording the expected log lines use.
struct Kind {
    const char* name;
    bool trigger;
};

// Runs each TEST_P body twice, once per kind, so an expectation here has to hold for solid and
// trigger contacts alike. Only the wall takes the flag; the ball is made without it, so one
// trigger in a pair must be enough to make both sides hear trigger events.
class ContactKinds : public PhysicsTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Builds a whole log line to compare: ev("ball", "Enter", "wall") gives
    // "ball:TriggerEnter:wall" for the trigger kind and "ball:CollisionEnter:wall" for the solid
    // one. The format has to stay equal to what EventLog writes, since the matchers compare
    // complete strings.
    std::string ev(const char* who, const char* what, const char* other) const {
        return std::string(who) + ":" + (GetParam().trigger ? "Trigger" : "Collision") + what + ":" + other;
    }
};

TEST_P(ContactKinds, EnterThenStayEveryStepThenExitOnBothNodes) {
    box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    Node& b = ball("ball", {-3, 0});
    EXPECT_THAT(stepLog(), IsEmpty());

    b.setLocalPosition({-0.9f, 0, 0}); // moved by code into the wall
    // The matcher needs exactly these two lines but leaves open which node hears first. A Stay in
    // the same step as the Enter would fail it.
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Enter", "wall"), ev("wall", "Enter", "ball")));
    // Stays keep coming while they touch, also once the bodies fall asleep.
    for (int i = 0; i < 90; ++i)
        ASSERT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Stay", "wall"), ev("wall", "Stay", "ball")))
            << "step " << i;

    // Moving the ball away by code has to end the contact just as a simulated move would. The
    // silent step after the Exit shows that it is sent once and that no Stay follows it.
    b.setLocalPosition({-3, 0, 0});
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Exit", "wall"), ev("wall", "Exit", "ball")));
    EXPECT_THAT(stepLog(), IsEmpty());
}

// The pair is never seen apart, so the Enter cannot depend on a change from "apart" to "touching"
// between two steps.
TEST_P(ContactKinds, BodiesCreatedTouchingEnterOnTheFirstStep) {
    box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    ball("ball", {-0.8f, 0});
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Enter", "wall"), ev("wall", "Enter", "ball")));
}

// Steps with nothing that could meet a collider leave its fixture where it was; the first body to
// come must still find it where its node went, and nothing where it was.
TEST_P(ContactKinds, AColliderMovedWhileNoBodyCouldMeetItIsWhereItWentWhenOneComes) {
    Node& wall = box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    // The last pass leaves the wall centred at x = 5 with its left face at 4.5, so the ball at 4.2
    // is within reach of it while one at the origin is far away.
    for (int i = 1; i <= 10; ++i) {
        wall.setLocalPosition({0.5f * static_cast<float>(i), 0, 0});
        step();
    }
    ball("ball", {4.2f, 0});
    // A decoy at the wall's first place. If the fixture had stayed behind, this ball would log an
    // Enter too, and the exact match below would fail on the extra lines.
    ball("where it was", {0, 0});
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Enter", "wall"), ev("wall", "Enter", "ball")));
}

TEST_P(ContactKinds, ReportsTheOtherNodeItsTagAndWhereTheyTouch) {
    Node& wall = box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    wall.setTag("障碍");
    Node& b = ball("ball", {-0.95f, 0});
    // The velocity runs along the wall's left face, not into it, so the ball is still touching
    // after the step and keeps most of its speed for the checks below.
    b.getComponent<RigidBody2D>()->setVelocity({0, 2});
    step();
    const auto& seen = b.getComponent<EventLog>()->contacts;
    // Asserted, not just expected, because the lines below index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].other.get(), &wall);
    EXPECT_EQ(seen[0].otherTag, "障碍");
    EXPECT_EQ(seen[0].isTrigger, GetParam().trigger);
    // The wall's left face is at x = -0.5, so x is checked tightly. The face spans y from -0.5 to
    // 0.5, and y may lie anywhere along it.
    EXPECT_NEAR(seen[0].point.x, -0.5f, 0.1f);
    EXPECT_NEAR(seen[0].point.y, 0.0f, 0.5f);
    // The other's velocity minus this one's: the wall stands still.
    Vec2 own = b.getComponent<RigidBody2D>()->velocity();
    EXPECT_NEAR(seen[0].relativeVelocity.y, -own.y, 1e-4f);
    // Keeps the sign checks meaningful: if the ball had stopped, a relative velocity of zero would
    // satisfy both sides. The speed is read back after the step, not assumed to be 2, since a
    // solid wall may slow the ball.
    EXPECT_GT(own.y, 1.0f);
    const auto& wallSeen = wall.getComponent<EventLog>()->contacts;
    ASSERT_EQ(wallSeen.size(), 1u);
    EXPECT_EQ(wallSeen[0].other.get(), &b);
    EXPECT_NEAR(wallSeen[0].relativeVelocity.y, own.y, 1e-4f);
}

TEST_P(ContactKinds, StaysTellWhereTheyTouchNowAsOneSlidesAlongTheOther) {
    box("wall", {0, 0}, {10, 1}, GetParam().trigger);
    Node& b = ball("ball", {-3, 0.9f});
    auto& seen = b.getComponent<EventLog>()->contacts;
    // Seven steps from x = -3 to 3 stay well inside the wall, which spans -5 to 5. The contact
    // therefore never breaks: the first pass brings the Enter, the other six a Stay each.
    for (float x = -3; x <= 3; x += 1) {
        b.setLocalPosition({x, 0.9f, 0}); // held against the wall's top by code
        // The log keeps growing over steps, so it is emptied in place before each one. Otherwise
        // seen[0] would go on showing the first point.
        seen.clear();
        step();
        ASSERT_EQ(seen.size(), 1u) << x;
        EXPECT_NEAR(seen[0].point.x, x, 0.3f) << "a stay's point follows the ball";
    }
}

TEST_P(ContactKinds, DisabledColliderEndsTheContactAndReenabledStartsIt) {
    Node& wall = box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    ball("ball", {-0.9f, 0});
    // Two steps use up the Enter and the first Stay, so the next log holds just what the change to
    // the collider causes.
    step(2);
    wall.getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Exit", "wall"), ev("wall", "Exit", "ball")));
    EXPECT_THAT(stepLog(), IsEmpty());
    // Nothing has moved since the Exit, yet the pair must start over with an Enter and not resume
    // with a Stay.
    wall.getComponent<BoxCollider2D>()->setEnabled(true);
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Enter", "wall"), ev("wall", "Enter", "ball")));
}

TEST_P(ContactKinds, BodyOutOfSimulationEndsTheContact) {
    box("wall", {0, 0}, {1, 1}, GetParam().trigger);
    Node& b = ball("ball", {-0.9f, 0});
    step(2);
    // The node stays where it overlaps the wall; just its body leaves the simulation. Both sides
    // still get the Exit, including the ball whose body was taken out.
    b.getComponent<RigidBody2D>()->setSimulated(false);
    EXPECT_THAT(stepLog(), UnorderedElementsAre(ev("ball", "Exit", "wall"), ev("wall", "Exit", "ball")));
    EXPECT_THAT(stepLog(), IsEmpty());
}

// The generator returns the row's name, so tests end in /Solid or /Trigger instead of an index.
// GoogleTest requires these suffixes to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Physics, ContactKinds,
                         ::testing::Values(Kind{"Solid", false}, Kind{"Trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerSwitchedMidContactEndsOneKindAndStartsTheOther) {
    Node& wall = box("wall", {0, 0}, {1, 1});
    Node& b = ball("ball", {-0.9f, 0});
    step(2);
    auto& collider = *wall.getComponent<BoxCollider2D>();

    collider.setTrigger(true);
    b.setLocalPosition({-0.6f, 0, 0}); // deep inside now that it is a trigger
    // ElementsAre fixes the order: in a single step, both sides hear the old kind end before
    // either hears the new one begin. A listener therefore never holds both kinds for one pair.
    EXPECT_THAT(stepLog(), ElementsAre("wall:CollisionExit:ball", "ball:CollisionExit:wall",
                                       "wall:TriggerEnter:ball", "ball:TriggerEnter:wall"));
    EXPECT_THAT(stepLog(), ElementsAre("wall:TriggerStay:ball", "ball:TriggerStay:wall"));

    // The ball still sits 0.1 outside the wall's face, so the pair overlaps when the wall turns
    // solid again. The switch back has to follow the same order, with no step lost between the
    // kinds.
    collider.setTrigger(false);
    EXPECT_THAT(stepLog(), ElementsAre("wall:TriggerExit:ball", "ball:TriggerExit:wall",
                                       "wall:CollisionEnter:ball", "ball:CollisionEnter:wall"));
}

TEST_F(PhysicsTest, LayersOutsideEachOthersMaskNeverMeet) {
    Node& wall = box("wall", {0, 0}, {1, 1});
    Node& b = ball("ball", {-0.9f, 0});
    wall.getComponent<BoxCollider2D>()->setLayer(3);
    // Clears bit 3 (value 8) in the ball's mask, the bit of the wall's layer. The wall's own mask
    // is left alone, so a refusal from one side must be enough to keep them apart.
    b.getComponent<CircleCollider2D>()->setMask(kAllLayers & ~(1u << 3));
    EXPECT_THAT(stepLog(), IsEmpty());
    // Neither body moves here: widening the mask alone has to make the overlapping pair meet on
    // the next step.
    b.getComponent<CircleCollider2D>()->setMask(kAllLayers);
    EXPECT_THAT(stepLog(), UnorderedElementsAre("ball:CollisionEnter:wall", "wall:CollisionEnter:ball"));
}

TEST_F(PhysicsTest, ColliderBelowABodyIsHeardOnItsOwnNodeAndTheBodysNode) {
    // The hero has a body but no collider of its own. The circle sits on the child node, so it has
    // to find its body by way of the parent, which attachedBody() confirms below.
    Node& hero = body("hero", {-3, 0});
    Node& sensor = scene.createNode("sensor", &hero);
    sensor.addComponent<CircleCollider2D>().setTrigger(true);
    sensor.addComponent<EventLog>().out = &log;
    box("goal", {0, 0}, {1, 1}, true);
    step();
    EXPECT_EQ(sensor.getComponent<CircleCollider2D>()->attachedBody(), hero.getComponent<RigidBody2D>());

    // At 30 units a second, ten steps of 1/60 s cover 5 units, carrying the hero from x = -3 to 2
    // and right through the goal, which spans -0.5 to 0.5.
    hero.getComponent<RigidBody2D>()->setVelocity({30, 0});
    std::vector<std::string> heard;
    // Only Enter lines are kept, because the number of Stays depends on how many steps the
    // crossing takes.
    for (int i = 0; i < 10; ++i)
        for (auto& line : stepLog())
            if (line.find("Enter") != std::string::npos) heard.push_back(line);
    // The sensor and the hero each hear the goal, but the goal hears a single Enter, which names
    // the node carrying the collider and not the one carrying the body.
    EXPECT_THAT(heard, UnorderedElementsAre("sensor:TriggerEnter:goal", "hero:TriggerEnter:goal",
                                            "goal:TriggerEnter:sensor"));
}

// --- who hears -------------------------------------------------------------------------------

// Contacts skip components whose type overrides none of the callbacks; an override in a base
// between the component and Component counts as the type's own.
struct HearsEnters : ComponentOf<HearsEnters> {
    static constexpr const char* kTypeName = "HearsEnters";
    int heard = 0;
    void onCollisionEnter(const Contact2D&) override { ++heard; }
};
struct StaysBase : Component {
    int heard = 0;
    void onCollisionStay(const Contact2D&) override { ++heard; }
};
// Overrides nothing itself. The Stay callback comes from StaysBase, the second template argument,
// so hook detection that looked at this class alone would miss it.
struct HearsStaysThroughItsBase : ComponentOf<HearsStaysThroughItsBase, StaysBase> {
    static constexpr const char* kTypeName = "HearsStaysThroughItsBase";
};
struct HearsNothing : ComponentOf<HearsNothing> {
    static constexpr const char* kTypeName = "HearsNothing";
};

TEST_F(PhysicsTest, ComponentsHearTheCallbacksTheirTypeOverrides) {
    struct Case {
        const Component& c;
        unsigned hooks;
    };
    // These components sit on no node, so contactHooks() has to answer from the type alone.
    HearsEnters enters;
    HearsStaysThroughItsBase stays;
    HearsNothing none;
    EventLog all;
    // One bit per callback: 1 is collision Enter and 2 is collision Stay. EventLog hears Enter,
    // Stay and Exit of both kinds, six bits in all, hence 0x3f.
    for (const Case& c : {Case{enters, 1u}, Case{stays, 2u}, Case{none, 0u}, Case{all, 0x3fu}})
        EXPECT_EQ(c.c.contactHooks(), c.hooks) << c.c.typeName();

    box("wall", {0, 0}, {1, 1});
    Node& b = ball("ball", {-0.9f, 0});
    auto& e = b.addComponent<HearsEnters>();
    auto& s = b.addComponent<HearsStaysThroughItsBase>();
    b.addComponent<HearsNothing>();
    step(4);
    // Of the four steps, the first brings the Enter and the other three a Stay each, which gives 1
    // and 3.
    EXPECT_EQ(e.heard, 1);
    EXPECT_EQ(s.heard, 3);
}

TEST_F(PhysicsTest, AListenerAddedMidContactHearsItsStaysAndItsExit) {
    Node& wall = box("wall", {0, 0}, {1, 1});
    // The fixture's log components are taken off both nodes so that the contact begins with no
    // listener at all.
    wall.removeComponent(*wall.getComponent<EventLog>());
    Node& b = ball("ball", {-0.9f, 0});
    b.removeComponent(*b.getComponent<EventLog>());
    step(2);
    EXPECT_THAT(stepLog(), IsEmpty()) << "nobody listens";
    wall.addComponent<EventLog>().out = &log;
    // The latecomer gets no belated Enter; it joins with a Stay. Only the wall's lines appear,
    // here and at the Exit, since the ball's log is gone for good.
    EXPECT_THAT(stepLog(), ElementsAre("wall:CollisionStay:ball"));
    b.setLocalPosition({-5, 0, 0});
    EXPECT_THAT(stepLog(), ElementsAre("wall:CollisionExit:ball"));
}

struct HearsExits : ComponentOf<HearsExits> {
    static constexpr const char* kTypeName = "HearsExits";
    std::vector<std::string> heard;
    void onCollisionExit(const Contact2D& c) override { heard.push_back(c.otherName); }
};

TEST_F(PhysicsTest, AnExitListenerInASceneThatNeverHadOneHearsTheContactItJoinedEnd) {
    // Nodes made by hand: the fixture's own would bring a component hearing everything.
    auto plain = [&](const char* name, Vec2 at) -> Node& {
        Node& n = scene.createNode(name);
        n.setLocalPosition({at, 0});
        n.addComponent<RigidBody2D>();
        n.addComponent<CircleCollider2D>();
        // Listening for Enter alone gets the contact noticed while nothing in the scene asks for
        // its Exit.
        n.addComponent<HearsEnters>();
        return n;
    };
    Node& a = plain("a", {0, 0});
    Node& b = plain("b", {0.8f, 0});
    step(2);
    EXPECT_EQ(a.getComponent<HearsEnters>()->heard, 1);
    // Added when the contact is already two steps old. The very next step ends it, so the Exit
    // must reach a listener that was not there when the contact began.
    auto& exits = b.addComponent<HearsExits>();
    a.setLocalPosition({-5, 0, 0});
    step();
    EXPECT_THAT(exits.heard, ElementsAre("a"));
}

TEST_F(PhysicsTest, ManyRestingPairsEnterOnceStayEveryStepAndEachExitsOnce) {
    // Colliders made and dropped between the pairs spread their ids over several bytes, so the pairs'
    // keys differ in more than their lowest byte.
    constexpr int kPairs = 40;
    // Partners are 0.8 apart and touch, while the next pair starts 2.2 beyond the right ball, so
    // only partners ever meet. Each pass makes 11 colliders, two kept and nine dropped, which
    // comes to 440 in all, more than one byte can count.
    for (int i = 0; i < kPairs; ++i) {
        ball("l" + std::to_string(i), {3.0f * static_cast<float>(i), 0});
        ball("r" + std::to_string(i), {3.0f * static_cast<float>(i) + 0.8f, 0});
        Node& spare = scene.createNode("spare");
        for (int k = 0; k < 9; ++k)
            spare.addComponent<CircleCollider2D>();
        scene.destroy(spare);
    }
    auto count = [](const std::vector<std::string>& lines, const char* what) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    std::vector<std::string> first = stepLog();
    // 40 pairs with two listening sides give 80 lines. Comparing the total size with the same
    // number rules out events of any other kind.
    EXPECT_EQ(count(first, "CollisionEnter"), 2 * kPairs);
    EXPECT_EQ(first.size(), 2u * kPairs);
    for (int s = 0; s < 3; ++s) {
        std::vector<std::string> lines = stepLog();
        EXPECT_EQ(count(lines, "CollisionStay"), 2 * kPairs);
        EXPECT_EQ(lines.size(), 2u * kPairs) << "a resting pair neither enters again nor leaves";
    }
    // Each right ball moves to 1.5 from its partner, which is also 1.5 from the next pair's left
    // ball, so old contacts end without new ones forming.
    for (int i = 0; i < kPairs; ++i)
        scene.find("r" + std::to_string(i))->setLocalPosition({3.0f * static_cast<float>(i) + 1.5f, 0, 0});
    std::vector<std::string> last = stepLog();
    EXPECT_EQ(count(last, "CollisionExit"), 2 * kPairs);
    EXPECT_EQ(last.size(), 2u * kPairs);
    EXPECT_THAT(stepLog(), IsEmpty());
}

TEST_F(PhysicsTest, ABallTouchingSeveralAtOnceHearsEachOnesOwnNameTagAndSpeedAlsoOnceTheyAreGone) {
    Node& hub = ball("hub", {0, 0});
    // The three neighbours touch the hub but not each other. Their velocities differ, so data
    // mixed up between the hub's contacts would show in the checks.
    const struct {
        const char* name;
        Vec2 at, velocity;
    } around[] = {{"left", {-0.9f, 0}, {-1, 0}}, {"right", {0.9f, 0}, {2, 0}}, {"top", {0, 0.9f}, {0, 3}}};
    for (const auto& a : around) {
        Node& n = ball(a.name, a.at);
        n.setTag(std::string("tag-") + a.name);
        n.getComponent<RigidBody2D>()->setVelocity(a.velocity);
    }
    EXPECT_THAT(stepLog(), UnorderedElementsAre("hub:CollisionEnter:left", "hub:CollisionEnter:right",
                                                "hub:CollisionEnter:top", "left:CollisionEnter:hub",
                                                "right:CollisionEnter:hub", "top:CollisionEnter:hub"));
    // Read after the step, because the collisions may have changed the speeds the test set.
    Vec2 hubV = hub.getComponent<RigidBody2D>()->velocity();
    for (const Contact2D& c : hub.getComponent<EventLog>()->contacts) {
        Node* other = c.other.get();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(c.otherName, other->name());
        EXPECT_EQ(c.otherTag, "tag-" + other->name());
        // Other minus own, as the hub sees it. The neighbour's record of the same contact must
        // hold the exact opposite, which is checked through back.
        Vec2 rel = other->getComponent<RigidBody2D>()->velocity() - hubV;
        EXPECT_NEAR(c.relativeVelocity.x, rel.x, 1e-4f) << other->name();
        EXPECT_NEAR(c.relativeVelocity.y, rel.y, 1e-4f) << other->name();
        const Contact2D& back = other->getComponent<EventLog>()->contacts.at(0);
        EXPECT_EQ(back.other.get(), &hub);
        EXPECT_NEAR(back.relativeVelocity.x, -rel.x, 1e-4f) << other->name();
        EXPECT_NEAR(back.relativeVelocity.y, -rel.y, 1e-4f) << other->name();
    }

    for (const auto& a : around)
        scene.destroy(*scene.find(a.name));
    // The neighbours are really freed before the step that reports the Exits, so the names and
    // tags must come from what the contact stored. Only the hub is left to hear.
    scene.flushDestroyed();
    // Drops the Enter records so that the loop below looks at Exits only.
    hub.getComponent<EventLog>()->contacts.clear();
    EXPECT_THAT(stepLog(), UnorderedElementsAre("hub:CollisionExit:left", "hub:CollisionExit:right",
                                                "hub:CollisionExit:top"));
    for (const Contact2D& c : hub.getComponent<EventLog>()->contacts)
        EXPECT_EQ(c.otherTag, "tag-" + c.otherName) << "a gone node's tag is its own";
}

// --- callbacks that destroy -----------------------------------------------------------------

TEST_F(PhysicsTest, NodeDestroyingItselfInItsCallbackLeavesTheOtherSideIntact) {
    Node& a = ball("a", {0, 0});
    Node& b = ball("b", {0.8f, 0});
    a.getComponent<EventLog>()->react = [](EventLog& self, const std::string& what, const Contact2D&) {
        if (what == "CollisionEnter") self.scene().destroy(self.node());
    };
    log.clear();
    world.fixedStep(scene); // no flush yet: the app destroys at the frame's end
    EXPECT_THAT(log, UnorderedElementsAre("a:CollisionEnter:b", "b:CollisionEnter:a"));
    EXPECT_EQ(world.box2d().GetBodyCount(), 2) << "ground anchor and b: a's body goes right after dispatch";
    // The ray travels towards +x and would meet a, at 0, before b, at 0.8. Hitting b first shows
    // that queries stop seeing a even before its node is flushed.
    auto first = world.raycast({-5, 0}, {1, 0}, 10);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->node.get(), &b);
    scene.flushDestroyed();

    // The survivor's Exit comes a step later, by name, though the node behind that name has been
    // freed by then.
    EXPECT_THAT(stepLog(), ElementsAre("b:CollisionExit:a"));
    EXPECT_FALSE(b.getComponent<EventLog>()->contacts.back().other) << "the other node is gone";
}

TEST_F(PhysicsTest, NodeDestroyedByTheOthersCallbackHearsNothingMore) {
    Node& a = ball("a", {0, 0});
    Node& b = ball("b", {0.8f, 0});
    // Holds a NodeRef and not a raw pointer, because the callback runs again on a's Exit, when b
    // no longer exists. get() then returns null and nothing is destroyed twice.
    a.getComponent<EventLog>()->react = [other = NodeRef(&b)](EventLog& self, const std::string&,
                                                              const Contact2D&) {
        if (Node* n = other.get()) self.scene().destroy(*n);
    };
    // a hears first and destroys b before b's turn, so b's Enter is dropped. a still gets its Exit
    // in the next step.
    EXPECT_THAT(stepLog(), ElementsAre("a:CollisionEnter:b"));
    EXPECT_THAT(stepLog(), ElementsAre("a:CollisionExit:b"));
    EXPECT_THAT(stepLog(), IsEmpty());
    EXPECT_EQ(world.box2d().GetBodyCount(), 2); // the ground anchor and a
}

TEST_F(PhysicsTest, NodeFreedByTheOthersCallbackIsNotReachedThatStep) {
    // Whichever of the two hears first frees the other at once, as loading a scene in a callback would.
    Node& a = ball("a", {0, 0});
    Node& b = ball("b", {0.8f, 0});
    // Flushing inside the callback frees the other node while the step's events are still being
    // handed out. On the survivor's later Exit, c.other is null and the function does nothing.
    auto freeOther = [](EventLog& self, const std::string&, const Contact2D& c) {
        if (Node* n = c.other.get()) {
            self.scene().destroy(*n);
            self.scene().flushDestroyed();
        }
    };
    a.getComponent<EventLog>()->react = freeOther;
    b.getComponent<EventLog>()->react = freeOther;
    std::vector<std::string> heard = stepLog();
    // Exactly one line: the freed side must not be called any more. Either node may be the
    // survivor, so the rest of the test works out its name from that line; substr(0, 1) suffices
    // as the names are one letter long.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0] == "a:CollisionEnter:b" || heard[0] == "b:CollisionEnter:a") << heard[0];
    EXPECT_EQ(scene.nodeCount(), 1u);
    const std::string survivor = heard[0].substr(0, 1), gone = survivor == "a" ? "b" : "a";
    EXPECT_THAT(stepLog(), ElementsAre(survivor + ":CollisionExit:" + gone));
}

TEST_F(PhysicsTest, MergeInsideACallbackRemovesTheBodyAndMakesANewOne) {
    // Like two balls merging: each removes its own body and collider, the first spawns a bigger one.
    Node& a = ball("a", {0, 0});
    ball("b", {0.8f, 0});
    int spawned = 0;
    float spawnX = 0;
    // Captures locals by reference, which is sound as they outlive each step that can call it. The
    // early return limits the merge to the Enter.
    auto merge = [&](EventLog& self, const std::string& what, const Contact2D& c) {
        if (what != "CollisionEnter") return;
        Node& n = self.node();
        n.removeComponent(*n.getComponent<CircleCollider2D>());
        n.removeComponent(*n.getComponent<RigidBody2D>());
        // Both nodes run this callback, but only a spawns, so one contact makes one new ball.
        // c.point is read after the node's own collider and body were removed and must still be
        // valid.
        if (&n == &a) {
            Node& big = ball("big", c.point, 1.0f);
            big.getComponent<RigidBody2D>()->setVelocity({1, 0});
            spawnX = c.point.x;
            ++spawned;
        }
        self.scene().destroy(n);
    };
    for (Node* n : {&a, scene.find("b")})
        n->getComponent<EventLog>()->react = merge;
    step();
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(scene.find("a"), nullptr);
    EXPECT_EQ(scene.find("b"), nullptr);
    step(3);
    Node* big = scene.find("big");
    ASSERT_NE(big, nullptr);
    // The big ball missed the movement of the step that spawned it. Three further steps at speed 1
    // carry it 3/60 = 0.05 along x, with nothing left to touch.
    EXPECT_NEAR(big->worldPosition().x, spawnX + 3.0f / 60.0f, 1e-3f);
    // The ground anchor and the big ball; neither removed body may linger.
    EXPECT_EQ(world.box2d().GetBodyCount(), 2);
}

} // namespace
} // namespace physics_test
