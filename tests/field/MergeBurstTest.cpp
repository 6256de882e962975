// The small effects on a bare scene stepped by hand: the merge burst's pieces and its windmill
// chance, a piece's slowdown and reversal, the windmill's growth and its ball's, and the level-up
// effect.
#include "field/fengche.h"
#include "field/hebing.h"
#include "field/hebingMove.h"
#include "field/uplvEf.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A bare scene with no game around it, so nothing moves until a test calls step or seconds. The
// helpers build inactive templates and a burst that copies them; a test then steps the scene and
// looks the copies up by their "(Clone)" names, apart from the templates they came from.
class Effects : public ::testing::Test {
protected:
    engine::Scene scene;
    // Must stay below scene: members are initialised in declaration order, and board is created in
    // it.
    engine::Node& board = scene.createNode("board");

    // One physics step of 1/60 s, then the frame's deferred destroys.
    void step(int n = 1) {
        // The clock moves first, so the fixed update already reads the new time. The flush comes
        // last, so a node destroyed during the step is gone when step returns.
        for (int i = 0; i < n; ++i) {
            scene.time().time += engine::Time::kFixedStep;
            scene.runFixedUpdate();
            scene.flushDestroyed();
        }
    }
    // Rounds rather than truncates, since a product such as 3.6 × 60 may land a hair below 216 and
    // would lose a step.
    void seconds(double s) { step(static_cast<int>(std::lround(s * 60))); }
    std::vector<engine::Node*> named(const std::string& name) {
        std::vector<engine::Node*> out;
        // Names must match whole, so "kuai" does not find "kuai(Clone)". Nodes marked destroyed
        // but not yet flushed are left out.
        scene.forEachNode([&](engine::Node& n) {
            if (n.name() == name && !n.destroyed()) out.push_back(&n);
        });
        return out;
    }

    // Inactive templates of a piece and a windmill, and a ball.
    engine::Node& piece() {
        // The template is switched off once built, so that only its copies take part in the steps.
        engine::Node& n = scene.createNode("kuai");
        n.addComponent<engine::render::SpriteRenderer>();
        n.addComponent<tovrel::hebingMove>();
        n.setActive(false);
        return n;
    }
    engine::Node& windmill() {
        engine::Node& n = scene.createNode("fengche");
        n.addComponent<tovrel::fengche>();
        // The blades are bian1 to bian4, the names by which the physics test finds them again.
        for (int i = 1; i <= 4; ++i)
            scene.createNode("bian" + std::to_string(i), &n).addComponent<engine::physics::RigidBody2D>();
        n.setActive(false);
        return n;
    }
    // Puts a burst under board, where its pieces are expected as well. The fields are filled in
    // before the next step, and a test may still change angle or beishu until then. A null ball
    // means that no windmill can come.
    tovrel::hebing& burst(engine::Node& kuai, engine::Node& mill, engine::Node* ball, engine::Vec3 at = {}) {
        engine::Node& n = scene.createNode("hebing", &board);
        n.setLocalPosition(at);
        auto& h = n.addComponent<tovrel::hebing>();
        h.kuai = &kuai;
        h.fengche = &mill;
        h.fuduixiang = ball;
        return h;
    }
};

TEST_F(Effects, TwelvePiecesFlyThirtyDegreesApartFromTheFirstAngle) {
    engine::Node& kuai = piece();
    engine::Node& mill = windmill();
    auto& h = burst(kuai, mill, nullptr, {1, 2, 0});
    // Angles run clockwise from straight up, hence sine for x and cosine for y. Piece 0 at 15°
    // gets about (0.78, 2.90), and piece 3 at 105° about (2.90, -0.78).
    h.angle = 15;
    h.beishu = 3;
    step();
    auto pieces = named("kuai(Clone)");
    ASSERT_EQ(pieces.size(), 12u) << "without a ball there is never a windmill";
    EXPECT_TRUE(named("hebing").empty()) << "the burst removes itself";
    for (size_t i = 0; i < pieces.size(); ++i) {
        float a = (15.0f + 30.0f * static_cast<float>(i)) * engine::kDegToRad;
        auto* fly = pieces[i]->getComponent<tovrel::hebingMove>();
        EXPECT_NEAR(fly->poi.x, std::sin(a) * 3, 1e-5f) << i;
        EXPECT_NEAR(fly->poi.y, std::cos(a) * 3, 1e-5f) << i;
        EXPECT_EQ(pieces[i]->parent(), &board);
        EXPECT_TRUE(pieces[i]->activeSelf());
    }
}

TEST_F(Effects, PiecesDarkenByUpToAFifthOrByOneOfThreeTints) {
    engine::Node& kuai = piece();
    engine::Node& mill = windmill();
    const std::array<std::array<float, 3>, 3> tints{
        {{0.1f, 0.4f, 0.4f}, {0.4f, 0.1f, 0.4f}, {0.4f, 0.4f, 0.1f}}};
    std::array<int, 3> seen{};
    int plain = 0;
    for (int b = 0; b < 200; ++b) {
        burst(kuai, mill, nullptr);
        step();
        for (engine::Node* p : named("kuai(Clone)")) {
            engine::Color c = p->getComponent<engine::render::SpriteRenderer>()->color;
            // How far each channel has dropped from white, the template's untouched colour.
            std::array<float, 3> d{1 - c.r, 1 - c.g, 1 - c.b};
            EXPECT_EQ(c.a, 1.0f) << "opacity stays";
            // Each tint takes 0.4 from two channels, above the 0.2 allowed here, so no piece
            // counts as both small and tinted.
            bool small = d[0] <= 0.2f && d[1] <= 0.2f && d[2] <= 0.2f && d[0] >= 0 && d[1] >= 0 && d[2] >= 0;
            bool tinted = false;
            for (size_t t = 0; t < tints.size(); ++t)
                if (std::abs(d[0] - tints[t][0]) < 1e-5f && std::abs(d[1] - tints[t][1]) < 1e-5f &&
                    std::abs(d[2] - tints[t][2]) < 1e-5f) {
                    tinted = true;
                    ++seen[t];
                }
            EXPECT_TRUE(small || tinted) << d[0] << " " << d[1] << " " << d[2];
            plain += small;
            // Every piece goes before the next burst, so that named returns just that burst's
            // pieces and none is counted twice.
            scene.destroy(*p);
        }
        scene.flushDestroyed();
    }
    // 2400 pieces: a tint for 1 in 10 × 3 in 4 of them, about 60 each.
    for (int n : seen)
        EXPECT_GT(n, 30);
    // Tints take about 180 of the 2400 pieces, which leaves some 2220 plain; the bound allows for
    // chance.
    EXPECT_GT(plain, 2000);
}

TEST_F(Effects, AWindmillTakesFourBurstsInThirtyWhenThereIsABall) {
    engine::Node& kuai = piece();
    engine::Node& mill = windmill();
    engine::Node& ball = scene.createNode("ball", &board);
    ball.setLocalPosition({2, 0, 0});
    int mills = 0;
    const int bursts = 1500;
    for (int b = 0; b < bursts; ++b) {
        burst(kuai, mill, &ball, {2, 0, 0});
        step();
        auto pieces = named("kuai(Clone)");
        auto made = named("fengche(Clone)");
        // True only when exactly one list is empty, so a burst that makes nothing at all fails
        // here too.
        ASSERT_TRUE(made.empty() != pieces.empty()) << "a windmill or pieces, never both";
        if (!made.empty()) {
            ++mills;
            EXPECT_EQ(made[0]->parent(), &ball);
            EXPECT_NEAR(made[0]->worldPosition().x, 2, 1e-5f);
        }
        for (engine::Node* n : pieces)
            scene.destroy(*n);
        for (engine::Node* n : made)
            scene.destroy(*n);
        scene.flushDestroyed();
    }
    // 4 in 30 of 1500 is 200.
    EXPECT_GT(mills, 150);
    // The standard deviation is about 13, so the bounds of 150 and 250 lie nearly four of them
    // from the expected 200.
    EXPECT_LT(mills, 250);
}

TEST_F(Effects, APieceSlowsAfterItsDelayAndDriftsBackUntilItIsGone) {
    engine::Node& n = scene.createNode("kuai", &board);
    // Turns false once the node is gone, whereas the plain reference n would dangle.
    engine::NodeRef alive(&n);
    auto& fly = n.addComponent<tovrel::hebingMove>();
    fly.poi = {100, 0, 0};
    step();
    EXPECT_NEAR(n.localPosition().x, 0.04f, 1e-6f);
    EXPECT_GE(fly.xianz, 0.4f);
    EXPECT_LE(fly.xianz, 0.6f);
    float far = 0, last = n.localPosition().x;
    bool slowed = false, reversed = false;
    // The 3.5 s cap ends the loop even if the piece never removes itself; the last check then
    // fails instead of the test hanging.
    while (alive && scene.time().time < 3.5) {
        step();
        // The step may have removed the piece, and neither n nor fly may be read after that.
        if (!alive) break;
        float x = n.localPosition().x, moved = x - last;
        double age = scene.time().time - fly.time;
        if (age < fly.xianz) {
            EXPECT_NEAR(moved, 0.04f, 1e-5f) << age;
        }
        // At full speed a step moves 0.04. The limit of 0.039 keeps rounding noise from passing
        // for a slowdown.
        slowed |= moved > 0 && moved < 0.039f;
        reversed |= moved < 0;
        far = std::max(far, x);
        last = x;
    }
    EXPECT_TRUE(slowed);
    EXPECT_TRUE(reversed) << "a negative speed carries it back";
    EXPECT_LT(last, far);
    EXPECT_NEAR(scene.time().time, 3.0, 0.05) << "gone three seconds after it began";
}

TEST_F(Effects, TheWindmillSwellsItsBallOnceAndLetsItDownAfterFourSeconds) {
    // (the ball's scale, while the windmill shrinks back, at the end)
    const std::array<std::array<float, 3>, 2> cases{{{0.3f, 0.7f, 0.3f}, {1.0f, 1.0f, 0.2f}}};
    for (auto [start, swollen, after] : cases) {
        engine::Node& ball = scene.createNode("ball");
        ball.setLocalScale({start, start, 1});
        engine::Node& n = scene.createNode("fengche", &ball);
        auto& mill = n.addComponent<tovrel::fengche>();
        step();
        EXPECT_NEAR(n.localScale().x, 0.15f, 1e-5f) << "it grows from nothing";
        EXPECT_NEAR(n.localRotationDeg(), 8, 1e-3f);
        float biggest = 0;
        // Runs until the windmill sets tikey, or for a second at most should it never do so.
        while (!mill.tikey && scene.time().time - mill.startTime < 1) {
            step();
            biggest = std::max(biggest, n.localScale().x);
        }
        EXPECT_GT(biggest, 2.0f);
        // Fourteen steps of 0.15 make 2.1, the first size above 2. The second case expects the
        // same value although the scene's clock has run on, so oldtime counts from the windmill's
        // start.
        EXPECT_NEAR(mill.oldtime, 14.0 / 60, 0.02);
        seconds(0.5);
        EXPECT_NEAR(ball.localScale().x, swollen, 1e-4f) << start;
        EXPECT_NEAR(n.localScale().x, 1.5f, 0.11f) << "shrunk back by a tenth a step to 1.5";
        // With the growth and the half second before it, this comes to about 4.3 s: past the four
        // at which the ball is let down, short of the five at which the windmill goes.
        seconds(3.6);
        EXPECT_NEAR(ball.localScale().x, after, 1e-4f) << start;
        EXPECT_EQ(n.localScale().x, 0.0f);
        EXPECT_FALSE(named("fengche").empty());
        seconds(1);
        EXPECT_TRUE(named("fengche").empty()) << "gone after five seconds";
        // The next case looks for "fengche" by name and must begin without this one's nodes.
        scene.destroy(ball);
        scene.flushDestroyed();
    }
}

TEST_F(Effects, TheBladesPhysicsSwitchesOnAndOff) {
    engine::Node& n = windmill();
    n.setActive(true);
    auto& mill = *n.getComponent<tovrel::fengche>();
    // Off comes before on, so the second pass has to undo what the first one did.
    for (bool key : {false, true}) {
        mill.setBian(key);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(n.findChild("bian" + std::to_string(i))
                          ->getComponent<engine::physics::RigidBody2D>()
                          ->simulated(),
                      key);
    }
}

TEST_F(Effects, TheLevelUpEffectPlaysFromTheStartAndEndsItself) {
    engine::Node& n = scene.createNode("uplvEf");
    auto& anim = n.addComponent<engine::anim::Animator>();
    // The state has to exist before 开始 is called, since the test expects it to be playing straight
    // after, with no step between.
    anim.states.push_back({"升级UP", ""});
    auto& ef = n.addComponent<tovrel::uplvEf>();
    ef.开始();
    EXPECT_EQ(anim.currentStateName(), "升级UP");
    ef.结束();
    scene.flushDestroyed();
    EXPECT_TRUE(named("uplvEf").empty());
}

} // namespace
