// The title screen at launch and the loading overlay between the main screen and the match.
#include "services/boot/startGame.h"
#include "yarnball/YarnballFixture.h"

#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

#include <map>

namespace {

namespace fs = std::filesystem;
using yarntest::Match;

// The real scene as a window would start it, title first.
class Title : public coretest::FolderTest {
protected:
    std::unique_ptr<engine::Application> app;

    // Can be called again within a test: dir belongs to the fixture, so a second launch finds what
    // the first one saved.
    void launch(uint64_t seed = 1) {
        // The old application must go before the next is built; plain assignment would construct
        // the new one while the old still lived on the same folder.
        app.reset();
        engine::AppOptions o;
        o.headless = true;
        o.title = true;
        o.dataDir = dir;
        o.seed = seed;
        o.clock = engine::DateTime::parse(fieldtest::kToday);
        app = std::make_unique<engine::Application>(o);
        std::string err;
        ASSERT_TRUE(app->init(tovrel::installGame, &err)) << err;
        app->runFrames(2);
    }
    // Looked up afresh on every call, because launch() replaces the whole scene and a reference
    // kept from before it would dangle.
    tovrel::startGame& title() {
        return *tovrel::findNode(app->scene(), "Main Camera/start")->getComponent<tovrel::startGame>();
    }
    engine::Node* canvas() { return tovrel::findNode(app->scene(), "Main Camera/start/Canvass"); }
    engine::Settings& settings() { return *app->scene().service<engine::Settings>(); }
};

TEST_F(Title, FirstLaunchWritesTheSettingsAndLaterLaunchesKeepThem) {
    launch();
    EXPECT_EQ(settings().getInt("第一次"), 1);
    EXPECT_EQ(settings().getFloat("bgm"), 1.0f);
    EXPECT_EQ(settings().getFloat("effect"), 1.0f);
    // A quarter differs from the 1.0 that a first launch writes, so a launch that wrote its
    // defaults again would show up below. It is also exact in a float, which lets the test compare
    // with EXPECT_EQ.
    settings().setFloat("bgm", 0.25f);
    settings().save();
    launch();
    EXPECT_EQ(settings().getFloat("bgm"), 0.25f) << "a later launch leaves the volumes alone";
    EXPECT_EQ(settings().getInt("第一次"), 1);
}

TEST_F(Title, StartShowsATipFor3AndAHalfSecondsOverTheLiveMainScreen) {
    launch();
    ASSERT_TRUE(canvas()->findChild("开始")->activeInHierarchy());
    EXPECT_EQ(title().场景, 1);
    title().startGames();
    EXPECT_EQ(title().场景, 2);
    engine::Node* loading = canvas()->findChild("加载动画");
    ASSERT_TRUE(loading->activeInHierarchy());
    int tip = title().提示序号;
    // Checked before it is used, since a negative index would read outside kTipTexts.
    ASSERT_GE(tip, 0);
    EXPECT_EQ(loading->find("其他/Text")->getComponent<engine::ui::Text>()->text(),
              tovrel::startGame::kTipTexts[tip]);
    EXPECT_TRUE(tovrel::findNode(app->scene(), "Main_t/Main")->activeInHierarchy())
        << "the main screen runs behind";
    // At 60 frames a second the overlay's 3.5 s are 210 frames. 205 frames stop just short of
    // that, and the 10 more below reach 215, just past it.
    app->runFrames(205);
    EXPECT_TRUE(loading->activeInHierarchy()) << "still loading after 3.4 s";
    app->runFrames(10);
    EXPECT_FALSE(loading->activeInHierarchy());
    EXPECT_FALSE(canvas()->findChild("开始")->activeInHierarchy());
    EXPECT_FALSE(canvas()->findChild("biaoti")->activeInHierarchy());
    title().startGames();
    EXPECT_FALSE(loading->activeInHierarchy()) << "the start button works once";
}

TEST_F(Title, TipsFollowTheirTableWithTheRepeatedTipTwiceAsOften) {
    launch();
    std::map<std::string, int> seen;
    // The table has eleven indices, so 11000 draws give each about 1000, and the text that stands
    // at two of them about 2000.
    constexpr int kDraws = 11000;
    for (int i = 0; i < kDraws; ++i) {
        // 2 is the value startGames() leaves, so every draw starts from the state of a pressed
        // start button.
        title().场景 = 2;
        title().打开加载插图(true);
        // Counted by text, not by index, so the two indices with the same tip fall into one entry.
        seen[tovrel::startGame::kTipTexts[title().提示序号]] += 1;
    }
    ASSERT_EQ(seen.size(), 10u) << "ten texts, one of them at two indices";
    for (auto& [text, n] : seen) {
        double expected = text == tovrel::startGame::kTipTexts[0] ? 2000 : 1000;
        // The slack is 150 for a single tip and 300 for the doubled one. Chance alone spreads the
        // counts by some 30 to 40, so an even draw stays well inside, while a doubled or missing
        // index falls far outside.
        EXPECT_NEAR(n, expected, expected * 0.15) << text;
    }
}

TEST_F(Match, HeadlessRunsStartOnTheGame) {
    begin();
    EXPECT_FALSE(tovrel::findNode(game->scene(), "Main Camera/start")->activeSelf());
}

TEST_F(Match, TheOverlayFillsIn200StepsAndSwitchesOnce) {
    begin();
    game->gm().jiazaijiemian(1, true);
    game->frames(1);
    engine::Node* overlay = lastCopy("jiazai(Clone)");
    ASSERT_NE(overlay, nullptr);
    auto* loading = overlay->getComponent<tovrel::jiazai>();
    EXPECT_FALSE(tovrel::findNode(game->scene(), "Main_t/Main")->activeSelf())
        << "type 1 hides the main screen";
    // Starts at 1 because one frame has already run since the overlay was asked for. The limit of
    // 400 ends both loops if the bar or the switch gets stuck.
    int steps = 1;
    while (loading->progress() < 1.0f && steps < 400) {
        game->frames(1);
        ++steps;
    }
    EXPECT_NEAR(steps, 200, 2);
    // A full bar does not switch in the same frame; the second loop goes on counting until it
    // does.
    EXPECT_FALSE(loading->已切换);
    while (!loading->已切换 && steps < 400) {
        game->frames(1);
        ++steps;
    }
    EXPECT_TRUE(tanqiu()->activeSelf());
    EXPECT_TRUE(mao().比赛中);
    // A second overlay while the match is already showing does not start it again.
    float started = mao().startTime;
    // Lets the game's time move on, so a match started again would carry a different startTime.
    game->seconds(1);
    game->gm().jiazaijiemian(1, true);
    // Enough for the 200 steps of filling plus the switch and the removal, so no copy may be left
    // afterwards.
    game->frames(260);
    EXPECT_EQ(mao().startTime, started);
    EXPECT_EQ(copies("jiazai(Clone)"), 0) << "every overlay removes itself";
}

// The caption and the bar sit inside the loading card, clear of its rounded edge, caption above.
TEST_F(Match, TheLoadingCardHoldsItsCaptionAndBar) {
    begin();
    game->gm().jiazaijiemian(1, true);
    // Well short of the 200 steps to a full bar, so the overlay is still there to be measured.
    game->frames(30);
    engine::Node* overlay = lastCopy("jiazai(Clone)");
    ASSERT_NE(overlay, nullptr);
    struct Box {
        float l, t, r, b; // pixels, y down
    };
    // A path without a node or a layout fails here under its own name and yields a box of zeros,
    // so the remaining parts are still measured.
    auto box = [&](const char* path) {
        engine::Node* n = overlay->find(path);
        auto l = n ? engine::ui::Canvas::layoutOf(*n) : std::nullopt;
        EXPECT_TRUE(l.has_value()) << path;
        if (!l) return Box{};
        engine::Vec2 a = l->toPixels.apply({l->rect.x, l->rect.y});
        engine::Vec2 c = l->toPixels.apply({l->rect.x + l->rect.w, l->rect.y + l->rect.h});
        // The transform may flip an axis, so the two opposite corners are sorted again into left,
        // top, right and bottom.
        return Box{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    };
    Box card = box("Canvas/卡片"), caption = box("Canvas/文字"), bar = box("Canvas/jiazaitiao");
    // The card's corners are 60 points round: the caption and the bar keep clear of them.
    constexpr float kEdge = 40;
    // Only the top and bottom keep the kEdge margin; sideways the card's own edges are the limit.
    for (const Box& b : {caption, bar}) {
        EXPECT_GE(b.l, card.l);
        EXPECT_LE(b.r, card.r);
        EXPECT_GE(b.t, card.t + kEdge);
        EXPECT_LE(b.b, card.b - kEdge);
    }
    EXPECT_LT(caption.b, bar.t) << "the caption reads above the bar, apart from it";
}

} // namespace
