// The shipped physics showcase, loaded and run as the app runs it: bouncing balls that stay in
// their box and hear their contacts, a sweeping ray with every hit in order, and a cat walking
// round a pond.
#include "engine/audio/Module.h"
#include "engine/io/SceneLoader.h"
#include "engine/nav/Module.h"
#include "engine/nav/NavPatrol.h"
#include "engine/physics/ContactProbe.h"
#include "engine/physics/Module.h"
#include "engine/physics/RayProbe.h"
#include "engine/render/Module.h"

#include "PhysicsFixture.h"

namespace {

using namespace engine;

// The engine modules the showcase uses, driven by the runtime.
struct App : physics_test::ModuleHost {
    // One setup is passed through the installs, so the modules register into the same runtime.
    App() {
        EngineSetup setup = this->setup();
        render::install(setup);
        physics::install(setup);
        nav::install(setup);
        audio::install(setup);
    }
    ~App() {
        // This body runs before the base's runtime is torn down, so components go while the
        // modules' systems still exist. destroy() only marks nodes, and the flush below removes
        // them.
        scene.forEachNode([&](Node& n) { scene.destroy(n); });
        scene.flushDestroyed();
    }
    void frame() { runtime.frame(); }
};

TEST(PhysicsShowcase, BallsBounceInTheBoxTheRaySeesThemAndTheCatWalksRoundThePond) {
    App app;
    SceneLoader loader(app.scene, app.registry, app.resources);
    std::string error;
    ASSERT_TRUE(loader.loadScene("scenes/physics_showcase", &error)) << error;

    Node* cat = app.scene.find("Cat");
    ASSERT_NE(cat, nullptr);
    auto* ray = app.scene.find("Ray")->getComponent<physics::RayProbe>();
    bool rayOrdered = true, rayHit = false, inPond = false;
    for (int f = 0; f < 1200; ++f) {
        app.frame();
        // Starting at 1 keeps an empty list from underflowing. A list of fewer than two hits
        // proves nothing about order, so rayHit separately records that the ray met something.
        for (size_t i = 1; i < ray->hits.size(); ++i)
            rayOrdered &= ray->hits[i - 1].distance <= ray->hits[i].distance;
        rayHit |= !ray->hits.empty();
        Vec2 c = cat->worldPosition().xy();
        // The pond is tested as a square around (0, -2.45): x from -0.9 to 0.9 and y from -3.35 to
        // -1.55.
        inPond |= std::abs(c.x) < 0.9f && std::abs(c.y + 2.45f) < 0.9f;
        for (int i = 1; i <= 8; ++i) {
            Vec2 b = app.scene.find("Ball " + std::to_string(i))->worldPosition().xy();
            ASSERT_TRUE(std::abs(b.x) < 2.4f && b.y > 0.6f && b.y < 4.2f)
                << "Ball " << i << " left the box at frame " << f;
        }
    }
    EXPECT_TRUE(rayHit);
    EXPECT_TRUE(rayOrdered);
    EXPECT_FALSE(inPond);
    EXPECT_GE(cat->getComponent<nav::NavPatrol>()->arrivals, 2) << "across and back";

    nlohmann::ordered_json dump;
    for (auto& hook : app.setup().dumpHooks)
        hook(dump);
    int ballHits = 0, wallHits = 0;
    // rfind with position 0 is a prefix test: "Ball 1" to "Ball 8" add to ballHits, and the other
    // probes, "Zone" included, add to wallHits.
    for (auto& [name, counts] : dump["contactProbes"].items()) {
        (name.rfind("Ball", 0) == 0 ? ballHits : wallHits) += counts["enters"].get<int>();
        // Contacts still touching when the loop stops have an enter without an exit: 12 enters and
        // 11 exits leave 1 open. A negative value would mean an exit with no enter.
        int open = counts["enters"].get<int>() - counts["exits"].get<int>();
        EXPECT_TRUE(open >= 0 && open <= 2) << name << ": every bounce ends, bar the last few";
    }
    EXPECT_GT(ballHits, 20);
    EXPECT_GT(wallHits, 10);
    EXPECT_GT(dump["contactProbes"]["Zone"]["triggerEnters"].get<int>(), 0);
}

} // namespace
