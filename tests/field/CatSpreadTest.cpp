// Thirty cats left to wander the field for a minute on a few seeds: none ever stands off the
// walkable map or on top of another, they keep wandering, and they spread over the field instead of
// knotting up or keeping to the edges. Any change to how agents steer has to keep these figures.
#include "field/FieldFixture.h"

#include "engine/nav/NavWorld.h"

#include <cmath>
#include <cstdio>

namespace fieldtest {
namespace {

constexpr int kFrames = 3600;
constexpr int kEvery = 600;

struct Figures {
    int samples = 0;
    double nearest = 0; // mean distance from a cat to its nearest other cat
    double spread = 0;  // root mean square distance from the cats' middle
    float closest = 1e9f;
    int offMap = 0;
    std::vector<engine::Vec2> last;
    int moves = 0, looks = 0; // cats that had walked since the last look, of all looked at
};

class CatSpread : public Field {
protected:
    // The cats of a long-running game: every kind, some catgirls, stars and experience.
    tovrel::SaveRecord thirtyCats() {
        std::vector<std::pair<int, std::vector<Cat>>> cats;
        const int perKind[] = {9, 7, 6, 5, 3};
        for (int k = 0; k < 5; ++k) {
            std::vector<Cat> list;
            for (int i = 0; i < perKind[k]; ++i)
                list.emplace_back(i % (k + 3), (i * 7) % 35, i < perKind[k] / 3);
            cats.emplace_back(k + 1, list);
        }
        return record(123456, cats);
    }

    void sample(Figures& f) {
        std::vector<engine::Vec2> at;
        engine::Node* pen = tovrel::findNode(game->scene(), "Main_t/Main/maoguanli");
        ASSERT_NE(pen, nullptr);
        for (size_t i = 0; i < pen->childCount(); ++i)
            if (engine::Node* c = pen->child(i); c->activeInHierarchy())
                at.push_back(c->worldPosition().xy());
        ASSERT_EQ(at.size(), 30u);
        const engine::nav::NavMesh* mesh = game->scene().service<engine::nav::NavWorld>()->mesh();
        ASSERT_NE(mesh, nullptr);
        engine::Vec2 mid;
        for (engine::Vec2 p : at)
            mid = mid + p * (1.0f / static_cast<float>(at.size()));
        double nearest = 0, square = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            auto on = mesh->nearest(at[i], 0.05f);
            f.offMap += !on || (on->point - at[i]).length() > 0.01f;
            float mine = 1e9f;
            for (size_t j = 0; j < at.size(); ++j)
                if (j != i) mine = std::min(mine, (at[i] - at[j]).length());
            f.closest = std::min(f.closest, mine);
            nearest += mine;
            square += (at[i] - mid).dot(at[i] - mid);
        }
        if (!f.last.empty())
            for (size_t i = 0; i < at.size(); ++i, ++f.looks)
                f.moves += (at[i] - f.last[i]).length() > 0.2f;
        f.last = at;
        f.nearest += nearest / static_cast<double>(at.size());
        f.spread += std::sqrt(square / static_cast<double>(at.size()));
        ++f.samples;
    }
};

TEST_F(CatSpread, ThirtyCatsKeepApartOnTheMapAndSpreadOverTheField) {
    const uint64_t seeds[] = {3, 5, 7, 11};
    double spreads = 0;
    for (uint64_t seed : seeds) {
        start(thirtyCats());
        game->scene().random().seed(seed);
        Figures f;
        for (int frame = kEvery; frame <= kFrames; frame += kEvery) {
            game->frames(kEvery);
            sample(f);
        }
        double nearest = f.nearest / f.samples, spread = f.spread / f.samples;
        double walked = static_cast<double>(f.moves) / f.looks;
        spreads += spread;
        std::printf("seed %d: mean nearest cat %.3f, spread %.3f, closest %.3f, walked %.2f\n",
                    static_cast<int>(seed), nearest, spread, f.closest, walked);
        EXPECT_EQ(f.offMap, 0) << "seed " << seed;
        // Two cats' radii, less the little that two walkers pressing along the pond's edge keep.
        EXPECT_GT(f.closest, 0.49f) << "seed " << seed;
        EXPECT_GT(nearest, 0.82) << "seed " << seed << ": knotted up";
        EXPECT_LT(nearest, 0.98) << "seed " << seed << ": pushed apart to the edges";
        EXPECT_GT(spread, 2.65) << "seed " << seed << ": bunched in the middle";
        EXPECT_LT(spread, 3.1) << "seed " << seed << ": kept to the edges";
        EXPECT_GT(walked, 0.9) << "seed " << seed << ": most cats wander off somewhere else in ten seconds";
        game.reset();
    }
    // One seed's spread wanders by a tenth; over all of them, steering that draws cats together
    // (looking at neighbours half as far, say) shows as a few hundredths less.
    EXPECT_GT(spreads / std::size(seeds), 2.74);
}

} // namespace
} // namespace fieldtest
