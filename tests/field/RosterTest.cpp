// The roster's store and merges: prices by row, the yellow chance, refusals, which cats a merge
// takes, buying experience, meow-source unlocks and sorting more cats than the roster's limit.
#include "FieldFixture.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"

#include "services/Layout.h"

#include "engine/render/Drawable.h"

#include <set>

namespace {

using fieldtest::Field;
using fieldtest::record;
using Roster = Field;

// Reads the price from the shipped table, so the expected values follow the game's data when
// prices change. The row and column must exist there.
int table(const char* column, int row) {
    auto doc = nlohmann::json::parse(
        coretest::slurp(std::filesystem::path(TOVREL_ASSET_DIR) / "Config/consume.json"));
    return *tovrel::ConfigTables::cellInt(doc, row, column);
}

// Plain whites without experience, all with the same stars. Two stars is full for a white, so
// whites(n, 2) are ready to merge.
std::vector<fieldtest::Cat> whites(int n, int stars = 0) {
    return std::vector<fieldtest::Cat>(static_cast<size_t>(n), {stars, 0, false});
}

TEST_F(Roster, TheNextCatCostsTheRowOfHowManyOfItsKindThereAre) {
    start(record(100));
    // 0 and 1 cats share row 1; the row never passes the roster limit.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {5, 5}, {30, 30}, {44, 30}};
    for (auto [count, row] : cases) {
        // Only the counts are set and no cats are made, as the price depends on the count alone.
        // The row is the count held between 1 and 30, so 0 reads row 1 and 44 reads row 30.
        mj().counts(1).y = static_cast<float>(count);
        mj().counts(4).y = static_cast<float>(count);
        EXPECT_EQ(mj().getBaimaoNum(), table("baimao", row)) << count;
        EXPECT_EQ(mj().getHongmaoNum(), table("hongmao", row)) << count;
    }
}

TEST_F(Roster, BuyingAWhiteCatPaysItsPriceAndPutsItInFrontOfTheOrangeCat) {
    start(record(100));
    mj().addBaimao();
    EXPECT_EQ(mj().mZhi.ziyuan, 100 - table("baimao", 1));
    EXPECT_EQ(mj().baimao.y, 1);
    ASSERT_EQ(mj().baimaoList.size(), 1u);
    engine::Vec3 at = mj().baimaoList[0].obj->localPosition();
    // At the orange cat's feet it would stand hidden behind it: it comes out just below them.
    engine::Vec3 feet = mj().node().localPosition();
    EXPECT_EQ(at, engine::Vec3(feet.x, feet.y - 0.6f, 10));
    EXPECT_EQ(mj().猫总数(), 1);
    EXPECT_EQ(bank().maoNum(), 1);
    EXPECT_EQ(game->label("Main_t/Main/Canvas/maoshuliang/text"), "1");
    // The label already shows the price of the next cat. With one white in the roster that is
    // still row 1, the same as was just paid.
    EXPECT_EQ(game->label("Main_t/Main/Canvas/store/baimao/Text"), std::to_string(table("baimao", 1)));
}

TEST_F(Roster, AYellowRollGivesAFreeYellowCatInstead) {
    // The 250 passed to start is the one difference from the purchase above that matters: it makes
    // the roll yellow, so nothing is paid and the white count stays at 0.
    start(record(100), 250);
    mj().addBaimao();
    EXPECT_EQ(mj().mZhi.ziyuan, 100);
    EXPECT_EQ(mj().baimao.y, 0);
    EXPECT_EQ(mj().huangmao.y, 1);
    EXPECT_EQ(mj().huangmaoList.size(), 1u);
}

TEST_F(Roster, RefusalsForAFullRosterAndForTooFewResources) {
    // 28 whites and 2 blacks fill the roster of 30. The million resources rule out a refusal over
    // price, and the whites' two stars make them ready for the merge below.
    start(record(1'000'000, {{1, whites(28, 2)}, {2, whites(2)}}));
    mj().addBaimao();
    EXPECT_EQ(mj().提示文本, "已达到最大上限, 请选择升级猫咪！");
    EXPECT_EQ(mj().baimao.y, 28);
    mj().addHeimao();
    EXPECT_EQ(mj().heimao.y, 3) << "a merge still goes through with 30 cats";

    start(record(5));
    mj().addBaimao();
    EXPECT_EQ(mj().奖励窗口文本, "资源不足了喵~, 是否观看广告以获得 200 资源？");
    EXPECT_EQ(mj().baimao.y, 0);
}

TEST_F(Roster, OneOfferAtATimeAndOnlyItsConfirmRunsItsAction) {
    start(record(5));
    int asked = 0;
    // Stands in for the video and counts the requests, so the test can tell closing an offer from
    // confirming it.
    game->app->bindings().add("GameMain.播放广告", [&](engine::Node&, const nlohmann::json& a) {
        EXPECT_EQ(a, 5);
        ++asked;
    });
    mj().addBaimao();
    std::string first = mj().奖励窗口文本;
    // With nothing left, Big must make an offer of its own, which is the second one here.
    setTotal(0);
    mj().Big();
    EXPECT_EQ(mj().奖励窗口文本, first) << "the second offer is dropped while the first is open";
    mj().奖励窗口关闭();
    EXPECT_EQ(asked, 0) << "closing does not watch the video";
    mj().Big();
    // Big's offer ends in a space and the white cat's does not; this is how the text tells which
    // of the two is open.
    EXPECT_EQ(mj().奖励窗口文本, "资源不足了喵~, 是否观看广告以获得 200 资源？ ");
    mj().奖励窗口点击();
    EXPECT_EQ(asked, 1);
}

TEST_F(Roster, ABlackMergeTakesOnlyFreePlainFullStarWhites) {
    start(record(1000, {{1, {{2, 0, false}, {2, 0, false}, {2, 0, true}}}}));
    // The catgirl was given last but stands first in the list, so indexes 1 and 2 are the plain
    // whites.
    ASSERT_EQ(cat(1, 0).拟态, 1) << "catgirls come first";
    // One of the two plain whites is now busy. That leaves a single free one where a merge needs
    // two, and the refusal must cost nothing.
    mj().baimaoList[1].isExe = true;
    mj().addHeimao();
    EXPECT_EQ(mj().提示文本, "没有可以升级的猫咪！\n需要2只满级的小白猫哦~");
    EXPECT_EQ(mj().baimaoList.size(), 3u);
    EXPECT_EQ(mj().mZhi.ziyuan, 1000);
}

TEST_F(Roster, TwoFullStarWhitesBecomeABlackCatWhereTheFirstStood) {
    start(record(1000, {{1, {{2, 0, false}, {1, 0, false}, {2, 0, false}}}}));
    // The nodes are taken before the merge, which removes both cats from the list. Index 1 has one
    // star only, so the merge has to skip it and pair 0 with 2.
    engine::Node* first = mj().baimaoList[0].obj.get();
    engine::Node* second = mj().baimaoList[2].obj.get();
    first->setLocalPosition({-1, -1, 10});
    second->setLocalPosition({1, 1, 10});
    mj().addHeimao();
    EXPECT_EQ(mj().baimao.y, 1);
    EXPECT_EQ(mj().heimao.y, 1);
    ASSERT_EQ(mj().heimaoList.size(), 1u);
    EXPECT_EQ(mj().heimaoList[0].obj->localPosition(), engine::Vec3(-1, -1, 10));
    EXPECT_EQ(mj().mZhi.ziyuan, 1000 - table("heimao", 1));
    EXPECT_EQ(mj().猫总数(), 2);
    EXPECT_EQ(bank().maoNum(), 2);
    engine::Node* spark = lastCopy("升级黑(Clone)");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->localPosition().xy(), engine::Vec2(1, 1)) << "from the second cat";
    EXPECT_EQ(spark->getComponent<tovrel::shengjiMoveBase>()->mubiaodian, engine::Vec2(-1, -1));
    game->frames(70);
    EXPECT_EQ(copies("升级黑(Clone)"), 0) << "a spark lasts a second";
}

TEST_F(Roster, EverySaveOfAPurchaseOrMergeHoldsTheWholeOperation) {
    // (operation, a save written just before, so the operation falls inside the 5-s window)
    const std::pair<const char*, bool> cases[] = {
        {"buy", false}, {"buy", true}, {"merge", false}, {"merge", true}};
    for (auto [what, inWindow] : cases) {
        std::string name = std::string(what) + (inWindow ? " inside the window" : "");
        start(record(1000, {{1, {{2, 0, false}, {2, 0, false}}}}));
        // Longer than the 5-s window, so any save made at the start is behind us and the next may
        // be written at once.
        game->seconds(6);
        if (inWindow) {
            // This save opens a new window, so the operation that follows has to wait for its turn
            // to be written.
            game->gm().saveData();
            game->frames(1);
        }
        // What a purchase or merge changes, as the file holds it: the resources, kept there as
        // text, and the two counts. A record without heimao counts as no black cats.
        auto state = [&](const nlohmann::json& rec) {
            return std::tuple(rec["ziyuan"].get<std::string>(), rec["baimao"]["len"].get<int>(),
                              rec.contains("heimao") ? rec["heimao"]["len"].get<int>() : 0);
        };
        auto before = state(coretest::saved(dir, "MaoXinxi"));
        if (std::string(what) == "buy")
            mj().addBaimao();
        else
            mj().addHeimao();
        // The same three values from the running game, straight after the operation and before a
        // frame has passed.
        auto after = std::tuple(std::to_string(mj().mZhi.ziyuan), static_cast<int>(mj().baimao.y),
                                static_cast<int>(mj().heimao.y));
        ASSERT_NE(before, after) << name;
        // Whenever the process could die, the file holds the state before or after, never a mix.
        bool written = false;
        // Six seconds outlast the window, so even a delayed save must appear within the loop.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            game->frames(1);
            auto now = state(coretest::saved(dir, "MaoXinxi"));
            ASSERT_TRUE(now == before || now == after) << name << " at frame " << frame;
            written = written || now == after;
        }
        EXPECT_TRUE(written) << name;
        game.reset();
    }
}

TEST_F(Roster, ExperienceIsBoughtOnlyWithMoreThanItsPrice) {
    // A white cat with one star pays E × 1 × 2 × 2 a bit; a blue catgirl with none E × 3 × 2 × 10.
    start(record(4, {{1, {{1, 0, false}}}, {3, {{3, 35, false}, {4, 0, false}, {0, 0, true}}}}));
    // E is 1 here, so a point costs 1 × 1 × 2 × 2 = 4. A total of 4 buys nothing, while 5 buys one
    // point and leaves 1.
    auto& white = cat(1, 0);
    mj().增加猫经验(&white.node());
    EXPECT_EQ(white.经验, 0) << "exactly the price buys nothing";
    setTotal(5);
    mj().增加猫经验(&white.node());
    EXPECT_EQ(white.经验, 1);
    EXPECT_EQ(mj().mZhi.ziyuan, 1);

    setTotal(1'000'000);
    // After sorting, the catgirl is at index 0 and these two are the plain blues: one with three
    // stars and 35 points, one with four stars. Neither may gain anything or cost anything.
    for (size_t i : {1u, 2u}) {
        auto& blue = cat(3, i);
        int stars = blue.星级, exp = blue.经验;
        mj().增加猫经验(&blue.node());
        EXPECT_EQ(std::make_pair(blue.星级, blue.经验), std::make_pair(stars, exp)) << "blue cat " << i;
    }
    EXPECT_EQ(mj().mZhi.ziyuan, 1'000'000);
    auto& girl = cat(3, 0);
    ASSERT_EQ(girl.拟态, 1);
    mj().增加猫经验(&girl.node());
    // E is 3 for this catgirl, so the point costs 180 and 999,820 remain.
    EXPECT_EQ(mj().mZhi.ziyuan, 1'000'000 - 3 * 3 * 2 * 10);

    // The 35th point turns into a star and the experience starts again from 0.
    white.经验 = 34;
    mj().增加猫经验(&white.node());
    EXPECT_EQ(std::make_pair(white.星级, white.经验), std::make_pair(2, 0)) << "the last point gives a star";
}

TEST_F(Roster, MeowSourcesUnlockEachTimeTheCountReachesTheirMark) {
    start(record(1000, {{1, whites(7)}}));
    auto& gm = game->gm();
    EXPECT_EQ(gm.maojiao, 1) << "the first cat re-created opened source 1";
    mj().addBaimao();
    EXPECT_EQ(gm.maojiao, 2);
    // Going down to 7 and back to 8 reaches the same mark twice, and each arrival opens another
    // source.
    mj().放逐猫咪(mj().baimaoList[0].obj.get());
    EXPECT_EQ(mj().猫总数(), 7);
    mj().addBaimao();
    EXPECT_EQ(gm.maojiao, 3) << "back to 8 unlocks again";
}

TEST_F(Roster, ReleasingACatgirlTakesHerOutOfBothCounts) {
    start(record(1000, {{2, {{0, 0, true}, {1, 0, false}}}}));
    mj().放逐猫咪(mj().heimaoList[0].obj.get());
    // x counts the catgirls of a kind and y the plain cats, so only x may drop.
    EXPECT_EQ(mj().heimao.x, 0);
    EXPECT_EQ(mj().heimao.y, 1);
    EXPECT_EQ(mj().猫总数(), 1);
    EXPECT_EQ(bank().maoNum(), 1);
}

TEST_F(Roster, PrizeCatsPastTheLimitAreSortedLikeTheRest) {
    // The store stops at these 30, but prizes are let past it. Every other prize is a catgirl,
    // which makes three of the six.
    start(record(1000, {{1, whites(30)}}));
    for (int i = 0; i < 6; ++i)
        mj().直接new一个猫(3, {0.2f * static_cast<float>(i), -2.0f}, i % 2 == 0);
    EXPECT_EQ(mj().猫总数(), 36);
    EXPECT_EQ(mj().lanmao.x, 3);
    mj().initLayout();
    game->frames(2);
    // A set drops duplicates, so 36 entries for 36 cats mean that no two share a sorting order.
    std::set<int> orders;
    for (int k = 1; k <= 5; ++k)
        for (const auto& item : mj().list(k))
            orders.insert(item.obj->getComponent<engine::render::SortingGroup>()->sortingOrder);
    EXPECT_EQ(orders.size(), 36u) << "every cat has a place of its own";
    EXPECT_GE(mj().node().getComponent<tovrel::Layout>()->maoObj.size(), 36u);
}

// Prizes stop at the most the roster holds, so that every save play makes loads whole.
TEST_F(Roster, PrizeCatsStopAtTheMostARosterHolds) {
    // One place is left. The first prize takes it, and the next gets null and must leave both
    // counts as they were.
    start(record(1000, {{5, whites(tovrel::RosterRules::kMostCats - 1)}}));
    EXPECT_NE(mj().直接new一个猫(5, {0, -2.0f}, false), nullptr);
    EXPECT_EQ(mj().直接new一个猫(5, {0, -2.0f}, true), nullptr);
    EXPECT_EQ(mj().huangmao.y, tovrel::RosterRules::kMostCats);
    EXPECT_EQ(mj().huangmao.x, 0);
    EXPECT_EQ(mj().猫总数(), tovrel::RosterRules::kMostCats);
    // Quitting writes the save, which is then read back to show that a roster at its limit loads
    // with nothing rejected.
    game->quit();
    auto rec = coretest::saved(dir, "MaoXinxi");
    tovrel::SaveRecord back;
    auto rep = back.read(rec);
    EXPECT_TRUE(rep.rejected.empty());
    // This array counts from 0, so the yellow cats, kind 5, are at index 4.
    EXPECT_EQ(back.counts[4].y, tovrel::RosterRules::kMostCats);
}

} // namespace
