// The guide overlay: which touches its elliptical hole lets through, the hole's animations in and
// out, and drawn frames of a hole closing in on a button and widening away again.
#include "UiScene.h"

#include "engine/render/Material.h"
#include "services/imageMask.h"
#include "services/maskAnima.h"
#include "services/upstarMask.h"

using namespace ui_scene;
using engine::Vec2;
using tovrel::imageMask;

namespace {

// What the main controller's flag looks like to the mask.
class FakeMain : public engine::ComponentOf<FakeMain> {
public:
    static constexpr const char* kTypeName = "FakeMain";
    // Starts false, so the leaving test can tell that it was the mask that raised it once the hole
    // had widened fully.
    bool 动画完毕 = false;
};

TEST(MaskTouch, OnlyTheHoleLetsTouchesThrough) {
    engine::Scene scene;
    auto& mask = scene.createNode("mask").addComponent<imageMask>();
    // A 200 × 100 image with its pivot in the middle; hole centred, half-axes 0.25 × 0.5, s < 1.
    engine::ui::UiLayout layout{{}, {-100, -50, 200, 100}};
    // The pivot in the middle makes a local point map to u = (x + 100) / 200 and v = (50 − y) /
    // 100. At x = 49, u − 0.5 is 0.245, so s = (0.245 / 0.25)² = 0.96 and the point lies in the
    // hole; at x = 50, s is exactly 1 and it does not.
    mask.changePlace({0.5f, 0.5f}, {0.25f, 0.5f}, 1.0f);
    struct Case {
        float threshold;
        Vec2 local;
        bool takes, canClick;
    } cases[] = {
        {0.5f, {0, 0}, false, true},   // the centre of the hole
        {0.5f, {49, 0}, false, true},  // just inside along x (u 0.745)
        {0.5f, {50, 0}, true, false},  // on the boundary: s = radius is outside
        {0.5f, {0, 50}, true, false},  // top edge, v = 0: on the boundary
        {0.5f, {0, -30}, false, true}, // y down: v 0.8
        {0.5f, {90, 40}, true, false}, // a corner
        {0.0f, {0, 0}, true, false},   // no threshold: the overlay takes everything
        {1.5f, {90, 40}, false, true}, // above 1: it takes nothing
    };
    for (const Case& c : cases) {
        mask.alphaHitThreshold = c.threshold;
        EXPECT_EQ(mask.hitTest(layout, c.local), c.takes)
            << c.local.x << "," << c.local.y << " t " << c.threshold;
        // hitTest refreshes this flag as a side effect, so it has to be read after the call. In
        // these cases it is the opposite of the returned value.
        EXPECT_EQ(mask.LocationCanClick, c.canClick);
    }
}

TEST(MaskTouch, ChangePlaceMovesTheDrawnHoleToo) {
    engine::Scene scene;
    auto& mask = scene.createNode("mask").addComponent<imageMask>();
    // The material is optional. Without one the call must still store the place, because hit
    // testing works from the fields.
    mask.changePlace({0.2f, 0.3f}, {0.1f, 0.2f}, 0.5f); // no material yet: fields only
    EXPECT_EQ(mask._Center.x, 0.2f);
    mask.material = std::make_shared<engine::render::Material>();
    mask.changePlace({0.4f, 0.6f}, {0.3f, 0.1f}, 0.7f);
    // Comparing the whole map also proves that no other float is written. The values of the first
    // call never reach the material, since it was attached later.
    EXPECT_EQ(mask.material->floats, (std::map<std::string, float>{{"_CenterX", 0.4f},
                                                                   {"_CenterY", 0.6f},
                                                                   {"_Width", 0.3f},
                                                                   {"_Height", 0.1f},
                                                                   {"_LengthRate", 0.7f}}));
}

// Gives the masks a bare material to write to, so a test reads the size of the hole from
// _LengthRate without drawing anything.
struct MaskRun : ::testing::Test {
    engine::Scene scene;
    std::shared_ptr<engine::render::Material> mat = std::make_shared<engine::render::Material>();
    float rate() const { return mat->getFloat("_LengthRate"); }
    // One step is one fixed update, and the animations move by a fixed amount in each, so the
    // tests can count steps instead of measuring time.
    void step() {
        scene.time().time += 1.0 / 60;
        scene.runFixedUpdate();
    }
    // Steps until the animation is over, at most 1000.
    template <class M> int run(M& m) {
        int n = 0;
        // Both flags must drop, because entering and leaving can be raised together. The cap turns
        // an animation that never ends into a wrong count rather than a hang.
        while ((m.进入动画 || m.退出动画) && n < 1000)
            step(), ++n;
        return n;
    }
};

TEST_F(MaskRun, EachMaskClosesInAndWidensAtItsOwnPace) {
    struct Case {
        int 大小; // 0: the evolution panel's mask
        float open;
        int inSteps, outSteps;
    } cases[] = {
        {1, 0.02f, 13, 9}, // (7 − 0.02) / 0.55 → 13; (7 − 0.02) / 0.8 → 9
        {2, 0.04f, 13, 9}, {3, 0.06f, 13, 9}, {7, 0.5f, 12, 9}, // another size keeps the scene's value
        {0, 7.0f, 41, 39},
    };
    // The last step is cut short at the target: entering at size 1, twelve steps reach 7 − 6.6 =
    // 0.4 and the thirteenth stops at 0.02 instead of going below zero.
    for (const Case& c : cases) {
        engine::Node& n = scene.createNode("mask");
        tovrel::MaskAnimation* m;
        if (c.大小) {
            auto& a = n.addComponent<tovrel::maskAnima>();
            a.大小 = c.大小;
            // Stands for the value set in the scene. Sizes 1 to 3 replace it when the component
            // starts, while size 7 has no value of its own and keeps 0.5.
            a.初始值 = 0.5f;
            m = &a;
        } else {
            m = &n.addComponent<tovrel::upstarMask>();
        }
        m->mat = mat;
        // The opening is chosen at the component's start, so this step must come before 初始值 is
        // checked or an animation begins.
        step(); // started
        EXPECT_FLOAT_EQ(m->初始值, c.open) << c.大小;
        m->开始进入动画();
        // Entering puts the hole at its widest at once, before any step has run, so a rate left
        // over from the last case cannot show.
        EXPECT_FLOAT_EQ(rate(), m->最大值);
        EXPECT_EQ(run(*m), c.inSteps) << c.大小;
        EXPECT_FLOAT_EQ(rate(), c.open);
        m->开始退出动画();
        EXPECT_EQ(run(*m), c.outSteps) << c.大小;
        EXPECT_FLOAT_EQ(rate(), m->最大值);
        // The masks share one material. A mask left alive would be stepped along with the next
        // case's.
        scene.destroy(n);
        scene.flushDestroyed();
    }
}

TEST_F(MaskRun, LeavingMidEntryJumpsOpenThenWidens) {
    engine::Node& n = scene.createNode("mask");
    engine::Node& arrow = scene.createNode("GameObject", &n);
    auto& gm = scene.createNode("bg_map").addComponent<FakeMain>();
    auto& m = n.addComponent<tovrel::maskAnima>();
    m.mat = mat;
    step();
    // This overload also hands over the component whose flag is to be raised when the later exit
    // ends.
    m.开始进入动画(gm);
    step();
    step();
    // Two steps of 0.55 leave the hole at 5.9, well short of its target, so the jump that follows
    // is visible.
    EXPECT_FLOAT_EQ(rate(), 7 - 2 * 0.55f);
    m.开始退出动画();
    EXPECT_FLOAT_EQ(rate(), 0.02f) << "straight to the entered hole";
    EXPECT_FALSE(arrow.activeSelf()) << "the pointer child hides";
    step();
    // The first step after the call both clears the entering flag and widens the hole, from 0.02
    // to 0.82; no step is lost between the two animations.
    EXPECT_FLOAT_EQ(rate(), 0.02f + 0.8f) << "entering gives way, leaving grows it";
    EXPECT_FALSE(m.进入动画);
    run(m);
    EXPECT_TRUE(gm.动画完毕);
    EXPECT_FALSE(n.activeSelf()) << "done, the mask hides itself";
}

// Both start calls raise their flags even with no material, but a step then leaves them as they
// are. Whoever waits for the flags to drop would wait until a material is set.
TEST_F(MaskRun, WithoutAMaterialNothingMoves) {
    auto& m = scene.createNode("mask").addComponent<tovrel::upstarMask>();
    m.开始进入动画();
    m.开始退出动画();
    step();
    EXPECT_TRUE(m.进入动画 && m.退出动画);
}

// A guide screen: two buttons under a dark overlay whose hole closes in on one of them.
struct Guide {
    // Half the 1080 × 1920 canvas in each direction, so one drawn pixel covers two canvas units.
    static constexpr int w = 540, h = 960;
    Harness hs{w, h};
    int clicks = 0, otherClicks = 0;
    Guide() {
        hs.installGame();
        // The handlers capture this, so a Guide must stay where it was built for as long as its
        // harness can run them.
        hs.bindings.add("Test.go", [this](engine::Node&, const J&) { ++clicks; });
        hs.bindings.add("Test.other", [this](engine::Node&, const J&) { ++otherClicks; });
        auto button = [](const char* name, Vec2 at, const char* op) {
            return box(name, at, {220, 100},
                       J::array({comp("Image", {{"color", "#ffb347"}}),
                                 comp("Button", {{"onClick", J::array({{{"op", op}}})}})}));
        };
        // The centre is that of the "go" button: 200 below the middle of a 1920 high canvas gives
        // v = (960 + 200) / 1920 = 0.6042.
        J mat{{"name", "guide"},
              {"shader", "ellipseHole"},
              {"floats", {{"_CenterX", 0.5}, {"_CenterY", 0.6042}, {"_Width", 0.6}, {"_Height", 0.25}}}};
        // The image's material and the animation's mat meet by the name "guide", so the animation
        // changes the hole that is drawn. The radius 0.06 equals the opening of size 3, which
        // makes the touch hole match the drawn one once it has closed in.
        J overlay = box("mask", {0, 0}, {1080, 1920},
                        J::array({comp("imageMask", {{"color", "#000000b3"},
                                                     {"material", mat},
                                                     {"_Center", {0.5, 0.6042}},
                                                     {"_Size", {0.6, 0.25}},
                                                     {"radius", 0.06}}),
                                  comp("maskAnima", {{"mat", "guide"}, {"大小", 3}})}));
        J back = box("back", {0, 0}, {1080, 1920}, J::array({comp("Image", {{"color", "#cfe8a9"}})}));
        // The overlay comes last among the siblings, so it covers both buttons and is asked about
        // a touch before them.
        hs.load(
            {{"nodes", J::array({canvas(J::array({back, button("go", {0, -200}, "Test.go"),
                                                  button("other", {0, 400}, "Test.other"), overlay}))})}});
        hs.frame();
    }
    tovrel::maskAnima& anima() { return hs.get<tovrel::maskAnima>("ui/mask"); }
    void tap(Vec2 canvasPoint) {
        Vec2 p = pixelOf(canvasPoint, w, h);
        // Press and release fall in separate frames, so the buttons see a press before its
        // release.
        hs.down(p);
        hs.frame();
        hs.up(p);
        hs.frame();
    }
    // Channels of the drawn pixel at a canvas point.
    uint32_t at(Vec2 canvasPoint) const {
        Vec2 p = pixelOf(canvasPoint, w, h);
        return hs.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST(MaskDrawn, AHoleClosesInOnAButtonAndOnlyItTakesTouches) {
    Guide g;
    // The overlay's alpha b3 is 179 / 255, about 0.70, and black at that strength leaves 0.30 of
    // each channel: ff becomes 4c, b3 becomes 35 and 47 becomes 15.
    const uint32_t button = 0xffb347, dimmedButton = 0x4c3515, field = 0xcfe8a9;
    // This point lies 130 above the hole's centre and 80 above the button's top edge. There s =
    // (130 / 1920 / 0.25)² = 0.073, just outside the closed hole of 0.06 but inside any noticeably
    // wider one.
    const Vec2 nearButton{0, -70};
    g.anima().开始进入动画();
    // Size 3 needs 13 steps. After 11, at one a frame, the rate is still 7 − 6.05 = 0.95; the 3
    // frames further on carry it past the end.
    g.hs.frames(11);
    EXPECT_TRUE(g.anima().进入动画);
    EXPECT_TRUE(testing_engine::near(g.at(nearButton), field)) << "on its way the hole is wider";
    EXPECT_TRUE(g.hs.save("/tmp/tovrel-mask-entering.png"));
    g.hs.frames(3);
    EXPECT_FALSE(g.anima().进入动画);
    EXPECT_FALSE(testing_engine::near(g.at(nearButton), field));
    EXPECT_TRUE(testing_engine::near(g.at({0, -200}), button)) << "the hole frames the button";
    EXPECT_TRUE(testing_engine::near(g.at({0, 400}), dimmedButton, 12)) << "the other is dimmed";
    EXPECT_FALSE(testing_engine::near(g.at({-400, 800}), field)) << "and so is the field";
    EXPECT_TRUE(g.hs.save("/tmp/tovrel-mask-open.png"));

    g.tap({0, 400});
    // Off centre on purpose, yet inside both the button and the hole: s is about 0.009 against
    // 0.06.
    g.tap({60, -190});
    EXPECT_EQ(g.otherClicks, 0) << "the overlay takes touches outside the hole";
    EXPECT_EQ(g.clicks, 1) << "the hole lets the button take its touch";

    g.anima().开始退出动画();
    // A single step already widens the hole from 0.06 to 0.86, which uncovers the point above the
    // button again.
    g.hs.frames(1);
    EXPECT_TRUE(g.anima().退出动画);
    EXPECT_TRUE(testing_engine::near(g.at(nearButton), field)) << "widening again";
    EXPECT_TRUE(g.hs.save("/tmp/tovrel-mask-leaving.png"));
    // Leaving takes 9 steps in all, so these frames finish it and the mask's node switches off.
    g.hs.frames(10);
    EXPECT_FALSE(g.hs.node("ui/mask").activeSelf());
    g.tap({0, 400});
    EXPECT_EQ(g.otherClicks, 1) << "with the mask gone the screen is free";
}

} // namespace
