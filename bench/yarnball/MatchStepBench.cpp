// A yarn-ball match kept as near 150 balls as its field holds, on the real scene. "step": our physics
// step (sync, Box2D, write back, the balls' contact rules with their merges) against bare Box2D
// stepping a copy of the match's bodies; "frame": the match's whole headless frame against the same
// bare step. "ratio" is ours / bare; *_bodies, *_awake and *_touching show both sides step alike.
#include "common/GameStage.h"
#include "common/SideBySide.h"

#include "core/SceneLinks.h"
#include "yarnball/liziSystem.h"
#include "yarnball/shooterSystem.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBalls = 150;
constexpr float kDt = 1.0f / 60.0f;
// The two smallest tiers' radii, for placing new balls clear of the others.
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

// A bare copy of a Box2D world: every body with its fixtures, settings, motion and sleep state.
std::unique_ptr<b2World> copyOf(const b2World& from) {
    auto w = std::make_unique<b2World>(from.GetGravity());
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.bullet = b->IsBullet();
        def.fixedRotation = b->IsFixedRotation();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        b2Body* to = w->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            to->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            to->SetMassData(&md);
        }
    }
    return w;
}

// What a world holds as it steps, summed over the timed iterations.
struct Census {
    double bodies = 0, awake = 0, contacts = 0;
    void count(b2World& w) {
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) bodies += 1, awake += b->IsAwake();
        for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
            contacts += c->IsTouching();
    }
    void report(benchmark::State& state, const char* side) const {
        double n = static_cast<double>(state.iterations());
        state.counters[std::string(side) + "_bodies"] = bodies / n;
        state.counters[std::string(side) + "_awake"] = awake / n;
        state.counters[std::string(side) + "_touching"] = contacts / n;
    }
};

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
    // Merges take balls away; new ones keep the field at 150, each put where it touches no other
    // ball (one dropped onto a neighbour of its tier would merge at once, and so on down the field).
    void topUp() {
        struct Spot {
            engine::Vec2 at;
            float r;
        };
        std::vector<Spot> taken;
        // The container holds the balls' trails and effects too.
        for (engine::Node* n : mao->qiu->children()) {
            auto* b = n->destroyed() ? nullptr : n->getComponent<tovrel::liziSystem>();
            auto* c = b && !b->gone() ? n->getComponent<engine::physics::CircleCollider2D>() : nullptr;
            if (c) taken.push_back({n->localPosition().xy(), c->radius() * std::abs(n->localScale().x)});
        }
        for (size_t tries = 0; taken.size() < kBalls && tries < 40 * kBalls; ++tries) {
            int tier = rnd.range(1, 2);
            Spot s{{rnd.rangeF(-2.2f, 2.2f), rnd.rangeF(-3, 3.6f)}, kRadius[tier - 1]};
            bool clear = std::none_of(taken.begin(), taken.end(), [&](const Spot& o) {
                return (o.at - s.at).length() < o.r + s.r + 0.02f;
            });
            if (!clear) continue;
            put({tier, s.at, {}});
            taken.push_back(s);
        }
        // Their bodies are made here, untimed, as the bare side's are made by its copy.
        world().sync();
    }
    // The runtime's fixed step around the world's: the clock first, the components' fixed updates
    // (the balls' speed limits and trails, the rings, the launcher) after.
    void beginStep() {
        engine::Time& t = stage.scene().time();
        t.inFixedStep = true;
        t.time += t.fixedDeltaTime;
    }
    void endStep() {
        engine::Time& t = stage.scene().time();
        stage.scene().runFixedUpdate();
        ++t.stepCount;
        t.inFixedStep = false;
    }
    engine::physics::PhysicsWorld& world() { return *stage.scene().service<engine::physics::PhysicsWorld>(); }
};

// Each iteration steps the bare world, then times `ours` on the match; `after` runs untimed. Every
// kRecopy iterations the bare world is copied again from the match's, so both sides step the same
// bodies: left alone, its balls settle and sleep while merges and top-ups keep the match's field
// busy. Two untimed steps after each copy give it the contacts and warm starts the match has.
constexpr int kRecopy = 20;
template <class Ours, class After>
void againstBare(benchmark::State& state, MatchStage& match, Ours&& ours, After&& after) {
    b2World& matchWorld = match.world().box2d();
    std::unique_ptr<b2World> bare;
    auto step = [](b2World& w) {
        w.Step(kDt, engine::physics::PhysicsWorld::kVelocityIterations,
               engine::physics::PhysicsWorld::kPositionIterations);
    };
    bench::Clock::duration bareTime{}, ourTime{};
    Census bareCensus, ourCensus;
    int64_t i = 0;
    for (auto _ : state) {
        if (!bare || i % kRecopy == 0) {
            bare = copyOf(matchWorld);
            step(*bare);
            step(*bare);
        }
        auto t0 = bench::Clock::now();
        step(*bare);
        auto t1 = bench::Clock::now();
        ours();
        auto t2 = bench::Clock::now();
        bareTime += t1 - t0;
        ourTime += t2 - t1;
        bareCensus.count(*bare);
        ourCensus.count(matchWorld);
        ++i;
        after();
        match.topUp();
    }
    bench::report(state, bareTime, ourTime, "us", 1e6);
    bareCensus.report(state, "bare");
    ourCensus.report(state, "ours");
}

void BM_MatchStep150Balls(benchmark::State& state) {
    MatchStage match(true);
    match.beginStep();
    againstBare(
        state, match, [&] { match.world().step(kDt); },
        // The rest of the step and the frame, and the next step's start.
        [&] {
            match.endStep();
            match.stage.runtime.frame(0, kDt);
            match.beginStep();
        });
    state.SetLabel(
        "our physics step with the balls' contact rules vs bare Box2D stepping a copy of the match's bodies");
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
