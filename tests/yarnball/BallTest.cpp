// Balls meeting on the field: which one merges, who scores, the top tier's swallow and burst, and
// walls that hold at any speed.
#include "yarnball/YarnballFixture.h"
#include "yarnball/qiuCollision.h"

#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {

using yarntest::Match;

class Balls : public Match {
protected:
    void SetUp() override {
        Match::SetUp();
        begin();
        enter(true);
        clearBalls();
        mao().huifuNum = 0; // no shots here, only the balls a test puts down
    }
};

TEST_F(Balls, EqualBallsAtRestMakeExactlyOneMergedBallOwnedByTheOlder) {
    // Both still: neither is faster, so creation order decides, and the merge is never lost.
    engine::NodeRef older = &put(2, {-1, 1}).node();
    put(2, {-0.9f, 1}, {}, true);
    game->frames(3);
    ASSERT_EQ(balls().size(), 1u);
    EXPECT_EQ(balls()[0]->tier(), 3);
    EXPECT_FALSE(balls()[0]->对手) << "the merged ball takes the older ball's owner";
    EXPECT_FALSE(older) << "both of the pair are gone";
    EXPECT_EQ(mao().fenshu, 2);
    EXPECT_EQ(diren().fenshu, 0);
}

TEST_F(Balls, TheSlowerBallsOwnerScoresAndOwnsTheMergedBall) {
    struct Case {
        bool slowIsRival;
        int tier;
    } cases[] = {{true, 1}, {false, 1}, {true, 4}, {false, 3}};
    for (const Case& c : cases) {
        clearBalls();
        int before = mao().fenshu, rivalBefore = diren().fenshu;
        put(c.tier, {0, 0}, {}, c.slowIsRival);
        put(c.tier, {1.6f, 0}, {-6, 0}, !c.slowIsRival);
        for (int i = 0; i < 60 && balls().size() > 1; ++i)
            game->frames(1);
        ASSERT_EQ(balls().size(), 1u) << c.tier;
        EXPECT_EQ(balls()[0]->tier(), c.tier + 1);
        EXPECT_EQ(balls()[0]->对手, c.slowIsRival);
        EXPECT_EQ(mao().fenshu - before, c.slowIsRival ? 0 : c.tier);
        EXPECT_EQ(diren().fenshu - rivalBefore, c.slowIsRival ? c.tier : 0);
    }
}

TEST_F(Balls, DifferentTiersOnlyBounce) {
    put(1, {-1, 0}, {3, 0});
    put(2, {1, 0}, {-3, 0});
    game->frames(60);
    EXPECT_EQ(balls().size(), 2u);
    EXPECT_EQ(mao().fenshu, 0);
}

TEST_F(Balls, AFadedHitRingIsShownAgainFromTheStartAtTheNextHit) {
    auto rings = [&] {
        std::vector<tovrel::qiuCollision*> out;
        for (engine::Node* n : mao().qiu->children())
            if (auto* r = n->getComponent<tovrel::qiuCollision>(); r && !n->destroyed()) out.push_back(r);
        return out;
    };
    auto shown = [&] {
        std::vector<tovrel::qiuCollision*> out;
        for (auto* r : rings())
            if (r->node().activeSelf()) out.push_back(r);
        return out;
    };
    put(1, {-0.5f, -1}, {4, 0});
    put(2, {0.5f, -1}, {-4, 0});
    for (int i = 0; i < 30 && shown().empty(); ++i)
        game->frames(1);
    ASSERT_FALSE(shown().empty()) << "the hit leaves a ring";
    clearBalls();
    game->frames(80);
    size_t made = rings().size();
    ASSERT_TRUE(shown().empty()) << "rings fade out after a second";
    ASSERT_GT(made, 0u) << "faded rings wait for the next hit";

    put(1, {-0.5f, 2}, {4, 0});
    put(2, {0.5f, 2}, {-4, 0});
    for (int i = 0; i < 30 && shown().empty(); ++i)
        game->frames(1);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(rings().size(), made) << "the next hit shows a waiting ring instead of making one";
    for (auto* r : shown()) {
        engine::Vec3 at = r->node().worldPosition();
        EXPECT_NEAR(at.y, 2, 0.5f) << "shown at the new hit";
        EXPECT_LT(r->node().localScale().x, 1.5f) << "it widens again from its first size";
        auto* look = r->node().getComponent<engine::render::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_LT(look->color.a, 0.7f) << "it flashes in again";
    }
}

TEST_F(Balls, TopTierPairSwallowsScoresAndBurstsIntoTheSwallowersBalls) {
    put(5, {0, 1});
    auto& swallower = put(5, {0.95f, 1}, {-1, 0}, true);
    engine::NodeRef alive = &swallower.node();
    game->frames(2);
    ASSERT_TRUE(alive && swallower.tunshi) << "the faster top-tier ball swallows";
    EXPECT_EQ(balls().size(), 1u) << "the slower one gives way";
    put(2, {2.2f, 1}, {-8, 0});
    int rivalScore = 0;
    for (int i = 0; i < 30 && alive; ++i) {
        game->frames(1);
        rivalScore = diren().fenshu;
    }
    EXPECT_FALSE(alive) << "a swallow ends in a burst";
    EXPECT_EQ(rivalScore, 2) << "the swallowed tier-2 ball scores for the swallower's owner";
    auto scattered = balls();
    EXPECT_GE(scattered.size(), 9u);
    EXPECT_LE(scattered.size(), 17u);
    for (auto* b : scattered) {
        EXPECT_TRUE(b->对手) << "burst balls belong to the exploding ball's owner";
        EXPECT_LE(b->tier(), 4);
    }
    EXPECT_EQ(mao().fenshu, 0);
}

TEST_F(Balls, NoBallLeavesTheFieldAtAnySpeed) {
    engine::Random rnd(11);
    for (int i = 0; i < 40; ++i) {
        float a = rnd.rangeF(0, 6.283f), v = rnd.rangeF(50, 400);
        put(1 + i % 5, {rnd.rangeF(-2, 2), rnd.rangeF(-2.5f, 3)}, {v * std::cos(a), v * std::sin(a)});
    }
    const engine::Vec2 lo = mao().fieldMin, hi = mao().fieldMax;
    for (int step = 0; step < 180; ++step) {
        game->frames(1);
        for (auto* b : balls()) {
            engine::Vec3 p = b->node().localPosition();
            ASSERT_TRUE(p.x > lo.x - 0.05f && p.x < hi.x + 0.05f && p.y > lo.y - 0.05f && p.y < hi.y + 0.05f)
                << "ball at " << p.x << ", " << p.y << " after " << step << " steps";
        }
    }
}

} // namespace
