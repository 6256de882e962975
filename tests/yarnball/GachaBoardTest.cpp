// The reward board scene played headless through the pointer: shots, cancels, the new deal, obstacles
// that break, and a seeded soak of many boards that checks the board's bookkeeping.
#include "game/Install.h"
#include "services/SoundManager.h"
#include "yarnball/gacha.h"
#include "yarnball/xuanzhong.h"
#include "yarnball/zhangai.h"

#include "engine/app/Application.h"
#include "engine/app/Script.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tovrel::gacha;
using tovrel::xuanzhong;

class Board : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("tovrel-gacha-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::Application> app;

    void TearDown() override {
        app.reset();
        fs::remove_all(dir);
    }
    // The board on the shipped assets, or with a table of the test's own in front of them.
    void open(uint64_t seed = 1, const std::string& table = {}) {
        fs::create_directories(dir / "tables/config");
        std::vector<fs::path> res{TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR};
        if (!table.empty()) {
            std::ofstream(dir / "tables/config/弹球奖励.json") << table;
            res.insert(res.begin(), dir / "tables");
        }
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dir / "data";
        o.seed = seed;
        o.scenePath = "scenes/gacha";
        // Always a script, so the fingers can be handed over later.
        std::ofstream(dir / "input.txt") << "# fingers come later\n";
        o.script = dir / "input.txt";
        app = std::make_unique<engine::Application>(o);
        app->resources() = engine::Resources(res);
        std::string err;
        ASSERT_TRUE(app->init(tovrel::installGame, &err)) << err;
        frames(2);
    }
    void frames(int n) { app->runFrames(static_cast<uint64_t>(n)); }
    gacha& g() { return *app->scene().findPath("gacha")->getComponent<gacha>(); }

    // Script lines played from this frame on, as the player's finger (docs/script.md).
    void play(const std::string& lines) {
        std::string err;
        uint64_t now = app->scene().time().frameCount;
        auto s = engine::ScriptPlayer::parse("wait " + std::to_string(now) + "\n" + lines, "fingers", &err);
        ASSERT_TRUE(s) << err;
        *app->script() = std::move(*s);
    }
    // A finger on the ball, pulled to (x, y) and let go.
    void pull(float x, float y) {
        char buf[256];
        std::snprintf(
            buf, sizeof buf,
            "down world 0 -5.4\nwait 2\nmove world %.3f %.3f\nwait 2\nmove world %.3f %.3f\nwait 3\n"
            "up world %.3f %.3f\n",
            x * 0.5f, (y - 5.4f) * 0.5f, x, y, x, y);
        play(buf);
        frames(9);
    }
    // Until the slingshot is free again (or a bound on the frames).
    void settle() {
        for (int i = 0; i < 1800 && g().同步 != gacha::空闲; ++i)
            frames(1);
    }
    xuanzhong& tile(int id) { return *g().地面.at(static_cast<size_t>(id - 1))->getComponent<xuanzhong>(); }
    int lit() {
        int n = 0;
        for (auto& t : g().地面)
            n += t->getComponent<xuanzhong>()->是否选中 == xuanzhong::点亮;
        return n;
    }
    // Removes the board's obstacles and places one of a template at a tile.
    tovrel::zhangai& place(int tmpl, int tileId, int hp) {
        for (engine::Node* o : g().障碍父级->children())
            app->scene().destroy(*o);
        engine::Node& o =
            app->scene().instantiate(*g().炸弹.at(static_cast<size_t>(tmpl)), g().障碍父级.get(),
                                     tile(tileId).node().worldPosition(), {});
        o.setActive(true);
        auto& z = *o.getComponent<tovrel::zhangai>();
        z.更改血量(hp);
        frames(2); // the bomb blocks find their tiles
        return z;
    }
};

TEST_F(Board, AShortPullCancelsAndKeepsTheShot) {
    open();
    pull(0.4f, -6.2f);
    EXPECT_EQ(g().同步, gacha::空闲);
    EXPECT_EQ(g().持续次数, 5);
    EXPECT_FALSE(g().新球);
    pull(0, -8.5f);
    EXPECT_EQ(g().同步, gacha::飞行);
    EXPECT_EQ(g().持续次数, 4);
    settle();
    EXPECT_EQ(lit(), 0) << "nothing stays lit once the ball is gone";
}

TEST_F(Board, AFingerAboveTheRestPointNeverAims) {
    open();
    play("down world 0 2\nwait 3\nmove world 0 -8.5\nwait 3\nup world 0 -8.5\n");
    frames(9);
    EXPECT_EQ(g().同步, gacha::空闲);
    EXPECT_EQ(g().持续次数, 5);
}

TEST_F(Board, FiveShotsThenNoMoreUntilANewDealASecondLater) {
    open(5);
    for (int shot = 0; shot < 5; ++shot) {
        pull(shot * 0.5f - 1.0f, -8.8f);
        settle();
    }
    EXPECT_EQ(g().发射次数, 5);
    EXPECT_EQ(g().持续次数, 0);
    EXPECT_EQ(g().局数, 1);
    pull(0, -8.8f); // refused while the board is being dealt again
    EXPECT_EQ(g().发射次数, 5);
    EXPECT_EQ(g().同步, gacha::空闲);
    frames(60);
    EXPECT_EQ(g().局数, 2);
    EXPECT_EQ(g().持续次数, 5);
    EXPECT_TRUE(g().结算点.empty());
    for (auto& t : g().地面)
        EXPECT_EQ(t->getComponent<xuanzhong>()->是否选中, xuanzhong::盖住);
}

TEST_F(Board, ABrokenObstacleUncoversItsTilesOnceAndStopsBlocking) {
    open();
    // The bomb at the left edge: six of its nine blocks lie over tiles, three over nothing.
    auto& z = place(3, 9, 1);
    g().翻开(tile(1)); // already uncovered by an earlier ball
    size_t before = g().奖励列表.size();
    z.减少血量(1);
    EXPECT_TRUE(z.已消失);
    std::set<int> open;
    for (auto& t : g().结算点)
        open.insert(t->getComponent<xuanzhong>()->id);
    EXPECT_EQ(open, (std::set<int>{1, 2, 9, 10, 17, 18}));
    EXPECT_EQ(g().结算点.size(), 6u) << "tile 1 is not uncovered a second time";
    EXPECT_EQ(g().奖励列表.size(), before + 5) << "and does not pay again";
    z.减少血量(1);
    EXPECT_EQ(g().结算点.size(), 6u) << "a broken obstacle takes no more hits";
    auto* body = z.node().getComponent<engine::physics::CircleCollider2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isTrigger()) << "balls pass through what is left of it";
}

TEST_F(Board, HitPointsFallAndTheLookBreaksUp) {
    open();
    auto& z = place(0, 20, 3);
    auto look = [&] { return z.node().getComponent<engine::render::SpriteRenderer>()->sprite(); };
    std::vector<std::string> seen{look()};
    z.减少血量(1);
    seen.push_back(look());
    z.减少血量(1);
    seen.push_back(look());
    EXPECT_EQ(seen, z.破损图);
    EXPECT_EQ(z.显示->text(), "1");
    EXPECT_FALSE(z.已消失);
}

TEST_F(Board, TheStretchTheReleaseHitsBreaksUncoveredTilesAndTheTallyAreHeard) {
    open();
    auto* sound = tovrel::SoundManager::Instance(app->scene());
    ASSERT_TRUE(sound && sound->m_ASEffect) << "the board starts the sound service itself";
    auto& z = place(0, 1, 2); // in a corner, out of the shot's way
    auto heard = [&, last = sound->m_ASEffect->oneShotsPlaying()]() mutable {
        int now = sound->m_ASEffect->oneShotsPlaying(), n = now - last;
        last = now;
        return n;
    };
    play("down world 0 -5.4\nwait 2\nmove world 0 -7\n");
    frames(5);
    ASSERT_EQ(g().同步, gacha::瞄准);
    EXPECT_EQ(heard(), 1) << "the stretch";
    play("move world 0 -8.8\nwait 2\nup world 0 -8.8\n");
    frames(4);
    ASSERT_EQ(g().同步, gacha::飞行);
    EXPECT_EQ(heard(), 1) << "the release";
    // (what happens, what is heard, how many sounds)
    const std::tuple<std::function<void()>, const char*, int> steps[] = {
        {[&] { z.减少血量(1); }, "a hit", 1},
        {[&] { z.减少血量(1); }, "the break, and the tile under it uncovered", 2},
        {[&] { z.减少血量(1); }, "nothing: it is broken already", 0},
        {[&] { g().翻开(tile(3)); }, "an uncovered tile", 1},
        {[&] { g().翻开(tile(3)); }, "nothing: a tile is uncovered once", 0},
        {[&] { g().持续次数 = 0, g().奖励发放(); }, "the tally, as the board is dealt anew", 1},
    };
    for (const auto& [act, what, sounds] : steps) {
        frames(1);
        heard();
        act();
        EXPECT_EQ(heard(), sounds) << what;
    }
}

TEST_F(Board, AnEmptyListOrAMissingIconShowsAndPaysNothing) {
    // No catgirls at all, and the cores name an icon the board does not have.
    open(1, R"([{"type":1,"award":7,"imageid":1,"pr":100,"sid":1},
                {"type":2,"award":1,"imageid":2,"pr":100,"sid":1},
                {"type":3,"award":1,"imageid":3,"pr":100,"sid":1},
                {"type":5,"award":1,"imageid":9,"pr":100,"sid":1}])");
    for (int id : {64, 65, 66, 67, 80}) {
        xuanzhong& t = tile(id);
        EXPECT_EQ(t.奖励类型, 0) << id;
        EXPECT_TRUE(t.图片[2].empty()) << id;
        size_t before = g().奖励列表.size();
        EXPECT_TRUE(g().翻开(t));
        EXPECT_EQ(g().奖励列表.size(), before) << id;
    }
    EXPECT_EQ(tile(1).奖励类型, 1);
    EXPECT_EQ(tile(1).奖励.award, 7);
}

// Many boards of random pulls: no tile is uncovered twice on a board, the won list is the uncovered
// tiles' rewards in order, and no board sees more than five launches.
TEST_F(Board, SeededSoakKeepsTheBoardsBooks) {
    const char* env = std::getenv("GACHA_SOAK_BOARDS");
    const int boards = env ? std::max(1, std::atoi(env)) : 4;
    open(42);
    engine::Random fingers(42);
    std::vector<int> expected;
    std::set<int> thisBoard;
    size_t seen = 0;
    int board = g().局数, launchesMax = 0, uncovered = 0;
    auto watch = [&] {
        if (g().局数 != board) {
            ASSERT_EQ(g().局数, board + 1);
            board = g().局数, seen = 0;
            thisBoard.clear();
        }
        for (; seen < g().结算点.size(); ++seen) {
            auto* t = g().结算点[seen]->getComponent<xuanzhong>();
            ASSERT_TRUE(thisBoard.insert(t->id).second) << "tile " << t->id << " uncovered twice";
            ASSERT_EQ(t->是否选中, xuanzhong::揭开);
            if (t->奖励类型 != 0) expected.push_back(t->奖励id);
            ++uncovered;
        }
        ASSERT_EQ(g().奖励列表, expected);
        ASSERT_LE(g().发射次数, gacha::kShots);
        ASSERT_GE(g().持续次数, 0);
        launchesMax = std::max(launchesMax, g().发射次数);
    };
    while (g().局数 < boards + 1) {
        float x = fingers.rangeF(-3, 3), y = fingers.rangeF(-9.4f, -6.0f);
        pull(x, y);
        for (int i = 0; i < 2400 && g().同步 != gacha::空闲; ++i) {
            frames(1);
            watch();
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(g().同步, gacha::空闲) << "a shot that never ends";
        EXPECT_EQ(lit(), 0);
        for (int i = 0; i < 70; ++i) {
            frames(1);
            watch();
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(launchesMax, gacha::kShots);
    EXPECT_GT(uncovered, boards) << "the boards paid out something";
    std::printf("soak: %d boards, %d tiles uncovered, %zu rewards won\n", boards, uncovered, expected.size());
}

} // namespace
