// Balls meeting on the field: which one merges, who scores, the top tier's swallow and burst, and
// walls that hold at any speed.
#include "field/hebing.h"
#include "yarnball/YarnballFixture.h"
#include "yarnball/lizi.h"
#include "yarnball/qiuCollision.h"

#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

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
    // The centres start 0.1 apart, so the pair already overlaps and needs no motion to meet. This
    // ball is put down second and belongs to the rival, which makes the player's ball the older
    // one.
    put(2, {-0.9f, 1}, {}, true);
    game->frames(3);
    ASSERT_EQ(balls().size(), 1u);
    EXPECT_EQ(balls()[0]->tier(), 3);
    EXPECT_FALSE(balls()[0]->对手) << "the merged ball takes the older ball's owner";
    EXPECT_FALSE(older && older->activeInHierarchy()) << "both of the pair are gone";
    // A merge scores the tier of the pair, not of the result: two tier-2 balls make a tier-3 ball
    // and bring 2 points.
    EXPECT_EQ(mao().fenshu, 2);
    EXPECT_EQ(diren().fenshu, 0);
}

TEST_F(Balls, TheSlowerBallsOwnerScoresAndOwnsTheMergedBall) {
    struct Case {
        bool slowIsRival;
        // Both owners take the slow side, and tier 4 covers the step into the top tier. For {true,
        // 4} the rival gains 4 points, the player none, and the field holds one rival ball of tier
        // 5.
        int tier;
    } cases[] = {{true, 1}, {false, 1}, {true, 4}, {false, 3}};
    for (const Case& c : cases) {
        clearBalls();
        // The scores run on from case to case, because clearBalls takes away balls but not points.
        // Each case therefore compares differences.
        int before = mao().fenshu, rivalBefore = diren().fenshu;
        put(c.tier, {0, 0}, {}, c.slowIsRival);
        put(c.tier, {1.6f, 0}, {-6, 0}, !c.slowIsRival);
        // The frame limit keeps a pair that never merges from hanging the test; the size check
        // after the loop then reports it.
        for (int i = 0; i < 60 && balls().size() > 1; ++i)
            game->frames(1);
        ASSERT_EQ(balls().size(), 1u) << c.tier;
        EXPECT_EQ(balls()[0]->tier(), c.tier + 1);
        EXPECT_EQ(balls()[0]->对手, c.slowIsRival);
        EXPECT_EQ(mao().fenshu - before, c.slowIsRival ? 0 : c.tier);
        EXPECT_EQ(diren().fenshu - rivalBefore, c.slowIsRival ? c.tier : 0);
    }
}

TEST_F(Balls, AMergedBallComesBackAsANewBallOfItsTierWithNothingOfItsOldLife) {
    auto& a = put(2, {-1, 1}, {3, 0});
    put(2, {1, 1}, {-3, 0});
    // Something grown on a ball, as a merge's windmill grows on the merged one.
    game->scene().createNode("风车", &a.node());
    // A plain pointer is enough here: a merged ball is hidden and kept for reuse, so its node can
    // still be read after the merge.
    engine::Node* merged = &a.node();
    for (int i = 0; i < 60 && balls().size() > 1; ++i)
        game->frames(1);
    ASSERT_EQ(balls().size(), 1u);
    ASSERT_FALSE(merged->activeSelf()) << "the pair left the field";
    // Counted after the merge, so the hidden pair is included. If put() built a new ball instead
    // of showing one of them, the count would rise.
    size_t children = mao().qiu->childCount();

    auto& back = put(2, {0.5f, -2});
    EXPECT_EQ(mao().qiu->childCount(), children) << "a waiting ball is shown instead of a new copy";
    game->frames(1);
    EXPECT_EQ(back.node().findChild("风车"), nullptr) << "what grew on it went with its old life";
    EXPECT_FALSE(back.gone());
    EXPECT_FALSE(back.tunshi);
    EXPECT_NEAR(back.node().localPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(back.node().localPosition().y, -2, 1e-3f);
    auto* rb = back.node().getComponent<engine::physics::RigidBody2D>();
    EXPECT_LT(rb->velocity().length(), 1e-3f) << "it keeps none of its old motion";
    // The ball's own speed() is checked apart from the body's velocity, so a stale value in either
    // one shows.
    EXPECT_EQ(back.speed(), 0);

    // And it plays as a new ball: it merges again, and the merged ball flies on with its push.
    put(2, {1.5f, -2}, {-5, 0});
    // The first merge left a tier-3 ball on the field, so the second merge is done when there are
    // two.
    for (int i = 0; i < 60 && countTier(3) < 2; ++i)
        game->frames(1);
    EXPECT_EQ(countTier(3), 2);
    EXPECT_EQ(countTier(2), 0);
}

TEST_F(Balls, AMergeBurstPlaysAgainFromAHolderThatHasWaited) {
    // The bursts' holders under the container, and how many of them show.
    auto holders = [&] {
        std::vector<engine::Node*> out;
        // The name alone does not make a burst holder: its first child must carry the hebing
        // component. The childCount test comes first so that children()[0] is never read on an
        // empty node.
        for (engine::Node* n : mao().qiu->children())
            if (n->name() == "kong(Clone)" && !n->destroyed() && n->childCount() > 0 &&
                n->children()[0]->getComponent<tovrel::hebing>())
                out.push_back(n);
        return out;
    };
    // What a played burst leaves: twelve pieces under its holder, or a windmill on the new ball.
    auto played = [&](engine::Node& holder, tovrel::liziSystem& merged) {
        // The 1 is the burst itself, which stays under its holder; the pieces come on top of it. A
        // burst may show in either form, so one of the two is enough.
        return holder.childCount() == 1 + tovrel::hebing::kPieces || merged.node().childCount() > 4;
    };
    // Needs a field without tier-2 balls: with one already there the loop would end at once and
    // the old ball would be returned. That is why the field is cleared between the two merges.
    // Returns null if no merge happens within 60 frames.
    auto mergeAt = [&](float y) -> tovrel::liziSystem* {
        put(1, {-1, y}, {3, 0});
        put(1, {1, y}, {-3, 0});
        for (int i = 0; i < 60 && countTier(2) == 0; ++i)
            game->frames(1);
        auto all = balls();
        auto it = std::find_if(all.begin(), all.end(), [](auto* b) { return b->tier() == 2; });
        return it == all.end() ? nullptr : *it;
    };
    tovrel::liziSystem* first = mergeAt(1);
    ASSERT_NE(first, nullptr);
    game->frames(1);
    ASSERT_EQ(holders().size(), 1u);
    engine::Node* holder = holders()[0];
    EXPECT_TRUE(played(*holder, *first)) << "the burst plays";
    clearBalls();
    // The holder's life turned into frames at 60 a second, with five more as a margin.
    game->frames(static_cast<int>(tovrel::lizi::kHolderLife * 60) + 5);
    ASSERT_EQ(holders().size(), 1u);
    EXPECT_FALSE(holder->activeSelf()) << "its holder waits hidden once its life is over";
    EXPECT_EQ(holder->childCount(), 1u) << "with only the burst under it";

    tovrel::liziSystem* second = mergeAt(-1);
    ASSERT_NE(second, nullptr);
    game->frames(1);
    ASSERT_EQ(holders().size(), 1u) << "the next merge takes the waiting holder";
    EXPECT_TRUE(holder->activeSelf());
    // The first merge was near y = 1 and this one is near y = -1. A holder left at its old place
    // would be about 2 off, far outside the tolerance.
    EXPECT_NEAR(holder->worldPosition().y, second->node().worldPosition().y, 0.6f) << "at the new merge";
    EXPECT_TRUE(played(*holder, *second)) << "and its burst plays again";
}

TEST_F(Balls, DifferentTiersOnlyBounce) {
    put(1, {-1, 0}, {3, 0});
    put(2, {1, 0}, {-3, 0});
    // At their starting speeds the centres, 2 apart, close at 6 units a second and would meet in a
    // third of a second, so 60 frames leave ample time for the hit.
    game->frames(60);
    EXPECT_EQ(balls().size(), 2u);
    EXPECT_EQ(mao().fenshu, 0);
}

TEST_F(Balls, AFadedHitRingIsShownAgainFromTheStartAtTheNextHit) {
    // Lists hidden rings as well as showing ones, so its size tells whether a hit made a new ring
    // or reused one.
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
        // The first hit was at y = -1, three units lower, so a reused ring that had kept its old
        // place would fail here.
        EXPECT_NEAR(at.y, 2, 0.5f) << "shown at the new hit";
        EXPECT_LT(r->node().localScale().x, 1.5f) << "it widens again from its first size";
        auto* look = r->node().getComponent<engine::render::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_LT(look->color.a, 0.7f) << "it flashes in again";
    }
}

TEST_F(Balls, AHitRingWaitsAgainAsSoonAsItHasFadedAndNeverWhileItShows) {
    put(1, {-0.5f, -1}, {4, 0});
    put(2, {0.5f, -1}, {-4, 0});
    // Each ring's alpha as the last frame left it, or -1 while it waits hidden.
    std::map<tovrel::qiuCollision*, float> seen;
    auto look = [&](int frame) {
        for (engine::Node* n : mao().qiu->children()) {
            auto* r = n->getComponent<tovrel::qiuCollision>();
            if (!r || n->destroyed()) continue;
            auto* sprite = n->getComponent<engine::render::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            float now = n->activeSelf() ? sprite->color.a : -1;
            auto [it, fresh] = seen.try_emplace(r, -1);
            // A ring has to reach alpha 0 before it hides. The readings 0.3, 0, -1 pass, while 0.3
            // followed directly by -1 fails. A ring met for the first time starts at -1 and cannot
            // trip this.
            EXPECT_FALSE(now < 0 && it->second > 0) << "a ring went while it still showed, frame " << frame;
            it->second = now;
        }
    };
    int frame = 0;
    for (; frame < 30 && seen.empty(); ++frame) {
        game->frames(1);
        look(frame);
    }
    ASSERT_FALSE(seen.empty()) << "the hit leaves a ring";
    clearBalls();
    // The flash takes 0.4 s and the fade a step: well before the ring's full second is up, every
    // ring is back waiting.
    for (int i = 0; i < 33; ++i, ++frame) {
        game->frames(1);
        look(frame);
    }
    // Hidden is recorded as -1, so a ring that has faded to alpha 0 but is still active fails here
    // too.
    for (auto [ring, alpha] : seen)
        EXPECT_LT(alpha, 0) << "a faded ring still out after 0.55 s";
}

TEST_F(Balls, TopTierPairSwallowsScoresAndBurstsIntoTheSwallowersBalls) {
    put(5, {0, 1});
    // Among top-tier balls the faster one stays, the reverse of a lower merge, where the slower
    // ball's owner wins. Here the rival's ball moves and the player's rests.
    auto& swallower = put(5, {0.95f, 1}, {-1, 0}, true);
    engine::NodeRef alive = &swallower.node();
    game->frames(2);
    // The reference is tested first, so tunshi is not read from a ball that has already burst.
    ASSERT_TRUE(alive && swallower.tunshi) << "the faster top-tier ball swallows";
    EXPECT_EQ(balls().size(), 1u) << "the slower one gives way";
    put(2, {2.2f, 1}, {-8, 0});
    int rivalScore = 0;
    for (int i = 0; i < 30 && alive; ++i) {
        game->frames(1);
        // Read in every frame up to the one in which the swallower goes, because the scattered
        // balls could merge afterwards and add points. A total of 2 also means that the tier-5
        // pair itself scored nothing.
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
    // The fixed seed gives the same forty throws on every run, so a failure can be repeated.
    engine::Random rnd(11);
    for (int i = 0; i < 40; ++i) {
        float a = rnd.rangeF(0, 6.283f), v = rnd.rangeF(50, 400);
        // The tiers run from 1 to 5, eight balls of each. At 400 units a second a ball covers
        // about 6.7 units in a sixtieth of a second, more than the whole width the balls start in,
        // so a wall that looked only at end positions would be jumped.
        put(1 + i % 5, {rnd.rangeF(-2, 2), rnd.rangeF(-2.5f, 3)}, {v * std::cos(a), v * std::sin(a)});
    }
    const engine::Vec2 lo = mao().fieldMin, hi = mao().fieldMax;
    for (int step = 0; step < 180; ++step) {
        game->frames(1);
        // The list is fetched anew in each step, since merges and bursts change which balls are on
        // the field.
        for (auto* b : balls()) {
            engine::Vec3 p = b->node().localPosition();
            // Stated as what must hold, so a position that is not a number fails as well.
            ASSERT_TRUE(p.x > lo.x - 0.05f && p.x < hi.x + 0.05f && p.y > lo.y - 0.05f && p.y < hi.y + 0.05f)
                << "ball at " << p.x << ", " << p.y << " after " << step << " steps";
        }
    }
}

} // namespace
