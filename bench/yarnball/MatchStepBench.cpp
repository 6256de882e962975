// A yarn-ball match kept as near 150 balls as its field holds, with a shot every half second, on the
// real scene. "step": our physics step (sync, Box2D, write back, the contacts tracked and delivered,
// the bodies the balls' merges made or took away) against bare Box2D stepping the same bodies from
// the same state. The balls' own contact rules (merges, swallows, ripples, their sounds) run inside
// our step but are game work bare Box2D does not do: their time is taken out of "ratio" and shown
// as "rules_us", with "ratio_with_rules" the whole step against bare. "frame": the match's whole
// headless frame against the same bare step. *_bodies, *_awake and *_touching show both sides step
// alike.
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
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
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

// A bare Box2D world that follows the match's: it makes and destroys a body when the match does, so
// its memory ages as the match's does (a fresh copy, laid out in one go, steps in about three
// quarters of the time), and before each step every body that has drifted from the match's takes its place,
// motion and sleep, so both sides step the same bodies from the same state. Bodies are told apart by
// their first collider's id, which is never reused.
class Mirror {
public:
    explicit Mirror(const b2World& match) : world_(match.GetGravity()) { follow(match); }
    b2World& world() { return world_; }

    void follow(const b2World& match) {
        ++pass_;
        for (const b2Body* b = match.GetBodyList(); b; b = b->GetNext()) {
            auto [it, made] = twins_.try_emplace(keyOf(b));
            Twin& t = it->second;
            if (made) t.body = twinOf(*b);
            if (t.body->GetType() != b->GetType()) t.body->SetType(b->GetType());
            // A collider rebuilt on its body (a ball that grows) is rebuilt on the twin too.
            if (!sameFixtures(*b, *t.body)) refit(*b, *t.body);
            place(*b, *t.body);
            t.pass = pass_;
        }
        for (auto it = twins_.begin(); it != twins_.end();)
            if (it->second.pass != pass_) {
                world_.DestroyBody(it->second.body);
                it = twins_.erase(it);
            } else {
                ++it;
            }
    }

private:
    struct Twin {
        b2Body* body = nullptr;
        uint64_t pass = 0;
    };
    static uint64_t keyOf(const b2Body* b) {
        if (const b2Fixture* f = b->GetFixtureList())
            if (auto* c = engine::physics::Collider2D::fromFixture(f)) return c->id();
        return reinterpret_cast<uintptr_t>(b) | (uint64_t(1) << 63);
    }
    // The balls' tiers differ in radius; nothing in the match reshapes a box.
    static bool sameFixtures(const b2Body& a, const b2Body& b) {
        const b2Fixture *x = a.GetFixtureList(), *y = b.GetFixtureList();
        for (; x && y; x = x->GetNext(), y = y->GetNext())
            if (x->GetType() != y->GetType() || x->GetShape()->m_radius != y->GetShape()->m_radius ||
                x->IsSensor() != y->IsSensor())
                return false;
        return !x && !y;
    }
    b2Body* twinOf(const b2Body& b) {
        b2BodyDef def;
        def.type = b.GetType();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        def.gravityScale = b.GetGravityScale();
        def.bullet = b.IsBullet();
        def.fixedRotation = b.IsFixedRotation();
        def.allowSleep = b.IsSleepingAllowed();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        b2Body* to = world_.CreateBody(&def);
        refit(b, *to);
        return to;
    }
    static void refit(const b2Body& from, b2Body& to) {
        while (b2Fixture* f = to.GetFixtureList())
            to.DestroyFixture(f);
        for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            to.CreateFixture(&fd);
        }
    }
    void place(const b2Body& from, b2Body& to) {
        if (from.GetType() == b2_dynamicBody) {
            b2MassData a, b;
            from.GetMassData(&a);
            to.GetMassData(&b);
            if (a.mass != b.mass || a.I != b.I) to.SetMassData(&a);
        }
        if (from.IsEnabled() != to.IsEnabled()) to.SetEnabled(from.IsEnabled());
        // Moved only when apart: a body put in place every step has its broad-phase box rebuilt, work
        // the match's world does not do. Both step alike from the same state, so few are apart.
        b2Vec2 d = from.GetPosition() - to.GetPosition();
        if (std::abs(d.x) + std::abs(d.y) > kApart || std::abs(from.GetAngle() - to.GetAngle()) > kApart)
            to.SetTransform(from.GetPosition(), from.GetAngle());
        // Likewise motion and sleep: setting either restarts the body's time towards sleep.
        b2Vec2 dv = from.GetLinearVelocity() - to.GetLinearVelocity();
        if (std::abs(dv.x) + std::abs(dv.y) > kApart) to.SetLinearVelocity(from.GetLinearVelocity());
        if (std::abs(from.GetAngularVelocity() - to.GetAngularVelocity()) > kApart)
            to.SetAngularVelocity(from.GetAngularVelocity());
        if (from.IsAwake() != to.IsAwake()) to.SetAwake(from.IsAwake());
    }

    static constexpr float kApart = 0.05f;
    b2World world_;
    std::unordered_map<uint64_t, Twin> twins_;
    uint64_t pass_ = 0;
};

// What both sides step, summed over the timed iterations: the bodies and awake bodies going in, and
// the pairs touching as the step's contacts leave them (ours before its callbacks take merged balls
// out of the world).
struct Census {
    double bodies = 0, awake = 0, touching = 0;
    void before(const b2World& w) {
        for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b->IsEnabled()) bodies += 1, awake += b->IsAwake();
    }
    void report(benchmark::State& state, const char* side) const {
        double n = static_cast<double>(state.iterations());
        state.counters[std::string(side) + "_bodies"] = bodies / n;
        state.counters[std::string(side) + "_awake"] = awake / n;
        state.counters[std::string(side) + "_touching"] = touching / n;
    }
};

size_t touchingPairs(b2World& w) {
    size_t n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
        n += c->IsTouching();
    return n;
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
        shoot();
        // Their bodies are made here, untimed, as the bare side's are made by its copy.
        world().sync();
    }
    // A player fires about twice a second: without shots a field that comes to rest stays at rest,
    // and the step then times a sleeping field instead of a match. Fired as the launcher fires.
    void shoot() {
        if (++steps_ % kShotEvery != 0) return;
        float th = rnd.rangeF(-1.0f, 1.0f);
        auto* ball = mao->生成球(rnd.range(0, 1), mao->node().localPosition(), 0, false, mao->效果);
        if (auto* rb = ball ? ball->node().getComponent<engine::physics::RigidBody2D>() : nullptr)
            rb->addForce({100 * std::sin(th), 100 * std::cos(th)});
    }
    static constexpr int kShotEvery = 30;
    int steps_ = 0;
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

// What one reading of the benchmark's clock costs.
bench::Clock::duration clockReading() {
    constexpr int kReadings = 20000;
    auto t0 = bench::Clock::now();
    for (int i = 0; i < kReadings; ++i)
        benchmark::DoNotOptimize(bench::Clock::now());
    return (bench::Clock::now() - t0) / (kReadings + 1);
}

// Each iteration steps the bare world, then times `ours` on the match; `after` runs untimed, and
// the bare world follows the match's before the next step. With `rulesApart`, the time inside the
// components' contact callbacks is kept apart from ours.
template <class Ours, class After>
void againstBare(benchmark::State& state, MatchStage& match, bool rulesApart, Ours&& ours, After&& after) {
    b2World& matchWorld = match.world().box2d();
    Mirror bare(matchWorld);
    match.world().timeContactCallbacks(rulesApart);
    bench::Clock::duration bareTime{}, ourTime{}, rulesTime{};
    // Timing the rules takes two clock readings a stretch of callbacks, about one of them outside the
    // stretch: that much is the benchmark's, not ours.
    const bench::Clock::duration reading = rulesApart ? clockReading() : bench::Clock::duration{};
    Census bareCensus, ourCensus;
    bool odd = false;
    for (auto _ : state) {
        bareCensus.before(bare.world());
        ourCensus.before(matchWorld);
        // Each side goes first every other step, so neither always meets the caches the frame left.
        auto stepBare = [&] {
            auto t0 = bench::Clock::now();
            bare.world().Step(kDt, engine::physics::PhysicsWorld::kVelocityIterations,
                              engine::physics::PhysicsWorld::kPositionIterations);
            bareTime += bench::Clock::now() - t0;
        };
        auto stepOurs = [&] {
            auto rules0 = match.world().contactCallbackTime();
            auto timings0 = match.world().contactCallbackTimings();
            auto t0 = bench::Clock::now();
            ours();
            auto spent = bench::Clock::now() - t0;
            auto rules = match.world().contactCallbackTime() - rules0;
            auto readings = static_cast<int64_t>(match.world().contactCallbackTimings() - timings0);
            ourTime += spent - rules - readings * reading;
            rulesTime += rules;
        };
        odd = !odd;
        if (odd)
            stepBare(), stepOurs();
        else
            stepOurs(), stepBare();
        bareCensus.touching += touchingPairs(bare.world());
        ourCensus.touching += match.world().touchingPairs();
        after();
        match.topUp();
        bare.follow(matchWorld);
    }
    match.world().timeContactCallbacks(false);
    bench::report(state, bareTime, ourTime, "us", 1e6);
    if (rulesApart) {
        double n = static_cast<double>(state.iterations());
        double rules = std::chrono::duration<double, std::micro>(rulesTime).count() / n;
        state.counters["rules_us"] = rules;
        state.counters["clock_reading_ns"] = std::chrono::duration<double, std::nano>(reading).count();
        state.counters["ratio_with_rules"] = (state.counters["ours_us"] + rules) / state.counters["bare_us"];
    }
    bareCensus.report(state, "bare");
    ourCensus.report(state, "ours");
}

void BM_MatchStep150Balls(benchmark::State& state) {
    MatchStage match(true);
    match.beginStep();
    againstBare(
        state, match, true, [&] { match.world().step(kDt); },
        // The rest of the step and the frame, and the next step's start.
        [&] {
            match.endStep();
            match.stage.runtime.frame(0, kDt);
            match.beginStep();
        });
    state.SetLabel("our physics step, the balls' own contact rules timed apart, vs bare Box2D stepping the "
                   "same bodies from the same state");
}
BENCHMARK(BM_MatchStep150Balls)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MatchFrame150Balls(benchmark::State& state) {
    bool effects = state.range(0) != 0;
    MatchStage match(effects);
    againstBare(
        state, match, false, [&] { match.stage.runtime.frame(); }, [] {});
    state.SetLabel(std::string("the match's whole headless frame vs a bare Box2D step, effects ") +
                   (effects ? "on" : "off"));
}
BENCHMARK(BM_MatchFrame150Balls)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runHeadless(argc, argv);
}
