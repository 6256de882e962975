// Ray casts, point queries and the pointer over colliders.
#include "PhysicsFixture.h"

#include "engine/ui/PointerGate.h"

#include <gmock/gmock.h>

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the hits, so one ElementsAre checks both which colliders were hit and how
// they were sorted. A hit without a node becomes "?" and shows as a mismatch instead of a null
// dereference.
std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(h.node ? h.node->name() : "?");
    return out;
}

class RaycastTest : public PhysicsTest {
protected:
    // A row of unit boxes along +x, made out of order, with a trigger, a disabled one, one on
    // layer 4, one out of simulation and one past the ray's end.
    void SetUp() override {
        // A unit box reaches 0.5 to either side of its centre, so "near" at x = 2 is entered at
        // 1.5. Making "far" before "near" keeps creation order from passing for distance order.
        box("self", {0, 0}, {1, 1});
        box("far", {8, 0}, {1, 1});
        box("near", {2, 0}, {1, 1});
        box("zone", {3, 0}, {1, 1}, true);
        box("off", {4, 0}, {1, 1}).getComponent<BoxCollider2D>()->setEnabled(false);
        box("mid", {5, 0}, {1, 1});
        box("layered", {6, 0}, {1, 1}).getComponent<BoxCollider2D>()->setLayer(4);
        Node& asleep = body("asleep", {7, 0}, BodyType::Static);
        asleep.addComponent<BoxCollider2D>();
        // The collider stays enabled; being out of the simulation is what has to keep it from the
        // results, while "off" is left out by its own flag.
        asleep.getComponent<RigidBody2D>()->setSimulated(false);
        box("beyond", {20, 0}, {1, 1});
        box("aside", {5, 3}, {1, 1});
    }
};

TEST_F(RaycastTest, ReturnsEveryHitNearestFirstWithNodeAndPoint) {
    // Distances and the length limit are in world units. If the direction's length of 2 stretched
    // the ray to 20, "beyond" with its face at 19.5 would join the list.
    auto hits = world.raycastAll({0, 0}, {2, 0}, 10); // the direction need not be a unit vector
    EXPECT_THAT(names(hits), ElementsAre("self", "near", "zone", "mid", "layered", "far"));
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f) << "the collider holding the origin";
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[5].distance, 7.5f, 1e-4f);
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(RaycastTest, FiltersTriggersLayersAndLength) {
    EXPECT_THAT(names(world.raycastAll({0, 0}, {1, 0}, 10, kAllLayers, false)),
                ElementsAre("self", "near", "mid", "layered", "far"));
    // setLayer takes a bit index, so clearing bit 4 of the mask drops "layered" alone.
    EXPECT_THAT(names(world.raycastAll({0, 0}, {1, 0}, 10, kAllLayers & ~(1u << 4))),
                ElementsAre("self", "near", "zone", "mid", "far"));
    // A length of 2.6 just reaches "zone", entered at 2.5; the next enabled box, "mid", begins at
    // 4.5.
    EXPECT_THAT(names(world.raycastAll({0, 0}, {1, 0}, 2.6f)), ElementsAre("self", "near", "zone"));
    EXPECT_THAT(names(world.raycastAll({0, 0}, {-1, 0}, 10)), ElementsAre("self"));
    // A zero direction yields nothing, not even "self", which holds the origin.
    EXPECT_THAT(world.raycastAll({0, 0}, {0, 0}, 10), IsEmpty());
    auto nearest = world.raycast({-5, 0}, {1, 0}, 100);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->node->name(), "self");
}

TEST_F(RaycastTest, SeesNodesWhereCodeMovedThemAndCollidersAsScaled) {
    Node* mid = scene.find("mid");
    // No step runs between the move and the query, so the ray must work from current transforms.
    // The box now spans x 0.7 to 1.7 and y 0 to 1, and the ray at y = 0.2 crosses it.
    mid->setLocalPosition({1.2f, 0.5f, 0}); // half in the ray's path, in front of "near"
    auto hits = world.raycastAll({0, 0.2f}, {1, 0}, 10);
    EXPECT_THAT(names(hits), ElementsAre("self", "mid", "near", "zone", "layered", "far"));
    ASSERT_GE(hits.size(), 2u);
    EXPECT_NEAR(hits[1].point.x, 0.7f, 1e-4f);

    scene.find("near")->setLocalScale({3, 1, 1}); // now spans 0.5 … 3.5 and holds the origin of the next ray
    // The start at x = 0.6 is past "self", which ends at 0.5, and y = -0.2 runs below "mid", whose
    // lower edge is at 0.
    EXPECT_THAT(names(world.raycastAll({0.6f, -0.2f}, {1, 0}, 10)),
                ElementsAre("near", "zone", "layered", "far"));
}

TEST_F(PhysicsTest, PointQueryPicksTheNodeNearestTheViewer) {
    Node& back = box("back", {0, 0}, {2, 2});
    Node& front = box("front", {0, 0}, {1, 1});
    // The smaller z is nearer the viewer. box() places nodes at z = 0, so depth is set afterwards.
    back.setLocalPosition({0, 0, 1});
    front.setLocalPosition({0, 0, -1});
    box("later", {0, 0}, {2, 2}).setLocalPosition({0, 0, 1});

    ASSERT_NE(world.overlapPoint({0.2f, 0.2f}), nullptr);
    EXPECT_EQ(&world.overlapPoint({0.2f, 0.2f})->node(), &front);
    EXPECT_EQ(world.overlapPointAll({0.2f, 0.2f}).size(), 3u);
    // (0.8, 0.8) is outside "front", which reaches only 0.5, but inside both boxes of half-width
    // 1.
    EXPECT_EQ(world.overlapPoint({0.8f, 0.8f})->node().name(), "later") << "same depth: the newer one";
    EXPECT_EQ(world.overlapPoint({5, 5}), nullptr);
    front.getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(world.overlapPoint({0.2f, 0.2f})->node().name(), "later");

    world.setScreenToWorld([](Vec2 px) { return Vec2(px.x / 100 - 5, 5 - px.y / 100); });
    // Pixel (520, 480) maps to (5.2 - 5, 5 - 4.8) = (0.2, 0.2), with y flipped. "front" is still
    // disabled, so the pick agrees with the point query above.
    EXPECT_EQ(world.pickScreen({520, 480})->node().name(), "later");
}

class PointerTest : public PhysicsTest {
protected:
    Node* cell = nullptr;
    void SetUp() override {
        cell = &box("cell", {1, 1}, {1, 1});
        // The cell covers pixels 50 to 150 on both axes, with its centre at (100, 100).
        world.setScreenToWorld([](Vec2 px) { return px / 100; });
    }
    // One frame of input: the events happen, then the systems route the pointer.
    std::vector<std::string> frame(const std::function<void()>& events) {
        // Must come before the events, so that presses and releases count as this frame's and
        // those of the previous call are over.
        input.beginFrame();
        events();
        log.clear();
        world.input(scene);
        return log;
    }
};

TEST_F(PointerTest, PressDragReleaseOnACollider) {
    // Button callbacks are delivered before the hover change of the same frame, hence Down ahead
    // of Enter.
    EXPECT_THAT(frame([&] { input.pointerDown({100, 100}); }), ElementsAre("cell:Down", "cell:Enter"));
    EXPECT_THAT(frame([&] { input.pointerMove({120, 110}); }), ElementsAre("cell:Drag"));
    EXPECT_THAT(frame([] {}), ElementsAre("cell:Drag")) << "drag is every frame while held";
    EXPECT_THAT(frame([&] { input.pointerUp({120, 110}); }), ElementsAre("cell:Up", "cell:Click"));
    EXPECT_THAT(frame([] {}), IsEmpty());
}

TEST_F(PointerTest, ReleaseElsewhereIsAnUpWithoutClick) {
    frame([&] { input.pointerDown({100, 100}); });
    // The pressed node keeps the drag and later the Up wherever the pointer goes; the click needs
    // the release to land on it too.
    EXPECT_THAT(frame([&] { input.pointerMove({400, 400}); }), ElementsAre("cell:Drag", "cell:Exit"));
    EXPECT_THAT(frame([&] { input.pointerUp({400, 400}); }), ElementsAre("cell:Up"));
    EXPECT_THAT(frame([&] { input.pointerDown({400, 400}); }), IsEmpty());
}

TEST_F(PointerTest, TapWithinOneFrameAndPointerTakenByTheUi) {
    EXPECT_THAT(frame([&] {
                    input.pointerDown({100, 100});
                    input.pointerUp({100, 100});
                }),
                ElementsAre("cell:Down", "cell:Up", "cell:Click", "cell:Enter"));
    bool overUi = true;
    world.setPointerBlocked([&] { return overUi; });
    // The cell was still hovered from the tap, so blocking produces its Exit and swallows the
    // press. With no press recorded, the release that follows is silent as well.
    EXPECT_THAT(frame([&] { input.pointerDown({100, 100}); }), ElementsAre("cell:Exit"));
    EXPECT_THAT(frame([&] { input.pointerUp({100, 100}); }), IsEmpty());
    overUi = false;
    EXPECT_THAT(frame([&] { input.pointerDown({100, 100}); }), ElementsAre("cell:Down", "cell:Enter"));
}

TEST_F(PointerTest, NothingButTheExitWhileTheUiGateHasThePointer) {
    ui::PointerGate gate;
    scene.setService<ui::PointerGate>(&gate);
    frame([&] { input.pointerDown({100, 100}); });
    gate.overUI = true; // dragged onto a panel
    // Taking the pointer mid-press drops the press: no Drag now, and no Up on release even though
    // (110, 110) is over the cell.
    EXPECT_THAT(frame([&] { input.pointerMove({110, 110}); }), ElementsAre("cell:Exit"));
    EXPECT_THAT(frame([&] { input.pointerUp({110, 110}); }), IsEmpty());
    gate.overUI = false;
    EXPECT_THAT(frame([] {}), ElementsAre("cell:Enter"));
    EXPECT_THAT(frame([&] { input.pointerDown({100, 100}); }), ElementsAre("cell:Down"));
}

TEST_F(PointerTest, ARestingPointerIsSearchedAgainOnlyOnceItMovesOrPresses) {
    EXPECT_THAT(frame([&] { input.pointerMove({100, 100}); }), ElementsAre("cell:Enter"));
    cell->setLocalPosition({5, 5, 0}); // walks away under the resting pointer
    EXPECT_THAT(frame([] {}), IsEmpty());
    // One pixel of movement is enough to search again, and (1.01, 1) no longer meets the cell.
    EXPECT_THAT(frame([&] { input.pointerMove({101, 100}); }), ElementsAre("cell:Exit"));
    cell->setLocalPosition({1, 1, 0});
    EXPECT_THAT(frame([&] { input.pointerDown({101, 100}); }), ElementsAre("cell:Down", "cell:Enter"));
    cell->setLocalPosition({5, 5, 0}); // a held pointer hears what it pressed walk away
    EXPECT_THAT(frame([] {}), ElementsAre("cell:Drag", "cell:Exit"));
}

TEST_F(PointerTest, CollidersOfABodyReportToTheBodysNode) {
    Node& cat = body("cat", {5, 5});
    Node& area = scene.createNode("touchArea", &cat);
    area.addComponent<BoxCollider2D>();
    area.addComponent<EventLog>().out = &log;
    // The touch area has a log of its own, so a callback sent to the collider's node would add a
    // "touchArea" line and fail the match.
    EXPECT_THAT(frame([&] { input.pointerDown({500, 500}); }), ElementsAre("cat:Down", "cat:Enter"));
}

} // namespace
} // namespace physics_test
