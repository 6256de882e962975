// The orange-cat panel, the volume, the tip boards, the portraits and the back key, played through
// the real main scene.
#include "field/FieldFixture.h"
#include "screens/mUIScript.h"
#include "screens/musicB.h"
#include "services/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <tuple>

namespace {

using fieldtest::record;

constexpr const char* kPanel = "Main_t/Main/Canvas/shezhi";
const std::string kSettings = "tap node Main_t/Main/Canvas/菜单/anniu_shezhi\n";

class Panel : public fieldtest::Field {
protected:
    // Found anew on each call, because several tests end one game and start another, and a kept
    // reference would point into the old scene.
    tovrel::mUIScript& ui() {
        return *tovrel::findNode(game->scene(), kPanel)->getComponent<tovrel::mUIScript>();
    }
    engine::Node* at(const std::string& path) { return tovrel::findNode(game->scene(), path); }
    // The height of the sliding content tells where the panel is: 525.1 when closed and 1550 when
    // fully open.
    float contentY() { return ui()._openPoi->localPosition().y; }
};

TEST_F(Panel, TheSettingsButtonSlidesThePanelAndATapWhileItSlidesIsOnlyHeard) {
    start(record(1000));
    // The second tap comes three frames after the first, in the middle of the slide. If it were
    // obeyed, the panel would turn back and isopen would not stay 1.
    play(kSettings + "wait 3\n" + kSettings);
    game->frames(6);
    EXPECT_EQ(ui().isopen, 1);
    EXPECT_TRUE(ui().isRun) << "the second tap came while it slid";
    game->frames(60);
    EXPECT_EQ(ui().isopen, 1);
    EXPECT_FALSE(ui().isRun);
    EXPECT_NEAR(contentY(), 1550, 0.1);
    EXPECT_TRUE(at("Main_t/Main/Canvas/shezhiback")->activeSelf());

    play(kSettings);
    game->frames(3);
    // isopen has three values here: 1 from the start of opening, 2 while the panel slides shut,
    // and 0 once it has come to rest. The backdrop is gone by then too.
    EXPECT_EQ(ui().isopen, 2);
    game->frames(60);
    EXPECT_EQ(ui().isopen, 0);
    EXPECT_FLOAT_EQ(contentY(), 525.1f);
    EXPECT_FALSE(at("Main_t/Main/Canvas/shezhiback")->activeSelf());
}

// The expected labels fit 2 + growth / (size − 100), rounded to three decimals: growth 7 at size
// 300 gives 2 + 7 / 200 = 2.035, and growth 2 at size 3100 gives 2.00067, shown as 2.001. Form 1
// triples the result, 2.5 to 7.5, and form 2 makes it six times as much, 15. At size 100 the
// divisor is zero and the label stays at 2.
TEST_F(Panel, TheWeightFollowsGrowthSizeAndForm) {
    start(record(1000));
    // (growth, size, form counter, label)
    const std::tuple<int, float, int, const char*> cases[] = {
        {0, 300, 0, "2"},      {100, 300, 0, "2.5"}, {100, 300, 1, "7.5"},
        {100, 300, 2, "15"},   {7, 300, 0, "2.035"}, {1, 3100, 0, "2"},
        {2, 3100, 0, "2.001"}, {100, 100, 0, "2"}, // a size that would divide by nothing
    };
    for (auto [grow, size, form, text] : cases) {
        mj().growUp = grow;
        mj().BigNum = size;
        mj().拟态 = form;
        // Changing the fields alone does not touch the label; this call works the weight out again
        // and writes it.
        ui().gengxinTizhong();
        EXPECT_EQ(game->label(std::string(kPanel) + "/Content/tizhong"), text)
            << grow << " growth, size " << size << ", form " << form;
    }
}

TEST_F(Panel, TheYarnBallEntryOpensAtLevelFifteenWithItsFreePlays) {
    // Level 14 spans growth 51–56 in the shipped table, level 15 starts at 57.
    for (auto [grow, opens] : {std::pair{56, false}, std::pair{57, true}}) {
        auto r = record(1000);
        r.growUp = grow;
        // The game of the round before has to go before the next one starts on a save with another
        // growth.
        game.reset();
        start(r);
        std::vector<bool> lock;
        // A handler of the test's own records what the panel sends to the lock. It is added again
        // in each round, because the bindings belong to the app and go with it.
        game->app->bindings().add("otherGameLock.setLockState", [&](engine::Node&, const nlohmann::json& a) {
            lock.push_back(a.get<bool>());
        });
        game->gm().pkSize = 7;
        ui().gengxinJiemian();
        std::string entry = std::string(kPanel) + "/Content/otherGame";
        // Comparing with a list of one element checks two things: the value sent, and that one
        // refresh sends it exactly once.
        EXPECT_EQ(lock, std::vector<bool>{opens}) << grow;
        EXPECT_EQ(ui().小游戏开放, opens);
        EXPECT_EQ(at(entry + "/background")->activeSelf(), !opens) << "below 15 the overlay stays as it was";
        EXPECT_EQ(game->label(entry + "/size"), "7");
        EXPECT_EQ(game->label(std::string(kPanel) + "/Content/level"), opens ? "15级" : "14级");
    }
}

TEST_F(Panel, TheVolumeSliderSetsMusicAndEffectsAndTheNextStartKeepsIt) {
    start(record(1000));
    // The slider's middle is half volume.
    play(kSettings + "wait 60\ntap node Main_t/Main/Canvas/shezhi/Content/me/music\nwait 2\n");
    game->frames(70);
    auto* sound = tovrel::SoundManager::Instance(game->scene());
    // One slider sets both volumes, but not to the same value: at its middle the music is at 0.5
    // and the effects at 0.3.
    EXPECT_NEAR(sound->musicVolume(), 0.5, 0.01);
    EXPECT_NEAR(sound->effectVolume(), 0.3, 0.01);
    auto* meow = at("Main_t/bg_map/maojiao1")->getComponent<engine::audio::AudioSource>();
    EXPECT_NEAR(meow->volume(), 0.3, 0.01) << "the meows take the effect volume";
    game->seconds(6);
    game->quit();
    // The first game must be gone before the second starts, so that the volume found below comes
    // from what was stored and not from a running game.
    game.reset();

    start(record(1000));
    // The earlier pointer belonged to the scene that was destroyed with the first game, so the
    // manager is looked up again.
    sound = tovrel::SoundManager::Instance(game->scene());
    EXPECT_NEAR(sound->musicVolume(), 0.5, 0.01);
    EXPECT_NEAR(sound->effectVolume(), 0.3, 0.01);
    ui().gengxinJiemian();
    auto* slider = at(std::string(kPanel) + "/Content/me/music")->getComponent<engine::ui::Slider>();
    EXPECT_NEAR(slider->value(), 0.5, 0.01) << "the slider shows the kept volume";
}

TEST_F(Panel, ATipBoardShowsItsPictureAndOtherTypesKeepTheLastOne) {
    start(record(1000));
    auto* board = at("Main_t/Main/Canvas/tishiban_da")->getComponent<engine::ui::Image>();
    // (type, picture afterwards)
    const std::pair<int, const char*> cases[] = {
        {3, "sprites/screens/tishipai_3"}, {0, "sprites/screens/tishipai_3"},
        {6, "sprites/screens/tishipai_3"}, {1, "sprites/screens/tishipai_1"},
        {5, "sprites/screens/tishipai_5"},
    };
    // The order of the rows matters, because the same board is used throughout: types 0 and 6 have
    // no picture of their own and must still show the one type 3 left, before types 1 and 5
    // replace it.
    for (auto [type, picture] : cases) {
        ui().openTishiban(type);
        EXPECT_EQ(board->sprite(), picture) << type;
        EXPECT_TRUE(at("Main_t/Main/Canvas/tishiban_back")->activeSelf());
        ui().closeTishiban();
        game->frames(20);
        EXPECT_FALSE(at("Main_t/Main/Canvas/tishiban_back")->activeSelf());
    }
}

TEST_F(Panel, EscapeClosesTheTopmostPageFirstThenThePanel) {
    start(record(1000));
    play(kSettings +
         "wait 60\ntap node Main_t/Main/Canvas/shezhi/Content/关于\nwait 30\nkey press Escape\nwait 30\n");
    // The waits before the key add up to 90 frames, so 100 frames run past the press and leave
    // some for the page to close.
    game->frames(100);
    EXPECT_FALSE(at("Main_t/Main/Canvas/guangyuwomenguanbi")->activeSelf()) << "the about page closed";
    EXPECT_EQ(ui().isopen, 1) << "the panel under it stays";
    play("key press Escape\nwait 60\n");
    game->frames(62);
    EXPECT_EQ(ui().isopen, 0);
    // The return value tells whether something was closed; with the page and the panel both shut
    // it must be false.
    EXPECT_FALSE(ui().关闭最上层()) << "nothing left to close";
}

TEST_F(Panel, TheBackKeyClosesTheOpenWindowFirstAndQuitsOnlyOnASecondPressWithinTwoSeconds) {
    struct Case {
        const char* key;
        const char* script; // after the first press closed the panel
        bool quits;
    };
    // The waits are in frames, 60 to the second: 30 and 60 fall inside the two seconds, while 130
    // is past the 120 frames they last. In that last row the second press counts as a new first
    // one and only warns.
    const Case cases[] = {
        {"AC_Back", "key press AC_Back\nwait 30\nkey press AC_Back\n", true},
        {"Escape", "key press Escape\nwait 60\nkey press Escape\n", true},
        {"AC_Back", "key press AC_Back\nwait 130\nkey press AC_Back\n", false}, // too late: the tip again
    };
    for (const Case& c : cases) {
        start(record(1000));
        play(kSettings + "wait 60\nkey press " + c.key + "\nwait 60\n");
        // The two waits of 60 frames need 120, and the few more make sure that the script is
        // finished and the panel closed before the state is checked.
        game->frames(125);
        ASSERT_EQ(ui().isopen, 0) << c.key << ": the panel closed first";
        EXPECT_FALSE(game->app->quitRequested()) << c.key;
        EXPECT_NE(game->roster().提示文本, "再按一次退出游戏")
            << "a press that closed something shows no tip";
        play(c.script);
        game->frames(1);
        EXPECT_EQ(game->roster().提示文本, "再按一次退出游戏") << c.script;
        EXPECT_FALSE(game->app->quitRequested()) << "the first press on the bare screen only warns";
        // Together with the single frame above this makes 136, enough for the longest script,
        // whose second press comes after 130.
        game->frames(135);
        EXPECT_EQ(game->app->quitRequested(), c.quits) << c.script;
        game.reset();
    }
}

TEST_F(Panel, TheAboutPagesRatingButtonsSayWhereToRateAndWhereToComplain) {
    const std::pair<const char*, const char*> cases[] = {{"好评", tovrel::mUIScript::kHaopingTishi},
                                                         {"吐槽", tovrel::mUIScript::kTucaoTishi}};
    for (auto [button, tip] : cases) {
        start(record(1000));
        play(kSettings + "wait 60\ntap node Main_t/Main/Canvas/shezhi/Content/关于\nwait 40\ntap node " +
             "Main_t/Main/Canvas/guanyuwomen/" + button + "\n");
        // The rating button is tapped after waits of 60 and 40 frames, so 105 frames are enough to
        // reach the tap and show the window.
        game->frames(105);
        EXPECT_EQ(game->roster().提示窗口文本, tip) << button;
        EXPECT_TRUE(at("Main_t/Main/Canvas/tishichuangkouguanbi")->activeSelf()) << "over the page";
        play("tap node Main_t/Main/Canvas/tishichuangkou/好的\n");
        game->frames(40);
        // The tip window lies over the about page, and confirming it must close the window alone.
        EXPECT_TRUE(at("Main_t/Main/Canvas/guangyuwomenguanbi")->activeSelf()) << "the page stays open";
        game.reset();
    }
}

TEST_F(Panel, PortraitCardsCountEachKindAndOnePortraitShowsAtATime) {
    // Two catgirls and one plain cat of kind 1, and one plain cat of kind 3. On a card, Text
    // counts the catgirls and the label named 1 counts the plain cats, so white shows 2 and 1, and
    // blue 0 and 1.
    start(record(1000, {{1, {{0, 0, true}, {0, 0, true}, {1, 0, false}}}, {3, {{0, 0, false}}}}));
    ui().打开立绘面板();
    const std::string cards = "Main_t/Main/Canvas/立绘查看/卡片/";
    EXPECT_EQ(game->label(cards + "baimao/Text"), "2");
    EXPECT_EQ(game->label(cards + "baimao/1"), "1");
    EXPECT_EQ(game->label(cards + "lanmao/Text"), "0");
    EXPECT_EQ(game->label(cards + "lanmao/1"), "1");
    EXPECT_EQ(game->label(cards + "huangmao/1"), "0");

    const char* kinds[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
    // Each portrait is opened while the one before is still open, so opening must also hide the
    // previous one; the loop inside looks at all five to prove it.
    for (int k : {3, 5, 1}) {
        ui().打开立绘(k);
        game->frames(25);
        for (int j = 1; j <= 5; ++j)
            EXPECT_EQ(at("Main_t/Main/Canvas/立绘查看/立绘/" + std::string(kinds[j - 1]))->activeSelf(),
                      j == k)
                << "kind " << k << " open, kind " << j;
    }
    ui().关闭立绘();
    EXPECT_EQ(ui().当前立绘, 0);
    ui().退出立绘面板();
    // Thirty frames are half a second, still within the fade, so the node has to be active; thirty
    // more make a full second, and it must be off.
    game->frames(30);
    EXPECT_TRUE(at("Main_t/Main/Canvas/立绘查看")->activeSelf()) << "it fades for 0.8 s";
    game->frames(30);
    EXPECT_FALSE(at("Main_t/Main/Canvas/立绘查看")->activeSelf());
}

TEST_F(Panel, ResultStarsThatShowPlayTheirSounds) {
    start(record(1000));
    auto* sound = tovrel::SoundManager::Instance(game->scene());
    ASSERT_TRUE(sound && sound->m_ASEffect);
    // (star's name, its group's opacity, heard)
    const std::tuple<const char*, float, bool> cases[] = {
        {"1", 1, true}, {"2", 0.2f, true}, {"3", 1, true}, {"3", 0, false}, {"4", 1, false},
    };
    // A star is heard only if its name is 1, 2 or 3 and its group is not fully transparent: 0.2 is
    // enough, 0 is not, and a star named 4 is silent even at full opacity. Both hooks are called,
    // yet the count rises by one at most.
    for (auto [name, alpha, heard] : cases) {
        engine::Node& star = game->scene().createNode(name, at("Main_t/Main/Canvas"));
        star.addComponent<engine::ui::CanvasGroup>().alpha = alpha;
        auto& hook = star.addComponent<tovrel::musicB>();
        // The difference is compared rather than the count itself, so a sound still playing from
        // elsewhere does not upset the result.
        int before = sound->m_ASEffect->oneShotsPlaying();
        hook.播放出现音效();
        hook.播放消失音效();
        EXPECT_EQ(sound->m_ASEffect->oneShotsPlaying() - before, heard ? 1 : 0) << name << " at " << alpha;
        game->scene().destroy(star);
        game->frames(60);
    }
}

} // namespace
