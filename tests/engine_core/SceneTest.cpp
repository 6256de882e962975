// Scene graph behaviour the game leans on: lookups, copies, deferred destroys, callback order.
#include "engine/core/Scene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/TypedList.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

using namespace engine;

namespace {

// Records the callbacks it gets, in order.
struct Probe : ComponentOf<Probe> {
    static constexpr const char* kTypeName = "Probe";
    // Set by the test after addComponent, so note() must cope with null. On an active node awake
    // has already run by then, which is why the expected logs below often lack it.
    std::vector<std::string>* log = nullptr;
    NodeRef friendNode;
    CompRef<Probe> friendProbe;
    int value = 0;
    void note(const std::string& what) const {
        if (log) log->push_back(node().name() + ":" + what);
    }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("step"); }
    void update() override { note("update"); }
    void onDestroy() override { note("destroy"); }
    // Lists the members that must be repointed when a subtree is copied. value is not listed and
    // is copied all the same.
    static void describe(FieldList<Probe>& f) { f.ref(&Probe::friendNode).ref(&Probe::friendProbe); }
};

struct SelfDestroyer : ComponentOf<SelfDestroyer> {
    static constexpr const char* kTypeName = "SelfDestroyer";
    // Destroys its own node while the scene is still going through its update calls.
    void update() override { scene().destroy(node()); }
};

// A component reached through an interface it mixes in, as arrival listeners are.
struct Listener {
    virtual ~Listener() = default;
};
// Listener is a second base, unrelated to Component, so a cast from Component has to find that
// part of the object and adjust the pointer.
struct Listening : ComponentOf<Listening>, Listener {
    static constexpr const char* kTypeName = "Listening";
};
struct Special : ComponentOf<Special, Probe> {
    static constexpr const char* kTypeName = "Special";
};

// Has only a late call, and on its first one brings in a Probe on another node.
struct LateSpawner : ComponentOf<LateSpawner> {
    static constexpr const char* kTypeName = "LateSpawner";
    std::vector<std::string>* log = nullptr;
    // No null check here, unlike Probe: log has to be set before the first frame runs.
    void start() override { log->push_back(node().name() + ":start"); }
    void lateUpdate() override {
        log->push_back(node().name() + ":late");
        // Every late call is logged, but only the first creates a node. The new Probe gets its log
        // after awake, so its first line is the start of the next frame.
        if (spawned) return;
        spawned = true;
        scene().createNode("spawned").addComponent<Probe>().log = log;
    }
    bool spawned = false;
};

TEST(Scene, FindByNameSeesOnlyActiveNodesAndPathsSeeAll) {
    Scene s;
    Node& main = s.createNode("Main");
    Node& canvas = s.createNode("Canvas", &main);
    Node& hidden = s.createNode("shezhi", &canvas);
    hidden.setActive(false);
    Node& other = s.createNode("shezhi");

    // The hidden node of the same name was created first, so this shows that the search by name
    // passes over inactive nodes.
    EXPECT_EQ(s.find("shezhi"), &other);
    EXPECT_EQ(s.findPath("Main/Canvas/shezhi"), &hidden);
    EXPECT_EQ(main.find("Canvas/shezhi"), &hidden);
    EXPECT_EQ(hidden.find("../.."), &main);
    EXPECT_EQ(s.findPath("Main/nothing"), nullptr);

    // Canvas keeps its own active flag and is only switched off through its parent, so turning
    // Main back on is enough to make it findable again.
    main.setActive(false);
    EXPECT_FALSE(canvas.activeInHierarchy());
    EXPECT_EQ(s.find("Canvas"), nullptr);
    main.setActive(true);
    EXPECT_EQ(s.find("Canvas"), &canvas);
}

TEST(Scene, DescendantSearchKeepsDepthFirstOrder) {
    Scene s;
    Node& root = s.createNode("ziyuanshuliang");
    Node& a = s.createNode("text", &root);
    Node& b = s.createNode("box", &root);
    Node& c = s.createNode("text", &b);
    // The search goes below the root's direct children: the second match sits inside box, and
    // comes after the first.
    auto found = root.findDescendants("text");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front(), &a);
    EXPECT_EQ(found.back(), &c);
}

TEST(Scene, CopyNamesTheRootAndRepointsInnerReferences) {
    Scene s;
    Node& tmpl = s.createNode("qiu1");
    Node& inner = s.createNode("quan", &tmpl);
    Node& outside = s.createNode("bg_map");
    auto& p = tmpl.addComponent<Probe>();
    auto& innerProbe = inner.addComponent<Probe>();
    // One reference to a node and one to a component, both inside the subtree; the one set below
    // from inner to bg_map leads out of it. The copy must treat the two kinds differently.
    p.friendNode = &inner;
    p.friendProbe = &innerProbe;
    p.value = 7;
    innerProbe.friendNode = &outside;
    tmpl.setActive(false);
    tmpl.setLocalScale({2, 2, 0});

    Node& copy = s.instantiate(tmpl);
    // Only the root's name gets the suffix; the child keeps its own.
    EXPECT_EQ(copy.name(), "qiu1(Clone)");
    EXPECT_EQ(copy.child(0)->name(), "quan");
    EXPECT_FALSE(copy.activeSelf()) << "a copy of an inactive template stays inactive";
    EXPECT_EQ(copy.localScale(), (Vec3{2, 2, 0}));
    auto* cp = copy.getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->friendNode.get(), copy.child(0));
    EXPECT_EQ(cp->friendProbe.get(), copy.child(0)->getComponent<Probe>());
    EXPECT_EQ(copy.child(0)->getComponent<Probe>()->friendNode.get(), &outside)
        << "references outside the copied subtree stay";
}

TEST(Scene, CopiesOfALargeTemplateEachPointIntoThemselves) {
    // A tree made breadth first and copied depth first, each node pointing at others in it, so
    // every reference has to be found among many copied nodes, in each of two copies in a row.
    Scene s;
    Node& tmpl = s.createNode("burst");
    // Node i hangs under node (i - 1) / 2, so 1 and 2 are under 0, and 5 and 6 are under 2.
    std::vector<Node*> nodes{&tmpl};
    for (int i = 1; i < 40; ++i)
        nodes.push_back(&s.createNode("p" + std::to_string(i), nodes[static_cast<size_t>((i - 1) / 2)]));
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto& p = nodes[i]->addComponent<Probe>();
        p.value = static_cast<int>(i);
        // Pairs the ends: node 0 points at 39, node 39 at 0. Many links therefore lead to nodes
        // that the copy has not yet reached.
        p.friendNode = nodes[nodes.size() - 1 - i];
    }
    // A loop of its own, because each node points at the Probe three places on and that Probe has
    // to exist already. The index wraps: node 38 points at node 1.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->getComponent<Probe>()->friendProbe = nodes[(i + 3) % nodes.size()]->getComponent<Probe>();
    // Puts the nodes back in the order they were made, using value as the index, since the walk
    // through a copy visits them in another order. It relies on value being copied correctly.
    auto byValue = [](Node& root) {
        std::vector<Node*> out(40);
        out[0] = &root;
        root.forEachDescendant(
            [&](Node& n) { out[static_cast<size_t>(n.getComponent<Probe>()->value)] = &n; });
        return out;
    };
    // The second copy must point into itself, not into the first, so nothing learnt during one
    // copy may carry over.
    for (int round = 0; round < 2; ++round) {
        std::vector<Node*> copy = byValue(s.instantiate(tmpl, nullptr));
        for (size_t i = 0; i < copy.size(); ++i) {
            auto* p = copy[i]->getComponent<Probe>();
            EXPECT_EQ(p->friendNode.get(), copy[copy.size() - 1 - i]) << "round " << round << " node " << i;
            EXPECT_EQ(p->friendProbe.get(), copy[(i + 3) % copy.size()]->getComponent<Probe>())
                << "round " << round << " node " << i;
        }
    }
}

TEST(Scene, DestroyIsDeferredButHandlesSeeItGoneAtOnce) {
    Scene s;
    std::vector<std::string> log;
    Node& cat = s.createNode("mao1");
    Node& bar = s.createNode("bar", &cat);
    cat.addComponent<Probe>().log = &log;
    // Taken before the destroy: destroying cat also ends bar, its child, so both handles must turn
    // empty.
    NodeRef catRef = &cat, barRef = &bar;
    s.destroy(cat);
    EXPECT_FALSE(catRef);
    EXPECT_FALSE(barRef);
    EXPECT_EQ(s.find("mao1"), nullptr);
    EXPECT_EQ(cat.name(), "mao1") << "memory stays valid until the frame ends";
    s.destroy(cat); // twice is harmless
    // Frees the nodes, so cat and bar must not be used from here on; only the handles may still be
    // asked.
    s.flushDestroyed();
    EXPECT_EQ(s.nodeCount(), 0u);
    // Two destroy calls still give one onDestroy.
    EXPECT_EQ(std::count(log.begin(), log.end(), "mao1:destroy"), 1);
    // The new node may land where an old one was, so a handle has to tell the two apart by more
    // than the place.
    Node& reused = s.createNode("again");
    EXPECT_FALSE(catRef) << "a reused slot is not the old node";
    EXPECT_TRUE(NodeRef(&reused));
}

TEST(Scene, StartRunsOnceBeforeTheFirstCallAndOnlyWhenActive) {
    Scene s;
    std::vector<std::string> log;
    Node& n = s.createNode("n");
    // Switched off before the Probe is added, which holds awake back until activation. By then log
    // is set, so this test does see the awake line.
    n.setActive(false);
    n.addComponent<Probe>().log = &log;
    s.runFixedUpdate();
    EXPECT_TRUE(log.empty());
    n.setActive(true);
    s.runFixedUpdate();
    s.runUpdate();
    // Going off and on again repeats neither awake nor start; only one more update follows.
    n.setActive(false);
    n.setActive(true);
    s.runUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"n:awake", "n:start", "n:step", "n:update", "n:update"}));
}

// Each call reaches every component whose type (or a base) has it, and only those; components that
// come or are switched on later start before their first call.
TEST(Scene, EachCallReachesTheTypesThatHaveItAndLateComersStart) {
    Scene s;
    std::vector<std::string> log;
    s.createNode("probe").addComponent<Probe>().log = &log;
    s.createNode("special").addComponent<Special>().log = &log;
    s.createNode("late").addComponent<LateSpawner>().log = &log;
    auto& off = s.createNode("off").addComponent<Probe>();
    off.log = &log;
    // Disabled before the first frame, so its start is held back until it is enabled.
    off.setEnabled(false);
    auto frame = [&] {
        s.runFixedUpdate();
        s.runUpdate();
        s.runLateUpdate();
    };
    frame();
    // All the starts come before the first step, then each kind of call runs through the
    // components in scene order. late has only start and late lines, as its type has no other
    // calls.
    EXPECT_EQ(log, (std::vector<std::string>{"probe:start", "special:start", "late:start", "probe:step",
                                             "special:step", "probe:update", "special:update", "late:late"}));
    log.clear();
    off.setEnabled(true);
    frame();
    // off and the Probe spawned in the last frame both start at the head of this one. late logs
    // again but spawns nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"off:start", "spawned:start", "probe:step", "special:step",
                                             "off:step", "spawned:step", "probe:update", "special:update",
                                             "off:update", "spawned:update", "late:late"}));
}

TEST(Scene, DestroyInsideUpdateIsSafeAndLaterNodesStillRun) {
    Scene s;
    std::vector<std::string> log;
    s.createNode("a").addComponent<SelfDestroyer>();
    s.createNode("b").addComponent<Probe>().log = &log;
    s.runUpdate();
    // Node a was only marked during the update and is freed here, after the loop has gone past it
    // and reached b.
    s.flushDestroyed();
    EXPECT_EQ(s.find("a"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "b:update"), log.end());
}

TEST(Scene, WorldTransformFollowsParents) {
    Scene s;
    Node& parent = s.createNode("p");
    Node& child = s.createNode("c", &parent);
    parent.setLocalPosition({10, 0, 1});
    parent.setLocalRotationDeg(90);
    parent.setLocalScale({2, 2, 1});
    // World position by hand: (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and
    // moved by (10, 0) to (10, 2). Depth is 2 * 1 + 1 = 3.
    child.setLocalPosition({1, 0, 2});
    Vec3 w = child.worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(w.z, 3, 1e-5);
    // Works backwards through the parent's turn, scale and position to find the local position
    // that ends up at the world origin.
    child.setWorldPosition({0, 0, 0});
    EXPECT_NEAR(child.worldPosition().x, 0, 1e-4);
    EXPECT_NEAR(child.worldPosition().y, 0, 1e-4);
    EXPECT_NEAR(child.worldRotationDeg(), 90, 1e-4);
    // The quaternion's z component reads as a 3D engine gives it.
    EXPECT_NEAR(Quat::fromDegrees(30).z, 0.258819f, 1e-5);
}

TEST(Scene, ATurnSetInDegreesReadsBackAsTheQuaternionGivesItAndDrawsAsItReads) {
    // Bodies and clips set turns far past a full circle; the quaternion wraps them every 720 degrees.
    Scene s;
    Node& n = s.createNode("n");
    // Angles are brought into the range above -360 and up to 360 by whole steps of 720: 370 reads
    // as -350, -725 as -5, and 12345.6 as 12345.6 - 17 * 720 = 105.6.
    for (float deg : {0.0f, 30.0f, -90.0f, 180.0f, 359.5f, 360.0f, 370.0f, -725.0f, 12345.6f}) {
        n.setLocalRotationDeg(deg);
        // As turns: 360 and -360 are the same one, and which of the two a full turn reads as is rounding.
        auto apart = [](float a, float b) { return std::remainder(a - b, 360.0f); };
        float back = n.localRotation().degrees();
        EXPECT_NEAR(apart(n.localRotationDeg(), back), 0, 2e-3f) << deg;
        EXPECT_NEAR(apart(n.worldRotationDeg(), back), 0, 2e-3f) << deg;
        EXPECT_GT(n.localRotationDeg(), -360.0f);
        EXPECT_LE(n.localRotationDeg(), 360.0f);
        Affine2D m = n.localMatrix();
        // Taken from the angle as it was set, not as it reads back, so the matrix is compared with
        // the turn that was asked for.
        float r = deg * kDegToRad;
        EXPECT_NEAR(m.a, std::cos(r), 1e-4f) << deg;
        EXPECT_NEAR(m.b, std::sin(r), 1e-4f) << deg;
        EXPECT_NEAR(m.c, -std::sin(r), 1e-4f) << deg;
        EXPECT_NEAR(m.d, std::cos(r), 1e-4f) << deg;
    }
    // The same turn again changes nothing a drawn size depends on.
    uint64_t before = n.linearVersion();
    n.setLocalRotationDeg(12345.6f);
    EXPECT_EQ(n.linearVersion(), before);
}

TEST(Scene, WorldTransformFollowsEveryChangeAbove) {
    Scene s;
    Node& top = s.createNode("top");
    Node& mid = s.createNode("mid", &top);
    Node& leaf = s.createNode("leaf", &mid);
    Node& other = s.createNode("other");
    other.setLocalPosition({100, 0, 0});
    leaf.setLocalPosition({1, 0, 0});
    // Where the node's own origin lands in the world. Reading between the changes matters: it
    // gives a stored matrix the chance to go stale.
    auto at = [&](const Node& n) { return n.worldMatrix().apply({0, 0}); };
    EXPECT_NEAR(at(leaf).x, 1, 1e-5);
    // Each change anywhere above shows in the next read, however often it was read before.
    top.setLocalPosition({10, 0, 0});
    EXPECT_NEAR(at(leaf).x, 11, 1e-5);
    // The leaf's offset (1, 0) turns into (0, 1), and top still adds 10, which gives (10, 1).
    mid.setLocalRotationDeg(90);
    EXPECT_NEAR(at(leaf).x, 10, 1e-5);
    EXPECT_NEAR(at(leaf).y, 1, 1e-5);
    // The scale stretches the offset (0, 1) to (0, 3) but leaves top's own position at 10.
    top.setLocalScale({3, 3, 1});
    EXPECT_NEAR(at(leaf).y, 3, 1e-5);
    // With false, mid keeps its local values, so the leaf moves to other's 100 and loses top's
    // scale: (100, 1).
    mid.setParent(&other, false);
    EXPECT_NEAR(at(leaf).x, 100, 1e-5);
    EXPECT_NEAR(at(leaf).y, 1, 1e-5);
    // A copy is placed where its template says, not where the first read of it was.
    Node& copy = s.instantiate(mid, &top);
    // The copy hangs under top, so its leaf is at (10, 3) again, while the template's own leaf
    // stays at (100, 1).
    EXPECT_NEAR(at(*copy.child(0)).x, 10, 1e-5);
    EXPECT_NEAR(at(*copy.child(0)).y, 3, 1e-5);
}

TEST(Scene, TypedListsFollowTheSceneInItsOrder) {
    Scene s;
    Node& a = s.createNode("a");
    Node& b = s.createNode("b");
    Node& inner = s.createNode("inner", &a);
    auto& pa = a.addComponent<Probe>();
    // A Special counts as a Probe through its base, while the Listening added to the same node
    // must not show up in the list.
    auto& pb = b.addComponent<Special>();
    auto& pi = inner.addComponent<Probe>();
    b.addComponent<Listening>();
    TypedList<Probe> probes;
    using List = std::vector<Probe*>;
    // Tree order, parents before children: inner comes ahead of b although its Probe was added
    // last.
    EXPECT_EQ(probes.of(s), (List{&pa, &pi, &pb}));
    pa.setEnabled(false);
    EXPECT_EQ(probes.of(s), (List{&pi, &pb}));
    // Takes out inner's Probe as well, because a parent that is off switches off what is below it.
    a.setActive(false);
    EXPECT_EQ(probes.of(s), (List{&pb}));
    a.setActive(true);
    pa.setEnabled(true);
    // b now sits below inner, and walking the tree still gives a, inner, b.
    b.setParent(&inner);
    EXPECT_EQ(probes.of(s), (List{&pa, &pi, &pb}));
    b.removeComponent(pb);
    EXPECT_EQ(probes.of(s), (List{&pa, &pi}));
    // No flush is needed: the list drops a destroyed node's Probe at once, though the node itself
    // is freed later.
    s.destroy(inner);
    EXPECT_EQ(probes.of(s), (List{&pa}));
    // Another scene's list never passes for this one's, however many changes each had.
    Scene t;
    auto& pt = t.createNode("t").addComponent<Probe>();
    EXPECT_EQ(probes.of(t), (List{&pt}));
    EXPECT_EQ(probes.of(s), (List{&pa}));
}

TEST(Scene, ServicesAreKeptPerSceneAndType) {
    Scene a, b;
    int number = 0;
    float fraction = 0;
    EXPECT_EQ(a.service<int>(), nullptr) << "nothing set yet";
    // The type is the key, and the scene is given a bare pointer to a local, so the caller has to
    // keep the object alive while it is set.
    a.setService<int>(&number);
    b.setService<float>(&fraction);
    EXPECT_EQ(a.service<int>(), &number);
    EXPECT_EQ(a.service<float>(), nullptr);
    EXPECT_EQ(b.service<int>(), nullptr);
    EXPECT_EQ(b.service<float>(), &fraction);
    // Setting null takes the service away again.
    a.setService<int>(nullptr);
    EXPECT_EQ(a.service<int>(), nullptr);
}

TEST(Scene, ComponentCastAgreesWithDynamicCast) {
    Scene s;
    Node& n = s.createNode("n");
    // Held as Component pointers, so that the casts below have to work out the real type at run
    // time.
    Component* probe = &n.addComponent<Probe>();
    Component* special = &n.addComponent<Special>();
    Component* listening = &n.addComponent<Listening>();
    // Asked twice each: the second answer comes from what the first learnt about the type.
    for (int round = 0; round < 2; ++round)
        for (Component* c : {probe, special, listening}) {
            EXPECT_EQ(componentCast<Probe>(c), dynamic_cast<Probe*>(c)) << c->typeName();
            EXPECT_EQ(componentCast<Special>(c), dynamic_cast<Special*>(c)) << c->typeName();
            EXPECT_EQ(componentCast<Listener>(c), dynamic_cast<Listener*>(c)) << c->typeName();
        }
    EXPECT_EQ(n.getComponent<Listener>(), dynamic_cast<Listener*>(listening));
    // Asking for the base type finds the plain Probe and the Special, but not the Listening.
    EXPECT_EQ(n.getComponents<Probe>().size(), 2u);
    EXPECT_EQ(componentCast<Probe>(nullptr), nullptr);
}

TEST(Scene, SiblingIndexReordersChildren) {
    Scene s;
    Node& list = s.createNode("list");
    Node& a = s.createNode("1", &list);
    Node& b = s.createNode("2", &list);
    Node& c = s.createNode("3", &list);
    // The order becomes 3, 1, 2, which moves b to index 2 without a call on b itself.
    c.setSiblingIndex(0);
    EXPECT_EQ(list.child(0), &c);
    EXPECT_EQ(list.child(1), &a);
    EXPECT_EQ(b.siblingIndex(), 2);
    // An index past the end means the last place: 99 puts a at 2 and leaves 3, 2, 1.
    a.setSiblingIndex(99);
    EXPECT_EQ(list.child(2), &a);
}

TEST(Bindings, CallsReachTheComponentAndErrorsAreSwallowed) {
    Scene s;
    Bindings b;
    Node& n = s.createNode("shezhi");
    auto& p = n.addComponent<Probe>();
    b.addMethod<Probe>("set", [](Probe& c, const nlohmann::json& a) { c.value = a.get<int>(); });
    // invoke catches what a method throws and returns false, so a failing call does not reach the
    // caller as an exception.
    b.addMethod<Probe>("boom", [](Probe&, const nlohmann::json&) { throw std::runtime_error("x"); });
    // A call is a target node, a name made of the type and the method, and one JSON argument,
    // which the method converts itself.
    EXPECT_TRUE(b.invoke({&n, "Probe.set", 5}));
    EXPECT_EQ(p.value, 5);
    EXPECT_FALSE(b.invoke({&n, "Probe.boom", {}}));
    EXPECT_FALSE(b.invoke({&n, "Probe.missing", {}}));
    // The name is registered, but there is no node to find the component on, so the call fails
    // without throwing.
    EXPECT_FALSE(b.invoke({NodeRef{}, "Probe.set", 1}));
}

TEST(Bindings, AnUnregisteredNameIsWarnedAboutOnceAndStillFails) {
    // Room for 16 lines: the six failing calls below would all fit, so a repeated warning could
    // not drop out of the buffer unseen.
    auto log = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    // The default logger belongs to the whole process, so it is kept here and put back after the
    // calls; otherwise later tests would log into this buffer.
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("bindings", log));
    Scene s;
    Bindings b;
    Node& n = s.createNode("shezhi");
    std::string why;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(b.invoke({&n, "Probe.missing", {}}, &why));
        // The reason is filled in on each call, including those whose warning is held back.
        EXPECT_EQ(why, "unbound operation Probe.missing");
        EXPECT_FALSE(b.invoke({&n, "Probe.other", {}}));
    }
    spdlog::set_default_logger(previous);
    auto lines = log->last_formatted();
    // Once for each name, not once overall: the warning about the first must not silence the
    // second.
    for (const char* name : {"Probe.missing", "Probe.other"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(name) != std::string::npos; }),
                  1)
            << name;
}

} // namespace
