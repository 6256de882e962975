// Expeditions as the player runs them on the real main screen: the stays, one cat per send and the
// hold that repeats, automatic boards and their allowance, the awards and the flying items, the
// offline parcels, the records a restart forgets, and the yarn-ball entries with their allowances.
#include "FieldFixture.h"

#include "core/GameMain.h"
#include "core/jiazaiBase.h"
#include "field/ItemMove.h"
#include "field/MaoAward.h"
#include "field/MaoJiao.h"
#include "field/otherGameLock.h"
#include "field/timeOverAward.h"

namespace {

using fieldtest::Field;
using fieldtest::record;
using Expedition = Field;

// Gives n cats that share one star count, have no experience and are not catgirls.
std::vector<fieldtest::Cat> plain(int n, int stars = 0) {
    return std::vector<fieldtest::Cat>(static_cast<size_t>(n), {stars, 0, false});
}

// A match screen that only notes that it was opened.
class FakeJiazai : public engine::ComponentOf<FakeJiazai, tovrel::jiazaiBase> {
public:
    static constexpr const char* kTypeName = "FakeJiazai";
    void setType(int) override {}
    void initJiazai() override {}
    void setRukou(int r) override { rukou = r; }
    // Zero until setRukou() is called, so a test can tell from it that an entry reached this
    // screen and which number it passed.
    int rukou = 0;
};

TEST_F(Expedition, AHandSentCatStaysItsTimeAndIsNotSentAgainUntilItHasPaid) {
    start(record(100, {{1, plain(1, 1)}}));
    tovrel::GameMain& g = game->gm();
    // Read just before the send with no frame in between, so overTime minus this is exactly the
    // length of the stay.
    double sentAt = game->scene().time().time;
    g.chuzhengzuoshang(false);
    ASSERT_EQ(g.chuzhengdemao.size(), 1u);
    EXPECT_DOUBLE_EQ(g.chuzhengdemao[0].overTime - sentAt, 20.0);
    EXPECT_TRUE(mj().list(1)[0].isExe);
    // The only white cat is away: a second send finds nobody.
    g.chuzhengzuoshang(false);
    EXPECT_EQ(g.chuzhengdemao.size(), 1u);

    // One second more than the 20 second stay. From here isExe is already false, and it is isJIshi
    // that keeps the cat from being sent while it walks home.
    game->seconds(21);
    auto* award = mj().list(1)[0].obj->getComponent<tovrel::MaoAward>();
    ASSERT_TRUE(award->isJIshi) << "the stay is over and the cat carries its award home";
    EXPECT_FALSE(mj().list(1)[0].isExe);
    // Carrying its award, it is still not free.
    g.chuzhengzuoshang(false);
    EXPECT_TRUE(g.chuzhengdemao.empty());

    game->seconds(20);
    EXPECT_FALSE(award->isJIshi);
    // The bank started at 100, and a white cat with one star brings 2.
    EXPECT_EQ(bank().food, 102);
    g.chuzhengzuoshang(false);
    EXPECT_EQ(g.chuzhengdemao.size(), 1u) << "home and paid, it can go again";
}

TEST_F(Expedition, EachBoardSendsItsOwnKindForItsOwnStay) {
    start(record(0, {{1, plain(1)}, {2, plain(1)}, {3, plain(1)}, {4, plain(1)}, {5, plain(1)}}));
    tovrel::GameMain& g = game->gm();
    // One reading serves all five sends, because no frame runs between them.
    double now = game->scene().time().time;
    g.chuzhengyouxia(false);
    g.chuzhengzuoxia(false);
    g.chuzhengyou(false);
    g.chuzhengzuo(false);
    g.chuzhengzuoshang(true);
    // Listed in the order of the calls above, with white last, because records are appended as
    // cats are sent. The white board is the one sent with true and expects 8 seconds, where the
    // hand-sent cat with one star, sent with false, expects 20.
    const std::pair<int, double> expected[] = {{2, 25}, {3, 30}, {4, 45}, {5, 60}, {1, 8}};
    ASSERT_EQ(g.chuzhengdemao.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g.chuzhengdemao[i].type, expected[i].first);
        EXPECT_EQ(g.chuzhengdemao[i].dian, expected[i].first);
        EXPECT_DOUBLE_EQ(g.chuzhengdemao[i].overTime - now, expected[i].second)
            << "board " << expected[i].first;
        auto* move = mj().list(expected[i].first)[0].obj->getComponent<tovrel::MaoMove>();
        // Boards are stored by kind code minus one, so the grey cat, kind 2, goes to index 1.
        engine::Vec2 board = g.zhipaiPoi[static_cast<size_t>(expected[i].first - 1)];
        EXPECT_FLOAT_EQ(move->terget.x, board.x);
        EXPECT_FLOAT_EQ(move->terget.y, board.y);
    }
}

TEST_F(Expedition, HoldingASendButtonSendsACatEveryTenthOfASecond) {
    start(record(0, {{1, plain(6)}}));
    play("hold node Main_t/Main/出征按钮/出征上 40\nwait 5\n");
    // The run covers the 40 held frames and is far shorter than a stay, so no record can have
    // ended and dropped out before the count.
    game->frames(50);
    const auto& r = game->gm().chuzhengdemao;
    ASSERT_GE(r.size(), 4u);
    ASSERT_LE(r.size(), 6u);
    for (size_t i = 1; i < r.size(); ++i) {
        // The cats are alike and stay equally long, so the difference between two end times is
        // also the time between their sends.
        double gap = r[i].overTime - r[i - 1].overTime;
        EXPECT_GE(gap, 0.1 - 1e-6);
        // Sends happen on frames, so a gap may run a little past a tenth of a second; the limit is
        // 0.1 + 0.025, or 0.125 seconds.
        EXPECT_LE(gap, 0.1 + 1.5 / 60);
    }
}

TEST_F(Expedition, AnAutomaticBoardSendsOneCatAtATimeAndItsCatsComeBackWhenItIsSwitchedOff) {
    tovrel::SaveRecord r = record(100, {{1, plain(4, 1)}});
    // A large allowance, so that it cannot run out and switch the board off during the test.
    r.自动 = 999;
    start(r);
    tovrel::GameMain& g = game->gm();
    play("tap node Main_t/bg_map/上\n");
    game->frames(3);
    ASSERT_TRUE(g.白猫自动);
    EXPECT_TRUE(g.paizi[0]->activeSelf());
    // Four cats with at most 16 frames between sends need 48 frames after the first one, so 80
    // leave room for all of them.
    game->frames(80);
    ASSERT_EQ(g.chuzhengdemao.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        // Times 60 turns seconds into frames. The lower bound of 6 frames is the tenth of a second
        // that a held button also keeps.
        double steps = (g.chuzhengdemao[i].overTime - g.chuzhengdemao[i - 1].overTime) * 60;
        EXPECT_GE(steps, 6 - 1e-3);
        EXPECT_LE(steps, 16 + 1e-3);
    }
    play("tap node Main_t/bg_map/上\n");
    game->frames(3);
    EXPECT_FALSE(g.白猫自动);
    EXPECT_FALSE(g.paizi[0]->activeSelf());
    // Switching the board off stops new sends but does not call back the cats already out; they
    // finish their stays and still pay.
    EXPECT_EQ(g.chuzhengdemao.size(), 4u);
    game->seconds(30);
    EXPECT_TRUE(g.chuzhengdemao.empty());
    EXPECT_EQ(bank().food, 108) << "four cats, two each";
}

TEST_F(Expedition, ABoardTapUnderAnOpenWindowBelongsToTheWindow) {
    tovrel::SaveRecord r = record(0, {{1, plain(1)}});
    r.自动 = 999;
    start(r);
    mj().增益窗口打开();
    game->frames(30);
    play("tap node Main_t/bg_map/上\n");
    game->frames(3);
    EXPECT_FALSE(game->gm().白猫自动);
}

TEST_F(Expedition, AnAutomaticBoardStopsWhenTheAllowanceIsSpent) {
    start(record(0, {{2, plain(2)}}));
    tovrel::GameMain& g = game->gm();
    // Set on the running game rather than in the record, so the board is switched on with nothing
    // left to spend.
    g.自动 = 0;
    g.开启自动(2);
    game->frames(2);
    EXPECT_FALSE(g.灰猫自动);
    EXPECT_FALSE(g.paizi[1]->activeSelf());
}

TEST_F(Expedition, ARestartForgetsStaysInProgressAndTheCatsComeHomeFree) {
    tovrel::SaveRecord r = record(0, {{1, plain(2)}});
    // The z count says one cat was away, yet no stay is restored from it: the list of stays is
    // empty and both cats are free to be sent.
    r.counts[0].z = 1; // one was away at the last save
    start(r);
    EXPECT_TRUE(game->gm().chuzhengdemao.empty());
    for (const tovrel::MaoXinXi& item : mj().list(1))
        EXPECT_FALSE(item.isExe);
}

TEST_F(Expedition, APlainCatsAwardIsItsKindItemAtTheBaseMultiplier) {
    start(record(0, {{4, plain(1, 3)}}));
    auto* award = mj().list(4)[0].obj->getComponent<tovrel::MaoAward>();
    // A value other than 1 has to be there beforehand, or the check could not show that
    // setAwardState() resets it for a plain cat.
    award->随机倍数 = 1.5f; // left from an earlier catgirl's draw
    award->setAwardState(true, true);
    EXPECT_FLOAT_EQ(award->随机倍数, 1.0f);
    ASSERT_TRUE(award->daoju);
    EXPECT_EQ(award->daoju->name(), "baoxiang");
    EXPECT_TRUE(award->daoju->activeSelf());
    EXPECT_EQ(award->奖励数(), 16);
}

// An item heading down-right: its offsets to the target cancel out in a plain sum.
TEST_F(Expedition, AFlyingItemArrivesOnlyWhenItIsThereAndPaysOnce) {
    start(record(0));
    engine::Node* main = tovrel::findNode(game->scene(), "Main_t/Main");
    engine::Node& item = game->scene().createNode("试飞", main);
    auto& fly = item.addComponent<tovrel::ItemMove>();
    game->frames(1);
    // Both targets get the same point, so the item flies straight there whichever of them it is
    // heading for.
    fly.terget1 = fly.terget2 = {1, -1, 0};
    fly.awardNum = 7;
    fly.isMove = true;
    game->frames(1);
    EXPECT_TRUE(fly.isMove) << "one step of 0.1 is not there yet";
    EXPECT_EQ(bank().food, 0);
    // The way is about 1.41 long, or 15 steps of 0.1. The frames left over show that the item does
    // not pay a second time, and that it is gone afterwards.
    game->frames(20);
    EXPECT_EQ(bank().food, 7);
    EXPECT_EQ(copies("试飞"), 0);
}

TEST_F(Expedition, ASecondItemWithinAFifthOfASecondPaysWithoutTheSound) {
    start(record(0));
    engine::Node* main = tovrel::findNode(game->scene(), "Main_t/Main");
    std::vector<tovrel::ItemMove*> items;
    for (int i = 0; i < 2; ++i) {
        engine::Node& n = game->scene().createNode("试飞", main);
        // The items start at heights 0 and 0.1 below a target at 0.5, so the second has one step
        // less to fly. That separates the two payments by far less than a fifth of a second.
        n.setLocalPosition({0, 0.1f * static_cast<float>(i), 0});
        items.push_back(&n.addComponent<tovrel::ItemMove>());
    }
    game->frames(1);
    for (auto* fly : items) {
        fly->terget1 = fly->terget2 = {0, 0.5f, 0};
        fly->awardNum = 3;
        fly->isMove = true;
    }
    game->frames(4);
    EXPECT_EQ(bank().food, 3) << "the nearer one is in";
    // The bank's mark of the last sound played. If it is unchanged after the second payment, that
    // payment made no sound.
    float sounded = bank().pre获得音效;
    game->frames(2);
    EXPECT_EQ(bank().food, 6);
    EXPECT_FLOAT_EQ(bank().pre获得音效, sounded);
}

TEST_F(Expedition, AnOpenMeowSourceMeowsAfterItsWaitAndDrawsTheNextOne) {
    start(record(0));
    auto* meow = tovrel::findNode(game->scene(), "bg_map/maojiao1")->getComponent<tovrel::MaoJiao>();
    ASSERT_NE(meow, nullptr);
    ASSERT_GE(meow->maojiao.size(), 11u);
    meow->initMaojiao();
    // preTime moves on when the source meows, so comparing it with this value tells silence from a
    // meow.
    float set = meow->preTime;
    game->seconds(4);
    EXPECT_FLOAT_EQ(meow->preTime, set) << "closed, it keeps quiet";
    meow->open();
    game->seconds(2);
    EXPECT_GT(meow->preTime, set);
    EXPECT_GE(meow->randTime, 7.5f);
    EXPECT_LE(meow->randTime, 13.0f);
    // The choice is an index into maojiao, which is why the list was checked for at least 11
    // entries above.
    EXPECT_GE(meow->当前, 0);
    EXPECT_LE(meow->当前, 10);
}

TEST_F(Expedition, ParcelsOnePerFullHalfHourAwayUpToTwenty) {
    // Minutes away, then parcels: 95 / 30 gives 3, 599 still gives 19, and 6000 would give 200 but
    // stops at 20. Minus 5 is a save stamped later than the clock, which gives none.
    const std::pair<int, int> cases[] = {{-5, 0},   {29, 0},   {30, 1},   {95, 3},
                                         {599, 19}, {600, 20}, {6000, 20}};
    for (auto [minutes, parcels] : cases) {
        tovrel::SaveRecord r = record(0);
        // outline holds the minute of the last save, so taking minutes off it makes the player's
        // absence that much longer.
        r.outline -= minutes;
        start(r);
        int shown = 0;
        for (engine::Node* p : tovrel::findNode(game->scene(), "Main_t/Main/时限奖励")->children())
            shown += p->activeSelf();
        EXPECT_EQ(shown, parcels) << minutes << " minutes away";
        game.reset();
    }
}

TEST_F(Expedition, AParcelPaysOnceAndTheFirstOneExplainsItself) {
    tovrel::SaveRecord r = record(100);
    // 65 minutes make two full half hours, so two parcels lie on the map, and each of them pays
    // 20.
    r.outline -= 65;
    r.growUp = 28; // level 10
    start(r);
    play("tap node Main_t/Main/时限奖励/1\nwait 100\n");
    game->frames(100);
    EXPECT_EQ(bank().food, 120);
    EXPECT_EQ(mj().第一次获取时间收益, 0);
    EXPECT_NE(mj().提示窗口文本.find("离线时间"), std::string::npos);
    // Emptied here so that a second explanation would show up as new text at the end.
    mj().提示窗口文本.clear();
    // The explanation window is closed first so that the taps after it reach the map. The tap at
    // the world position then tries the spot of the parcel already taken; had it paid again, the
    // total would be 160 instead of 140.
    play("tap node Main_t/Main/Canvas/tishichuangkouguanbi\nwait 30\ntap world 1.3 4.15\nwait 2\n"
         "tap node Main_t/Main/时限奖励/2\nwait 200\n");
    game->frames(200); // the second parcel lies far from the counter
    EXPECT_EQ(bank().food, 140) << "the first spot is empty now; the second parcel pays";
    EXPECT_TRUE(mj().提示窗口文本.empty()) << "explained once";
}

TEST_F(Expedition, NormalEntriesCountUntilTheDayIsUsedUpAndOpenTheMatchOnceItExists) {
    start(record(0));
    tovrel::GameMain& g = game->gm();
    // A loading template without a match behind it, as in a build without the yarn-ball game.
    engine::Node& bare = game->scene().createNode("jiazai (no match)");
    bare.setActive(false);
    g.jiazaiObj = &bare;
    // Without a match there is no end of play to wait for, so each call counts at once and ten of
    // them use up the day. The eleventh leaves the count at 10 and offers more entries instead.
    for (int i = 0; i < 10; ++i)
        g.qingzishangchang();
    EXPECT_EQ(g.curCZsize, 10);
    EXPECT_EQ(mj().提示文本, tovrel::GameMain::kMatchComing);
    g.qingzishangchang();
    EXPECT_EQ(g.curCZsize, 10);
    EXPECT_EQ(mj().奖励窗口文本, "今日进入次数已用完了喵~, 是否观看广告增加10次进入机会？");

    // With a match behind the loading screen, an entry opens it and the match's end counts it.
    g.curCZsize = 0;
    engine::Node& loading = game->scene().createNode("jiazai");
    loading.addComponent<FakeJiazai>();
    loading.setActive(false);
    g.jiazaiObj = &loading;
    g.qingzishangchang();
    EXPECT_EQ(g.curCZsize, 0);
    FakeJiazai* opened = nullptr;
    // The entry opens a copy and leaves the template as it is, so the template itself has to be
    // skipped or the search could find it instead.
    game->scene().forEachNode([&](engine::Node& n) {
        if (&n != g.jiazaiObj.get())
            if (auto* j = n.getComponent<FakeJiazai>()) opened = j;
    });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->rukou, 1);
}

TEST_F(Expedition, TheStoresEntryButtonAndTheMenusBallShareTheDaysEntriesItsLabelCounts) {
    start(record(0));
    // Without a match behind the loading screen each entry only counts, so both taps reach the screen.
    engine::Node& bare = game->scene().createNode("jiazai (no match)");
    bare.setActive(false);
    game->gm().jiazaiObj = &bare;
    play("wait 5\ntap node Main_t/Main/Canvas/store/chuzheng\nwait 40\n"
         "tap node Main_t/Main/Canvas/菜单/anniu_tanqiu\nwait 5\n");
    game->frames(60);
    // Both buttons add to the same counter, so the store's label shows 10 - 2 = 8 entries left.
    EXPECT_EQ(game->gm().curCZsize, 2);
    EXPECT_EQ(mj().提示文本, tovrel::GameMain::kMatchComing);
    EXPECT_EQ(game->label("Main_t/Main/Canvas/store/chuzheng/Text"), "8");
}

TEST_F(Expedition, PkEntriesNeedTheLockOpenAndADailyPlayLeft) {
    start(record(0));
    tovrel::GameMain& g = game->gm();
    auto* lock = tovrel::findNode(game->scene(), "Main_t/Main/Canvas/shezhi/Content/otherGame")
                     ->getComponent<tovrel::otherGameLock>();
    ASSERT_NE(lock, nullptr);
    lock->setLockState(false);
    EXPECT_TRUE(lock->node().findChild("background")->activeSelf());
    // pkSize counts the plays left. Behind the closed lock an attempt costs nothing; once it is
    // open, two attempts bring the count to 0, and a third keeps it there and offers an entry for
    // an advert.
    g.pkSize = 2;
    g.gamePlay();
    EXPECT_EQ(g.pkSize, 2);
    EXPECT_EQ(mj().提示文本, "等级不足");

    lock->setLockState(true);
    EXPECT_FALSE(lock->node().findChild("background")->activeSelf());
    g.gamePlay();
    g.gamePlay();
    EXPECT_EQ(g.pkSize, 0);
    g.gamePlay();
    EXPECT_EQ(g.pkSize, 0);
    EXPECT_EQ(mj().奖励窗口文本, "喵喵提示: 今日免费次数已用完, 是否观看广告进入？");
}

} // namespace
