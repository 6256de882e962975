// A yarn-ball match with 150 balls on the real scene. "step": our physics step (sync, Box2D, write
// back, the balls' contact rules with their merges) against bare Box2D stepping the same circles and
// walls; "frame":
// the match's whole headless frame against the same bare step. "ratio" is ours / bare.
#include "common/GameStage.h"
#include "common/SideBySide.h"

#include "core/SceneLinks.h"
#include "yarnball/liziSystem.h"
#include "yarnball/shooterSystem.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBalls = 150;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius[2] = {0.2f, 0.26f};

struct Ball {
    int tier;
    engine::Vec2 at, velocity;
};

// A checkerboard of the two smallest tiers, so neighbours start apart; slow random drift.
std::vector<Ball> layout(engine::Random& rnd) {
    std::vector<Ball> out;
    for (int i = 0; i < kBalls; ++i) {
        int col = i % 10, row = i / 10;
        out.push_back({(col + row) % 2 + 1,
                       {-2.2f + col * 0.49f, -3.05f + row * 0.48f},
                       {rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f)}});
    }
    return out;
}

// The same walls and balls, with the settings the match's templates give our components.
std::unique_ptr<b2World> bareWorld(const std::vector<Ball>& balls) {
    auto w = std::make_unique<b2World>(b2Vec2(0, 0));
    const float walls[4][4] = {{-2.95f, 0.33f, 0.5f, 4.7f},
                               {2.95f, 0.33f, 0.5f, 4.7f},
                               {0, -3.8f, 3.5f, 0.5f},
                               {0, 4.45f, 3.5f, 0.5f}};
    for (auto& wall : walls) {
        b2BodyDef def;
        def.position.Set(wall[0], wall[1]);
        b2PolygonShape box;
        box.SetAsBox(wall[2], wall[3]);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.1f;
        fd.restitution = 0.6f;
        w->CreateBody(&def)->CreateFixture(&fd);
    }
    for (const Ball& b : balls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(b.at.x, b.at.y);
        def.linearVelocity.Set(b.velocity.x, b.velocity.y);
        def.linearDamping = 0.9f;
        def.angularDamping = 0.8f;
        b2Body* body = w->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius[b.tier - 1];
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.2f;
        fd.restitution = 0.55f;
        body->CreateFixture(&fd);
        b2MassData md;
        body->GetMassData(&md);
        md.I *= (1.0f / 6.0f) / md.mass;
        md.mass = 1.0f / 6.0f;
        body->SetMassData(&md);
    }
    return w;
}

struct MatchStage {
    bench::GameStage stage{"yarnball", {}};
    tovrel::shooterSystem* mao = nullptr;
    engine::Random rnd{5};

    explicit MatchStage(bool effects) {
        stage.runtime.frame();
        engine::Node* tanqiu = tovrel::findNode(stage.scene(), "Tanqiu_t/Tanqiu");
        tanqiu->setActive(true);
        mao = tanqiu->findChild("mao")->getComponent<tovrel::shooterSystem>();
        mao->gameType = 1;
        mao->mbfenshu = 1 << 30;
        mao->效果 = effects;
        mao->initGameStyle();
        mao->gameTime = 1e6f; // no end while timing
        mao->huifuNum = 0;
        stage.runtime.frame();
        for (engine::Node* n : mao->qiu->children())
            stage.scene().destroy(*n);
        stage.runtime.frame();
        for (const Ball& b : layout(rnd))
            put(b);
        stage.runtime.frame();
    }
    void put(const Ball& b) {
        if (auto* ball = mao->生成球(b.tier - 1, {b.at.x, b.at.y, 0}, 0, false, mao->效果))
            ball->node().getComponent<engine::physics::RigidBody2D>()->setVelocity(b.velocity);
    }
    // Merges take balls away; new ones keep the field at 150.
    void topUp() {
        size_t live = 0;
        for (engine::Node* n : mao->qiu->children())
            live += !n->destroyed();
        for (size_t i = live; i < kBalls; ++i)
            put({rnd.range(1, 2), {rnd.rangeF(-2.2f, 2.2f), rnd.rangeF(-3, 3.6f)}, {}});
    }
    // What the runtime runs for the balls after the world's step: speed limits, trails, swallows.
    void ballSteps() {
        // A copy: trails and merges add nodes to the container while the balls step.
        std::vector<engine::NodeRef> balls(mao->qiu->children().begin(), mao->qiu->children().end());
        for (engine::NodeRef& n : balls)
            if (auto* b = n ? n->getComponent<tovrel::liziSystem>() : nullptr; b && b->started())
                b->fixedUpdate();
    }
    engine::physics::PhysicsWorld& world() { return *stage.scene().service<engine::physics::PhysicsWorld>(); }
};

// Each iteration steps the bare world, then times `ours` on the match; `after` runs untimed.
template <class Ours, class After>
void againstBare(benchmark::State& state, MatchStage& match, Ours&& ours, After&& after) {
    engine::Random rnd(5);
    auto bare = bareWorld(layout(rnd));
    bench::Clock::duration bareTime{}, ourTime{};
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        bare->Step(kDt, engine::physics::PhysicsWorld::kVelocityIterations,
                   engine::physics::PhysicsWorld::kPositionIterations);
        auto t1 = bench::Clock::now();
        ours();
        auto t2 = bench::Clock::now();
        bareTime += t1 - t0;
        ourTime += t2 - t1;
        after();
        match.topUp();
    }
    bench::report(state, bareTime, ourTime, "us", 1e6);
}

void BM_MatchStep150Balls(benchmark::State& state) {
    MatchStage match(true);
    againstBare(
        state, match, [&] { match.world().step(kDt); },
        // The rest of the frame: the balls' own steps (trails, speed limit), updates and destroys.
        [&] {
            match.ballSteps();
            match.stage.runtime.frame(0, kDt);
        });
    state.SetLabel("our physics step with the balls' contact rules vs bare Box2D stepping the same balls");
}
BENCHMARK(BM_MatchStep150Balls)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MatchFrame150Balls(benchmark::State& state) {
    bool effects = state.range(0) != 0;
    MatchStage match(effects);
    againstBare(
        state, match, [&] { match.stage.runtime.frame(); }, [] {});
    state.SetLabel(std::string("the match's whole headless frame vs a bare Box2D step, effects ") +
                   (effects ? "on" : "off"));
}
BENCHMARK(BM_MatchFrame150Balls)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runHeadless(argc, argv);
}
