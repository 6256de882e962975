// Seeded matches played by a random shooter: every merge takes two balls and makes one, the scores
// are the sum of the merge and swallow points, no ball leaves the field, and a settled match leaves
// no node, body or contact behind. `make yarnsoak` plays thousands (YARN_SOAK_MATCHES).
#include "yarnball/YarnballFixture.h"

#include "engine/physics/PhysicsWorld.h"

#include <cstdlib>
#include <numeric>

namespace {

using yarntest::Match;

int matchesToPlay() {
    const char* n = std::getenv("YARN_SOAK_MATCHES");
    return n ? std::max(1, std::atoi(n)) : 6;
}

struct Tally {
    size_t nodes = 0, bodies = 0, pairs = 0;
};

class MergeSoak : public Match {
protected:
    Tally tally() {
        Tally t;
        game->scene().forEachNode([&](engine::Node& n) {
            t.nodes += 1;
            if (n.activeInHierarchy() && n.getComponent<engine::physics::RigidBody2D>()) t.bodies += 1;
        });
        t.pairs = game->scene().service<engine::physics::PhysicsWorld>()->touchingPairs();
        return t;
    }
    // Every ball ever made is alive or was taken by a merge (two), a swallow, a give-way or a burst.
    void checkAccounts(int match, int step) {
        auto& m = mao();
        int merges = std::accumulate(m.合并数.begin(), m.合并数.end(), 0);
        int swallows = std::accumulate(m.吞噬数.begin(), m.吞噬数.end(), 0);
        ASSERT_EQ(m.合并产生, merges) << "match " << match << " step " << step << ": one new ball per merge";
        int64_t removed = 2LL * merges + swallows + m.让位数 + m.爆炸数;
        ASSERT_EQ(static_cast<int64_t>(balls().size()), m.球数 - removed)
            << "match " << match << " step " << step;
        int points = 0;
        for (int t = 0; t < 5; ++t)
            points += (t + 1) * (m.合并数[t] + m.吞噬数[t]);
        ASSERT_EQ(m.fenshu + (m.gameType == 2 ? diren().fenshu : 0), points)
            << "match " << match << " step " << step;
        for (auto* b : balls()) {
            engine::Vec3 p = b->node().localPosition();
            ASSERT_TRUE(p.x >= m.fieldMin.x && p.x <= m.fieldMax.x && p.y >= m.fieldMin.y &&
                        p.y <= m.fieldMax.y)
                << "match " << match << " step " << step << ": a ball at " << p.x << ", " << p.y;
        }
    }
};

TEST_F(MergeSoak, SeededMatchesKeepTheirAccounts) {
    begin();
    enter(true);
    mao().backMain();
    game->frames(300);
    engine::Random rnd(20261225);
    Tally before = tally();
    tanqiu()->setActive(true);
    int matches = matchesToPlay(), merges = 0, bursts = 0;
    for (int match = 0; match < matches; ++match) {
        auto& m = mao();
        m.gameType = match % 3 == 2 ? 2 : 1;
        m.mbfenshu = rnd.range(5, 40);
        m.效果 = match % 2 == 0;
        m.initGameStyle();
        // Short phases, so a soak plays many whole matches, overtime and settlement included.
        m.gameTime = static_cast<float>(rnd.range(4, 9));
        if (m.gameType == 2) diren().gameTime = m.gameTime;
        auto* aim = m.node().find("xian")->getComponent<tovrel::zhizhen>();
        for (int step = 0; !m.isJiesuan && step < 60 * 40; ++step) {
            if (rnd.range(0, 9) < 3) aim->setValue(rnd.rangeF(0, 1));
            if (rnd.range(0, 9) < 4) m.shoot();
            game->frames(1);
            if (m.isJiesuan) break; // the field is cleared with the settlement
            checkAccounts(match, step);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(m.isJiesuan) << "match " << match << " never settled";
        merges += m.合并产生;
        bursts += m.爆炸数;
        game->frames(1);
        Tally after = tally();
        EXPECT_EQ(after.nodes, before.nodes) << "match " << match << " left nodes";
        EXPECT_EQ(after.bodies, before.bodies) << "match " << match << " left bodies";
        EXPECT_EQ(after.pairs, before.pairs) << "match " << match << " left contacts";
    }
    EXPECT_GT(merges, matches) << "the shooter merges balls";
    std::printf("%d matches, %d merges, %d bursts\n", matches, merges, bursts);
}

} // namespace
