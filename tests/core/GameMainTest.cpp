// The main scene's spine played headless: a new game, days passing, saving and its mends,
// damaged saves and tables, the clock, the mini-game bridge and the window closer.
#include "CoreFixture.h"
#include "PanelProbe.h"

#include "core/MaoMoveBase.h"
#include "core/shooterSystemBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "services/SoundManager.h"

#include <cstdlib>
#include <map>
#include <sys/wait.h>

using coretest::Game;
using coretest::saved;
namespace fs = std::filesystem;

namespace {

using Spine = coretest::FolderTest;

// Start-up clocks three days apart. kMay1 also decides the names of files kept aside: 10:00:00 on
// 1 May becomes the suffix 20240501-100000.
constexpr const char* kMay1 = "2024-05-01T10:00:00";
constexpr const char* kMay4 = "2024-05-04T10:00:00";

// Gives a node a real MaoMoveBase, so the save code can read 星级, 经验 and 拟态 from a cat the test
// made itself.
struct TestCat : engine::ComponentOf<TestCat, tovrel::MaoMoveBase> {
    static constexpr const char* kTypeName = "TestCat";
};
// Receives what setBiSaiInfo hands to the launcher, so the test can read back the target and the
// time limit.
struct TestLauncher : engine::ComponentOf<TestLauncher, tovrel::shooterSystemBase> {
    static constexpr const char* kTypeName = "TestLauncher";
};
// Counts pointer exits on its node, which shows whether a held button was let go.
struct ExitProbe : engine::ComponentOf<ExitProbe> {
    static constexpr const char* kTypeName = "ExitProbe";
    int exits = 0;
    void onPointerExit(const engine::PointerEvent&) override { ++exits; }
};

// A good record of a game in progress, for the load tests.
nlohmann::ordered_json goingRecord() {
    tovrel::SaveRecord r;
    r.growUp = 40;
    // Deliberately unlike a new game, which starts with 50 here and with gameSize 1, so a test can
    // tell a loaded record from a fresh one.
    r.ziyuan = 123456;
    r.isOnePlay = 0;
    r.gameTime = 739007; // 2024-05-01
    r.gameSize = 17;
    r.总游戏时间 = 12;
    r.counts[0] = {0, 2, 0};
    r.关卡进度 = {3, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    r.outline = 1064169000;
    // The ordered JSON type keeps the members in the order they were written. The cut-short test
    // depends on this: the fields it expects back must stand before "baimao" in the text.
    return r.toJson();
}

TEST_F(Spine, FreshFolderStartsANewGameAndWritesBothFiles) {
    Game g(dir, kMay1);
    g.seconds(1);
    auto rec = saved(dir, "MaoXinxi");
    ASSERT_TRUE(rec.is_object());
    // The resource total is stored as a string while the other numbers are plain JSON numbers, so
    // comparing with the number 50 would fail.
    EXPECT_EQ(rec["ziyuan"], "50");
    EXPECT_EQ(rec["isOnePlay"], 0);
    EXPECT_EQ(rec["pksize"], 999);
    EXPECT_EQ(rec["tingzhi"], 1) << "every new game has the stop-moving feature";
    EXPECT_EQ(rec["zidong"], 999);
    for (auto& [k, v] : rec["guanqiajindu"].items())
        EXPECT_EQ(v, 1) << k;
    auto tasks = saved(dir, "newComponent");
    // The task file holds one entry per row of the task table, keyed from "1", even before any
    // task has been touched.
    EXPECT_EQ(tasks.size(), static_cast<size_t>(tovrel::ConfigTables::rowCount(g.config().task)));
    EXPECT_EQ(tasks["1"]["info"], 1);

    EXPECT_EQ(g.roster().mZhi.ziyuan, 50);
    EXPECT_EQ(g.label("Main_t/Main/Canvas/biaoti/xianshi"), "第0天");
    // The first day check only takes the day; it resets nothing.
    EXPECT_EQ(g.gm().gameTime, g.scene().calendar().days());
    EXPECT_EQ(g.gm().pkSize, 999);
    EXPECT_EQ(g.gm().总游戏时间, 0);
    EXPECT_FALSE(tovrel::startupError(g.scene()));
}

TEST_F(Spine, ANewGameStartingAtTimeZeroIsSavedAtOnceAndHasNoParcels) {
    Game g(dir, kMay1);
    // In a window the first frame may run no physics step, so start-up meets the clock at 0.
    g.scene().time().time = -g.scene().time().fixedDeltaTime;
    g.frames(1);
    // Makes sure the set-up worked: the clock began one fixed step below zero and one frame added
    // that step, so start-up really saw 0.
    ASSERT_EQ(g.scene().time().time, 0.0);
    EXPECT_TRUE(saved(dir, "MaoXinxi").is_object()) << "written at once, not after the save window";
    // The leaving time equals the present minute, so the time away is 0 minutes and no parcel can
    // be due.
    EXPECT_EQ(g.roster().上次下线时间, engine::DateTime::parse(kMay1)->wholeMinutes());
    int shown = 0;
    for (engine::Node* p : tovrel::findNode(g.scene(), "时限奖励")->children())
        shown += p->activeSelf();
    EXPECT_EQ(shown, 0) << "a new player has been away for no time at all";
}

// The first game leaves a save dated 1 May and the second opens it on 4 May. The counter goes from
// 0 to 10 once, not to 30, and the daily values are set anew.
TEST_F(Spine, ThreeDaysAwayCountOneRollover) {
    {
        // The inner block destroys the first game before the second one opens the same folder.
        Game g(dir, kMay1);
        g.seconds(2);
        g.quit();
    }
    Game g(dir, kMay4);
    g.seconds(2);
    EXPECT_EQ(g.gm().总游戏时间, 10);
    EXPECT_EQ(g.gm().pkSize, 20);
    EXPECT_EQ(g.gm().限制广告, 15);
    EXPECT_EQ(g.roster().每日抽奖次数, 10);
    EXPECT_EQ(g.roster().每日赠送, 1);
    EXPECT_EQ(g.label("Main_t/Main/Canvas/biaoti/xianshi"), "第10天");
    EXPECT_EQ(g.roster().mZhi.ziyuan, 50) << "no second first-run grant";
    // Running on within the same date must not count the day again, neither in memory nor in the
    // file.
    g.seconds(4);
    EXPECT_EQ(g.gm().总游戏时间, 10);
    EXPECT_EQ(saved(dir, "MaoXinxi")["allgamesize"], 10);
}

TEST_F(Spine, ASaveInsideTheWindowIsWrittenWhenTheWindowEnds) {
    Game g(dir, kMay1);
    g.seconds(11); // past the start-up writes and their window
    g.gm().gameSize = 7;
    g.gm().saveData();
    EXPECT_NE(saved(dir, "MaoXinxi")["gamesize"], 7) << "a request is written at the end of the frame";
    g.frames(1);
    EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 7);
    g.seconds(2);
    g.gm().gameSize = 8;
    g.gm().saveData();
    EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 7) << "at most one write per 5 s";
    // Counted from the last write, 2 + 2.9 = 4.9 s is still inside the 5 s window. The next 0.2 s
    // makes 5.1 s, and the held-back request goes out without another call to saveData.
    g.seconds(2.9);
    EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 7);
    g.seconds(0.2);
    EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 8) << "the remembered request is written";
}

TEST(Saving, PauseBackgroundAndQuitWriteAtOnce) {
    // Each event must flush a request that the write window is still holding back, since the game
    // may get no further frame in which to do it.
    const std::pair<const char*, std::function<void(Game&)>> events[] = {
        {"pause", [](Game& g) { g.app->setPaused(true); }},
        {"background", [](Game& g) { g.app->setFocused(false); }},
        {"quit", [](Game& g) { g.quit(); }},
    };
    for (auto& [what, event] : events) {
        // Every event gets its own folder, so a file written for one event cannot satisfy the
        // check for the next.
        auto dir = coretest::freshFolder(what);
        Game g(dir, kMay1);
        g.seconds(6);
        g.gm().gameSize = 31;
        g.gm().saveData(); // inside the window: remembered only
        // The file still holds a new game's value of 1, which proves that the 31 found afterwards
        // was written by the event and not by saveData.
        EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 1) << what;
        event(g);
        EXPECT_EQ(saved(dir, "MaoXinxi")["gamesize"], 31) << what;
        fs::remove_all(dir);
    }
}

TEST_F(Spine, AnUnreadableSaveIsKeptAsideBeforeANewGame) {
    coretest::spit(dir / "MaoXinxi", "this is not a save");
    Game g(dir, kMay1);
    g.seconds(1);
    // The kept copy is named after the save file plus the game clock's date and time, and its
    // content must be unchanged.
    EXPECT_EQ(coretest::slurp(dir / "MaoXinxi.unreadable-20240501-100000"), "this is not a save");
    EXPECT_EQ(saved(dir, "MaoXinxi")["ziyuan"], "50");
}

TEST_F(Spine, ASaveThatIsThereButIsNoRecordIsKeptAsideBeforeANewGame) {
    // These inputs fail in different ways: the first two decode to valid JSON that is not a usable
    // record, the last two hold no text at all. Each must end in a kept copy and a new game.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a record without growUp",
         tovrel::SaveFile::encode(R"({"ziyuan":"999999","baimao":{"nitai":0,"len":5,"czlen":0}})")},
        {"an empty object", tovrel::SaveFile::encode("{}")},
        {"an empty file", ""},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        // The previous round removed the folder, so it has to be made again before the save is
        // planted.
        fs::create_directories(dir);
        coretest::spit(dir / "MaoXinxi", c.bytes);
        {
            Game g(dir, kMay1);
            g.seconds(1);
        }
        fs::path aside = dir / "MaoXinxi.unreadable-20240501-100000";
        EXPECT_TRUE(fs::exists(aside)) << c.what;
        // Compared byte for byte with what was planted, so for the empty file the copy must exist
        // and be empty too.
        EXPECT_EQ(coretest::slurp(aside), c.bytes) << c.what;
        EXPECT_EQ(saved(dir, "MaoXinxi")["ziyuan"], "50") << c.what;
        fs::remove_all(dir);
    }
}

TEST_F(Spine, ACutShortSaveLoadsWhatItCan) {
    // The compact form matters: with blanks after the colon the search for "baimao":{ below would
    // find nothing.
    std::string text = engine::json::writeCompact(goingRecord());
    // The searched text is 10 characters long, so adding 14 keeps the opening brace and four more
    // characters. The record therefore breaks off inside the baimao object, with everything before
    // it whole.
    std::string cut = tovrel::SaveFile::encode(text.substr(0, text.find("\"baimao\":{") + 14));
    coretest::spit(dir / "MaoXinxi", cut);
    Game g(dir, kMay1);
    g.frames(2);
    EXPECT_EQ(g.roster().mZhi.ziyuan, 123456);
    EXPECT_EQ(g.roster().growUp, 40);
    EXPECT_EQ(g.gm().gameSize, 17);
    EXPECT_EQ(g.gm().isOnePlay, 0) << "no new game over a damaged save";
    EXPECT_EQ(g.roster().baimao.y, 0) << "the cut member is lost, not half-read";
    // The damaged original is kept even though most of it could be loaded, because the next save
    // replaces it with only what was recovered.
    EXPECT_EQ(coretest::slurp(dir / "MaoXinxi.unreadable-20240501-100000"), cut);
    g.quit();
    EXPECT_EQ(saved(dir, "MaoXinxi")["ziyuan"], "123456");
}

TEST_F(Spine, ParcelsPileUpOnePerHalfHourAway) {
    // Whole half hours count and the number stops at 20: 95 ÷ 30 gives 3, 600 ÷ 30 gives 20, and
    // 6000 ÷ 30 would give 200 but still shows 20.
    const std::pair<int, int> cases[] = {{10, 0}, {95, 3}, {600, 20}, {6000, 20}};
    for (auto [minutes, parcels] : cases) {
        auto rec = goingRecord();
        // outline is the time of leaving in whole minutes, so subtracting from the start clock
        // sets how long the player was away.
        rec["outline"] = engine::DateTime::parse(kMay1)->wholeMinutes() - minutes;
        coretest::spit(dir / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(rec)));
        Game g(dir, kMay1);
        g.frames(1);
        int shown = 0;
        for (engine::Node* p : tovrel::findNode(g.scene(), "时限奖励")->children())
            shown += p->activeSelf();
        EXPECT_EQ(shown, parcels) << minutes << " minutes";
    }
}

TEST_F(Spine, AMissingTableStopsStartUpAndTouchesNoSave) {
    // Works on a copy of the assets, so a table can be deleted without touching the folder the
    // other tests use.
    auto assets = coretest::freshFolder("assets");
    fs::copy(fs::path(TOVREL_ASSET_DIR) / "scenes", assets / "scenes", fs::copy_options::recursive);
    for (const char* folder : {"Config", "prefabs", "anim"})
        fs::copy(fs::path(TOVREL_ASSET_DIR) / folder, assets / folder, fs::copy_options::recursive);
    fs::remove(assets / "Config" / "jumao.json");
    std::string before = tovrel::SaveFile::encode(engine::json::writeCompact(goingRecord()));
    coretest::spit(dir / "MaoXinxi", before);

    Game g(dir, kMay1, {assets});
    g.frames(3);
    EXPECT_EQ(tovrel::startupError(g.scene()), "table \"Config/jumao\" is missing");
    EXPECT_TRUE(g.app->quitRequested());
    // Pausing and quitting are events that otherwise write at once. After a failed start they must
    // write nothing, or an unloaded state would replace the player's good save.
    g.app->setPaused(true);
    g.quit();
    EXPECT_EQ(coretest::slurp(dir / "MaoXinxi"), before);
    EXPECT_FALSE(fs::exists(dir / "newComponent"));
    fs::remove_all(assets);
}

TEST_F(Spine, TheHourlyTickRaisesTheDayCounter) {
    Game g(dir, kMay1);
    g.seconds(1.5);
    auto& gm = g.gm();
    // Seconds and minutes both stand at their last value, so a single tick carries all the way: 59
    // to 0, 59 to 0, and the day counter from 4 to 5.
    gm.秒 = 59;
    gm.分数时间 = 59;
    gm.总游戏时间 = 4;
    float last = gm.上一秒;
    // Runs frame by frame until 上一秒 changes, so exactly one tick has happened when the values are
    // checked.
    while (gm.上一秒 == last)
        g.frames(1);
    EXPECT_EQ(gm.秒, 0);
    EXPECT_EQ(gm.分数时间, 0);
    EXPECT_EQ(gm.总游戏时间, 5);
    EXPECT_EQ(g.label("Main_t/Main/Canvas/biaoti/xianshi"), "第5天");
    EXPECT_EQ(g.label("Main_t/Main/Canvas/biaoti/Text"), "0") << "minutes of the hour";
    EXPECT_GT(gm.上一秒 - last, 1.0f) << "a tick is at least one second";
}

TEST_F(Spine, SettlingAMiniGameAward) {
    Game g(dir, kMay1);
    g.seconds(1);
    auto& gm = g.gm();
    gm.qingsuan();
    EXPECT_TRUE(g.roster().提示窗口文本.empty()) << "nothing to pay, no prompt";
    EXPECT_EQ(g.roster().mZhi.ziyuan, 50);
    gm.getAward = 300;
    gm.qingsuan();
    EXPECT_EQ(g.roster().提示窗口文本, "本次橘猫出征获得了 300 资源, 加油吧, 大橘！");
    EXPECT_EQ(g.roster().mZhi.ziyuan, 350);
    // The award is cleared once paid. As the first call showed, settling at 0 pays nothing and
    // gives no prompt, so the same award cannot be paid twice.
    EXPECT_EQ(gm.getAward, 0);
}

TEST_F(Spine, MatchRowsFollowTheCountersAndFallBackToTheLastRow) {
    Game g(dir, kMay1);
    g.frames(2);
    // setBiSaiInfo needs a launcher in the scene to write to, so one is put on the mini-game's cat
    // before the cases run.
    auto& launcher = tovrel::findNode(g.scene(), "Tanqiu_t/Tanqiu/mao")->addComponent<TestLauncher>();
    auto& gm = g.gm();
    const auto& t = g.config().boll_award;
    // Expected numbers come from the same table the game reads, so editing the table does not
    // break the test; what is checked is the choice of row. The cell must exist, as the result is
    // dereferenced unchecked.
    auto cell = [&](int row, const char* col) { return *tovrel::ConfigTables::cellInt(t, row, col); };
    struct Case {
        int gameSize, days;
        bool isCZ;
        int target, surpassRow;
        float seconds;
    };
    // The target row follows gameSize up to row 150. With isCZ false the target doubles and the
    // time drops from 180 to 60 s. The surpass row matches the larger of gameSize and days, at
    // most 150: (40, 75) gives 75, (151, 3) and (5, 400) both give 150.
    const Case cases[] = {
        {1, 0, true, cell(1, "win_size"), 1, 180},         {1, 0, false, 2 * cell(1, "win_size"), 1, 60},
        {40, 75, true, cell(40, "win_size"), 75, 180},     {151, 3, true, cell(150, "win_size"), 150, 180},
        {5, 400, false, 2 * cell(5, "win_size"), 150, 60},
    };
    for (const Case& c : cases) {
        gm.gameSize = c.gameSize;
        gm.总游戏时间 = c.days;
        gm.setBiSaiInfo(c.isCZ);
        EXPECT_EQ(launcher.mbfenshu, c.target) << c.gameSize;
        EXPECT_EQ(launcher.gameTime, c.seconds);
        EXPECT_EQ(gm.getJSbeishu(), cell(c.surpassRow, "surpass")) << c.gameSize << " " << c.days;
        // getJSbeishu also leaves its result in DQbeishu, and the two must agree.
        EXPECT_EQ(gm.DQbeishu, cell(c.surpassRow, "surpass"));
    }
    gm.gameSize = 10;
    gm.总游戏时间 = 3;
    // Ten entries are already used, so the next one counts as extra. The same call moves gameSize
    // from 10 to 11 and the day counter from 3 to 4, which the title then shows.
    gm.curCZsize = 10;
    gm.addGameSize();
    EXPECT_EQ(gm.gameSize, 11);
    EXPECT_EQ(gm.chaoCZsize, 1) << "past the tenth entry of the day";
    EXPECT_EQ(g.roster().标题文本, "第4天");
}

TEST_F(Spine, CameraSizeFollowsTallScreens) {
    EXPECT_EQ(tovrel::GameMain::cameraSizeFor(1600, 5), 5);
    EXPECT_NEAR(tovrel::GameMain::cameraSizeFor(2400, 5), 6.087, 0.001);
    EXPECT_EQ(tovrel::GameMain::cameraSizeFor(1920, 9.6f), 9.6f);
    // The enlargement is a factor on the base size: 6.087 ÷ 5 is about 1.217, so 9.6 becomes about
    // 11.69. The tolerance is wider because 6.087 is itself rounded.
    EXPECT_NEAR(tovrel::GameMain::cameraSizeFor(2400, 9.6f), 9.6 * 6.087 / 5, 0.002)
        << "the map keeps its framing";

    Game g(dir, kMay1);
    g.frames(1);
    auto* cam = tovrel::findNode(g.scene(), "Main Camera")->getComponent<engine::render::Camera>();
    EXPECT_EQ(cam->orthographicSize, 9.6f);
}

TEST_F(Spine, ClosingAllWindowsClosesOnlyTheOpenOnesInOrder) {
    Game g(dir, kMay1);
    g.frames(2);
    std::vector<std::string> calls;
    auto* canvas = tovrel::findNode(g.scene(), "Main_t/Main/Canvas");
    engine::Node* bonus = canvas->find("增益窗口关闭");
    auto& roster = g.roster();
    // Evaluated at the moment a call is logged, so the log shows which windows were already shut
    // then and not only the final result.
    auto state = [&] {
        return std::string(bonus->activeSelf() ? "bonus open" : "bonus shut") +
               (roster.m经验条 && roster.m经验条->activeSelf() ? ", bar shown" : "");
    };
    // The feed button's own let-go reaches the roster through scene data's bindings.
    g.app->bindings().add("Main_Jumao.exitBig", [&](engine::Node& n, const nlohmann::json&) {
        calls.push_back(n.name() + ":Main_Jumao.exitBig, " + state());
    });
    auto& panel = coretest::PanelProbe::replaceOn(*canvas->find("shezhi"));
    // Panel calls and the button's binding go into one list, which makes their order relative to
    // each other testable.
    panel.log = &calls;
    auto& probe = canvas->find("store/jumaoshiyong")->addComponent<ExitProbe>();
    // Only these three are opened. Calls such as 关闭立绘 or 退出抽奖界面 must therefore be absent from the
    // log, since their windows are not open.
    for (const char* open : {"shezhiback", "增益窗口关闭", "storeBack"})
        canvas->find(open)->setActive(true);
    g.gm().关闭所有窗口();
    // Letting go of the feed button hides the orange cat's bar by itself, before the closer does.
    EXPECT_EQ(calls, (std::vector<std::string>{"jumao:Main_Jumao.exitBig, bonus shut", "cloceStore",
                                               "closeShezhi"}));
    EXPECT_FALSE(bonus->activeSelf());
    ASSERT_TRUE(roster.m经验条) << "the closer put the orange cat's bar away";
    EXPECT_FALSE(roster.m经验条->activeSelf());
    EXPECT_EQ(probe.exits, 1) << "the feed button is let go";
}

TEST_F(Spine, VolumesGoToTheSettingsStoreWithEverySave) {
    {
        Game g(dir, kMay1);
        g.frames(2);
        auto* sound = tovrel::SoundManager::Instance(g.scene());
        sound->setMusicVolume(0.3f);
        sound->setEffectVolume(0.6f);
        g.quit();
        EXPECT_FLOAT_EQ(g.app->settings().getFloat("bgm"), 0.3f);
        EXPECT_FLOAT_EQ(g.app->settings().getFloat("effect"), 0.6f);
    }
    // A second game on the same folder must start with the stored volumes instead of the defaults.
    Game g(dir, kMay1);
    g.frames(2);
    EXPECT_FLOAT_EQ(tovrel::SoundManager::Instance(g.scene())->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(tovrel::SoundManager::Instance(g.scene())->effectVolume(), 0.6f);
}

TEST_F(Spine, TheMeowSourcesFollowTheVolume) {
    Game g(dir, kMay1);
    g.frames(1);
    g.gm().setMusicValue(0.25f);
    for (int i = 1; i <= 5; ++i) {
        auto* n = tovrel::findNode(g.scene(), "bg_map/maojiao" + std::to_string(i));
        EXPECT_EQ(n->getComponent<engine::audio::AudioSource>()->volume(), 0.25f) << i;
    }
}

TEST_F(Spine, ExplorationProgressByRulesType) {
    Game g(dir, kMay1);
    g.frames(2);
    auto& gm = g.gm();
    // The first number is the level, which the loop overwrites; the others are progress counters.
    // 7, 3 and 9 each occur once, so reading the wrong counter shows up in the result.
    gm.关卡进度 = {4, 7, 2, 2, 2, 3, 1, 1, 1, 9};
    int n = tovrel::ConfigTables::rowCount(g.config().关卡配置);
    // Each case pairs a level with the expected rules type and that type's counter: level 4 has
    // type 5, whose counter is 3. Level n + 2 lies past the end of the table and must still give a
    // valid answer.
    const std::pair<int, tovrel::探索点> cases[] = {{1, {1, 7}}, {4, {5, 3}}, {9, {11, 9}}, {n + 2, {2, 2}}};
    for (auto [level, want] : cases) {
        gm.关卡进度.关卡等级 = level;
        EXPECT_EQ(gm.获取探索信息(), want) << "level " << level;
    }
    EXPECT_EQ(gm.获取关卡(7), 7) << "types without a counter share type 1's";
}

TEST_F(Spine, OnlyTheLiveCatsPairsAreWrittenAndADamagedCountLoadsThePairsCats) {
    auto rec = goingRecord();
    rec["baimao"]["len"] = 1;
    // Key i holds the 经验 of cat i and key 1000 + i its 星级, so "0":5 with "1000":1 is one cat. With
    // len at 1, the pairs for cats 1 and 2 are leftovers and must be dropped.
    rec["baimaoexp"] = nlohmann::json::parse(R"({"0":5,"1000":1,"1":6,"1001":0,"2":7,"1002":2})");
    rec["heimao"]["len"] = 0;
    rec["heimaoexp"] = nlohmann::json::parse(R"({"0":3,"1000":1,"1":4,"1001":1})");
    // 301 is over the limit, so the count itself cannot be used. The two complete pairs decide
    // instead, and the corrected count of 2 is what gets saved.
    rec["lanmao"]["len"] = 301;
    rec["lanmaoexp"] = nlohmann::json::parse(R"({"0":8,"1000":2,"1":9,"1001":3})");
    coretest::spit(dir / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(rec)));
    Game g(dir, kMay1);
    g.frames(2);
    EXPECT_EQ(g.roster().baimaoList.size(), 1u);
    EXPECT_EQ(g.roster().heimaoList.size(), 0u);
    EXPECT_EQ(g.roster().lanmaoList.size(), 2u) << "a count past the limit loads the cats its pairs describe";
    g.quit();
    auto back = saved(dir, "MaoXinxi");
    EXPECT_EQ(back["baimaoexp"], nlohmann::json::parse(R"({"0":5,"1000":1})")) << "no pairs past the count";
    EXPECT_FALSE(back.contains("heimaoexp")) << "a kind with no cats has no pairs";
    EXPECT_EQ(back["lanmao"]["len"], 2);
    EXPECT_EQ(back["lanmaoexp"], nlohmann::json::parse(R"({"0":8,"1000":2,"1":9,"1001":3})"));
}

TEST_F(Spine, CatsPairsAndABigTotalComeBackAfterARestart) {
    {
        Game g(dir, kMay1);
        g.frames(2);
        auto& mj = g.roster();
        auto* pen = tovrel::findNode(g.scene(), "Main_t/Main/maoguanli");
        const tovrel::MaoExp cats[] = {{1, 5}, {2, 9}, {0, 7}};
        for (int i = 0; i < 3; ++i) {
            auto& node = g.scene().createNode("mao" + std::to_string(i), pen);
            auto& cat = node.addComponent<TestCat>();
            cat.星级 = cats[i].星级;
            cat.经验 = cats[i].经验;
            // Only the middle cat is a catgirl, so the save has to reorder the list: cat 1 is
            // written first, then cats 0 and 2 in their old order.
            cat.拟态 = i == 1 ? 1 : 0;
            mj.baimaoList.push_back({1, 0, &node, false});
        }
        mj.baimao = {1, 3, 0};
        // Larger than 32 bits can hold, so any narrowing on the way to the file or back would
        // change the total.
        mj.mZhi.ziyuan = 5'000'000'000;
        g.quit();
        EXPECT_EQ(saved(dir, "MaoXinxi")["baimaoexp"],
                  nlohmann::json::parse(R"({"0":9,"1000":2,"1":5,"1001":1,"2":7,"1002":0})"))
            << "the catgirl's pair comes first";
    }
    Game g(dir, kMay1);
    g.frames(2);
    auto& mj = g.roster();
    EXPECT_EQ(mj.mZhi.ziyuan, 5'000'000'000);
    EXPECT_EQ(mj.baimao.x, 1);
    EXPECT_EQ(mj.baimao.y, 3);
    EXPECT_TRUE(mj.baimaoexp.empty()) << "every pair went to a re-created cat";
    // The pairs carry no 拟态; the record holds only the number of catgirls, here 1. That is why the
    // catgirl must be saved first: on loading, the first pair becomes the catgirl again.
    const std::tuple<int, int, int> want[] = {{2, 9, 1}, {1, 5, 0}, {0, 7, 0}};
    ASSERT_EQ(mj.baimaoList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* cat = mj.baimaoList[i].obj->getComponent<tovrel::MaoMoveBase>();
        EXPECT_EQ(std::make_tuple(cat->星级, cat->经验, cat->拟态), want[i]) << "cat " << i;
    }
}

TEST_F(Spine, TaskFilesKeepEveryReadableStateAndAreKeptAsideWhenNotWhole) {
    // Readable states survive, and a missing or impossible state falls back to 1. keptAside is
    // true when anything was missing, invalid or extra: in the gap case tasks 1 and 3 keep 2 and
    // 3, task 2 becomes 1, and the original is put aside.
    struct Case {
        const char* what;
        std::string text;
        std::map<int, int> states;
        bool keptAside;
    } cases[] = {
        {"every task", R"({"1":{"info":3},"2":{"info":2},"3":{"info":1}})", {{1, 3}, {2, 2}, {3, 1}}, false},
        {"without task 1", R"({"2":{"info":3},"3":{"info":2}})", {{1, 1}, {2, 3}, {3, 2}}, true},
        {"a state that does not exist",
         R"({"1":{"info":3},"2":{"info":2},"3":{"info":9}})",
         {{1, 3}, {2, 2}, {3, 1}},
         true},
        {"a gap and entries that are no tasks",
         R"({"1":{"info":2},"3":{"info":3},"x":1,"4":[]})",
         {{1, 2}, {2, 1}, {3, 3}},
         true},
        {"nothing", "{}", {{1, 1}, {2, 1}}, true},
    };
    for (const Case& c : cases) {
        fs::create_directories(dir);
        // The main save is a good one, so the task file is the only thing that differs between the
        // cases.
        coretest::spit(dir / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(goingRecord())));
        std::string bytes = tovrel::SaveFile::encode(c.text);
        coretest::spit(dir / "newComponent", bytes);
        {
            Game g(dir, kMay1);
            g.frames(2);
            auto& list = g.config().taskList();
            for (auto [k, state] : c.states)
                EXPECT_EQ(list[k].任务状态, state) << c.what << ", task " << k;
            g.quit();
        }
        // After quitting, the file on disk must be whole again, including the entries that had to
        // be filled in.
        auto tasks = saved(dir, "newComponent");
        for (auto [k, state] : c.states)
            EXPECT_EQ(tasks[std::to_string(k)]["info"], state) << c.what << ", task " << k << " on disk";
        fs::path aside = dir / "newComponent.unreadable-20240501-100000";
        EXPECT_EQ(fs::exists(aside), c.keptAside) << c.what;
        if (c.keptAside) {
            EXPECT_EQ(coretest::slurp(aside), bytes) << c.what;
        }
        fs::remove_all(dir);
    }
}

TEST_F(Spine, TheStateDumpHoldsTheSpineFields) {
    Game g(dir, kMay1);
    g.frames(2);
    auto d = g.app->dumpState();
    for (const char* k : {"gameSize", "总游戏时间", "分数时间", "pkSize", "关卡进度", "六十帧时间", "pre",
                          "待保存", "关闭窗口", "gm", "下一次黄猫行动", "提示计数"})
        EXPECT_TRUE(d["GameMain"].contains(k)) << k;
    for (const char* k : {"growUp", "拟态", "mZhi", "baimao", "baimaoexp", "上次下线时间", "停止移动",
                          "每日赠送", "倍数", "每日抽奖次数", "标题文本"})
        EXPECT_TRUE(d["Main_Jumao"].contains(k)) << k;
    // This counter goes up once per frame, so it also shows that exactly two frames ran.
    EXPECT_EQ(d["GameMain"]["六十帧时间"], 2);
}

// Runs the built program without a window, drops its output and returns its exit code, or -1 if
// the command did not end normally.
int runTovrel(const std::string& args) {
    std::string cmd = std::string(TOVREL_EXE) + " --headless " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Spine, TheCommandPlaysANewGameAndADayLater) {
    // The saves get a subfolder of their own, apart from the state dumps written next to it.
    std::string data = " --data-dir " + (dir / "data").string();
    ASSERT_EQ(runTovrel("--frames 120 --clock " + std::string(kMay1) + data + " --dump-state " +
                        (dir / "a.json").string()),
              0);
    auto a = nlohmann::json::parse(coretest::slurp(dir / "a.json"));
    EXPECT_EQ(a["GameMain"]["pkSize"], 999);
    EXPECT_EQ(a["Main_Jumao"]["mZhi"]["ziyuan"], 50);
    EXPECT_TRUE(fs::exists(dir / "data" / "MaoXinxi"));
    EXPECT_TRUE(fs::exists(dir / "data" / "newComponent"));
    // A separate process, so the files in the data folder are all it shares with the first run.
    // The clock is three days on, yet the counter reaches 10, the same single rollover as in the
    // in-process test.
    ASSERT_EQ(runTovrel("--frames 120 --clock " + std::string(kMay4) + data + " --dump-state " +
                        (dir / "b.json").string()),
              0);
    auto b = nlohmann::json::parse(coretest::slurp(dir / "b.json"));
    EXPECT_EQ(b["GameMain"]["总游戏时间"], 10);
    EXPECT_EQ(b["GameMain"]["pkSize"], 20);
    EXPECT_EQ(b["Main_Jumao"]["每日抽奖次数"], 10);
}

} // namespace
