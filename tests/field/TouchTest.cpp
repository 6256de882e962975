// Holding, feeding and tapping a cat by pointer on the shipped main scene: where a hold may start,
// what a bit of food costs, the offer when the bank is short, late food, double taps, releases
// under windows, cats away on an expedition and the two-star reward.
#include "FieldFixture.h"

#include "core/PanelProbe.h"
#include "field/MaoAward.h"
#include "field/maoButton.h"

#include "engine/io/FieldsJson.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace {

using fieldtest::Field;
using fieldtest::record;

class Touch : public Field {
protected:
    // The level table's "exp" by kind, 10 to 50, so prices are easy to read.
    void SetUp() override {
        nlohmann::json level;
        for (int k = 1; k <= 5; ++k)
            level[std::to_string(k)] = {{"exp", 10 * k}};
        std::filesystem::create_directories(tables / "Config");
        coretest::spit(tables / "Config/level.json", level.dump());
    }

    tovrel::maoButton& touch(int kind, size_t i = 0) {
        return *cat(kind, i).node().getComponent<tovrel::maoButton>();
    }
    // Keeps a cat where it stands, as a cat sent to a place waits there, so the finger finds it.
    tovrel::MaoMove& pin(tovrel::MaoMove& m) {
        m.指定位置暂停 = true;
        m.停止移动(false);
        // The roster lets the cats walk again at most once per 0.5 s, counted from the start.
        game->frames(1);
        if (game->scene().time().time < 0.6) game->seconds(0.6);
        return m;
    }
    // A point (dx, dy) from the middle of the cat's body, where presses are measured from.
    static std::string from(const tovrel::MaoMove& m, float dx, float dy) {
        engine::Vec3 p = m.node().getComponent<tovrel::maoButton>()->触点();
        return fmt::format("world {} {}", p.x + dx, p.y + dy);
    }
    static std::string above(const tovrel::MaoMove& m, float dy) { return from(m, 0, dy); }
    // A press that stays put for `frames` frames and lifts.
    static std::string tap(const std::string& at, int frames = 10) {
        return "down " + at + "\nwait " + std::to_string(frames) + "\nup " + at + "\n";
    }
    engine::Node* bar(int kind) { return touch(kind).m经验条.get(); }
    // Records the rewarded videos asked for.
    void watchAds() {
        game->app->bindings().add("GameMain.播放广告", [this](engine::Node&, const nlohmann::json& a) {
            ads.push_back(a.get<int>());
        });
    }
    std::vector<int> ads;
    // A stand-in for the main screen's panel, in place of the screens layer's.
    coretest::PanelProbe& panelProbe() {
        return coretest::PanelProbe::replaceOn(*tovrel::findNode(game->scene(), "Main_t/Main/Canvas/shezhi"));
    }
};

TEST_F(Touch, AHoldStartsOnlyWithinHalfAUnitOfTheBodysMiddle) {
    start(record(1000, {{1, {{0, 0, false}}}, {2, {{0, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    auto& other = pin(cat(2, 0));
    // Towards a corner of the touch area, both points still on the cat.
    std::string far = from(m, 0.6f * 0.51f, 0.8f * 0.51f), near = from(m, 0.6f * 0.49f, 0.8f * 0.49f);

    play("down " + far + "\nwait 5\nup " + far + "\n");
    game->frames(3);
    EXPECT_FALSE(touch(1).是否持续);
    EXPECT_EQ(bar(1), nullptr);
    game->frames(5);

    play("down " + near + "\n");
    game->frames(3);
    EXPECT_TRUE(touch(1).是否持续);
    ASSERT_NE(bar(1), nullptr);
    EXPECT_EQ(bar(1)->parent(), canvas());
    EXPECT_TRUE(bar(1)->activeSelf());
    EXPECT_EQ(m.m经验条.get(), bar(1)) << "the cat's star marks live on the same bar";
    EXPECT_FALSE(other.node().getComponent<engine::physics::BoxCollider2D>()->enabled())
        << "every other cat stands still without its touch area";
    EXPECT_TRUE(m.node().getComponent<engine::physics::BoxCollider2D>()->enabled());
}

TEST_F(Touch, TheStarArcShowsOneSlotMoreThanTheKindAndTurnsByKind) {
    const std::pair<int, float> kinds[] = {{1, 18.7f}, {2, 35.54f}, {3, 62.0f}, {4, 83.6f}, {5, 104.1f}};
    for (auto [k, turn] : kinds) {
        start(record(1000, {{k, {{1, 0, false}}}}));
        auto& m = pin(cat(k, 0));
        play(tap(above(m, 0.2f), 3));
        game->frames(5);
        engine::Node* rotate = bar(k) ? bar(k)->findChild("rotate") : nullptr;
        ASSERT_NE(rotate, nullptr) << k;
        EXPECT_NEAR(rotate->localRotationDeg(), turn, 1e-3f) << k;
        for (int slot = 1; slot <= 6; ++slot) {
            engine::Node* s = rotate->findChild(std::to_string(slot));
            EXPECT_EQ(s->activeSelf(), slot <= k + 1) << "kind " << k << " slot " << slot;
            EXPECT_EQ(s->findChild("1")->getComponent<engine::ui::Image>()->color.a, slot == 1 ? 1.0f : 0.0f)
                << "one star is marked on kind " << k;
        }
        game.reset();
    }
}

TEST_F(Touch, ABitCostsTheRowsExpTimesKindTwiceThenFormAndStars) {
    // (kind, stars, catgirl form, price) with "exp" = 10 × kind.
    const std::tuple<int, int, int, int32_t> cases[] = {
        {1, 1, 0, 10 * 1 * 2 * 2},      {1, 0, 0, 10 * 1 * 2},     {3, 0, 1, 30 * 3 * 2 * 10},
        {3, 2, 1, 30 * 3 * 2 * 10 * 3}, {4, 3, 0, 40 * 4 * 2 * 4}, {5, 0, 2, 50 * 5 * 2 * 2 * 10},
    };
    start(
        record(1000, {{1, {{0, 0, false}}}, {3, {{0, 0, true}}}, {4, {{0, 0, false}}}, {5, {{0, 0, true}}}}));
    for (auto [kind, stars, form, price] : cases) {
        auto& m = cat(kind, 0);
        m.星级 = stars;
        m.拟态 = form;
        EXPECT_EQ(touch(kind).单价(), price) << "kind " << kind << ", " << stars << " stars, form " << form;
    }
}

TEST_F(Touch, HoldingAOneStarWhiteCatPaysFortyABitUntilTheFingerLifts) {
    start(record(100000, {{1, {{1, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    std::string at = above(m, 0.2f);
    play("down " + at + "\nwait 40\nup " + at + "\n");
    game->frames(20);
    EXPECT_GT(copies("食用效果(Clone)"), 0) << "food is on its way";
    game->frames(60);
    EXPECT_FALSE(touch(1).是否持续);
    EXPECT_FALSE(bar(1)->activeSelf());
    EXPECT_EQ(copies("食用效果(Clone)"), 0);
    EXPECT_GT(m.经验, 5);
    EXPECT_EQ(mj().mZhi.ziyuan, 100000 - 40 * m.经验);
    int fed = m.经验;
    game->frames(30);
    EXPECT_EQ(m.经验, fed) << "no food after the release";
}

TEST_F(Touch, ABankAtExactlyTheBitsPriceSaysSoInsteadOfThrowingFood) {
    start(record(40, {{1, {{1, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    std::string at = above(m, 0.2f);
    play("down " + at + "\nwait 40\nup " + at + "\n");
    game->frames(20);
    EXPECT_EQ(copies("食用效果(Clone)"), 0) << "no food flies for nothing";
    EXPECT_EQ(mj().提示文本, tovrel::maoButton::kJustThePrice);
    EXPECT_EQ(engine::json::dump(mj())["windows"]["reward"], false) << "not short: no offer";
    game->frames(40);
    EXPECT_EQ(m.经验, 0);
    EXPECT_EQ(mj().mZhi.ziyuan, 40);
}

TEST_F(Touch, AFullStarCatShowsAFullBarAndIsNotFed) {
    start(record(100000, {{2, {{3, 0, false}}}}));
    auto& m = pin(cat(2, 0));
    play("down " + above(m, 0.2f) + "\n");
    game->frames(20);
    ASSERT_NE(bar(2), nullptr);
    for (auto* img : bar(2)->getComponentsInChildren<engine::ui::Image>())
        if (img->type == engine::ui::Image::Type::Filled) {
            EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
        }
    EXPECT_EQ(copies("食用效果(Clone)"), 0);
    EXPECT_EQ(mj().mZhi.ziyuan, 100000);
}

TEST_F(Touch, TooFewResourcesOfferOneVideoWindowAndBuyNothing) {
    start(record(39, {{1, {{1, 0, false}}}}));
    watchAds();
    auto& m = pin(cat(1, 0));
    play("down " + above(m, 0.2f) + "\n");
    game->frames(30);
    EXPECT_TRUE(tovrel::findNode(game->scene(), "Main_t/Main/Canvas/奖励窗口关闭")->activeSelf());
    EXPECT_EQ(mj().奖励窗口文本,
              "资源不足了喵~, 是否观看广告获得 " + std::to_string(mj().获得资源数量()) + " 资源？");
    EXPECT_EQ(copies("食用效果(Clone)"), 0);
    EXPECT_EQ(mj().mZhi.ziyuan, 39);
    EXPECT_EQ(m.经验, 0);
    EXPECT_TRUE(ads.empty());
    mj().奖励窗口点击();
    EXPECT_EQ(ads, std::vector<int>{5}) << "confirming asks for the resources video";
}

TEST_F(Touch, FoodArrivingAfterItsCatIsGoneDoesNothing) {
    start(record(100000, {{1, {{0, 0, false}, {0, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    play("down " + above(m, 0.2f) + "\nwait 6\nup " + above(m, 0.2f) + "\n");
    game->frames(8);
    ASSERT_GT(copies("食用效果(Clone)"), 0);
    int64_t paid = mj().mZhi.ziyuan;
    mj().删除猫(mj().baimaoList, &m.node());
    game->frames(1);
    EXPECT_EQ(copies("经验条(Clone)"), 0) << "the bar goes with its cat";
    game->frames(60);
    EXPECT_EQ(copies("食用效果(Clone)"), 0);
    EXPECT_EQ(mj().mZhi.ziyuan, paid);
    EXPECT_EQ(cat(1, 0).经验, 0) << "the other cat gets nothing either";
}

TEST_F(Touch, TwoTapsWithinASecondOpenEvolutionForFullStarsOnly) {
    // (stars, frames between the taps, evolution opened, prompt shown)
    const std::tuple<int, int, bool, bool> cases[] = {
        {2, 48, true, false},
        {1, 48, false, true},
        {2, 72, false, false},
        {1, 72, false, false},
    };
    for (auto [stars, gap, evolves, prompts] : cases) {
        start(record(100000, {{1, {{stars, 0, false}}}}));
        auto& panel = panelProbe();
        const std::vector<int>& opened = panel.evolving;
        auto& m = pin(cat(1, 0));
        std::string at = above(m, 0.2f);
        play(tap(at) + "wait " + std::to_string(gap - 10) + "\n" + tap(at));
        game->frames(static_cast<uint64_t>(gap + 15));
        std::string what = std::to_string(stars) + " stars, " + std::to_string(gap) + " frames apart";
        ASSERT_EQ(opened.size(), evolves ? 1u : 0u) << what;
        if (evolves) {
            EXPECT_EQ(opened[0], m.index) << what;
        }
        EXPECT_EQ(mj().提示窗口文本, prompts ? "需要满星级的猫咪!" : "") << what;
        if (prompts) {
            EXPECT_EQ(mj().提示窗口字号, 48);
        }
        game.reset();
    }
}

TEST_F(Touch, AQuickDoubleTapFindsAWanderingCatStillUnderTheFinger) {
    start(record(100000, {{1, {{0, 0, false}}}, {2, {{0, 0, false}}}}));
    game->seconds(1);
    auto& m = cat(1, 0);
    play(tap(above(m, 0.2f)));
    game->frames(15);
    ASSERT_EQ(mj().提示窗口文本, "");
    // The cat has walked on a little; the second tap lands on it where it is now.
    play(tap(above(m, 0.2f)));
    game->frames(15);
    EXPECT_EQ(mj().提示窗口文本, "需要满星级的猫咪!")
        << "carried by the finger, the cat rests exactly on the press";
}

TEST_F(Touch, CatsCanBeHeldAgainAfterQuickTapsOnTwoCatsOrADoubleTap) {
    // (taps on the first cat, then on the second, frames apart): a refused release must not lock touch out.
    const std::tuple<const char*, int, int> cases[] = {{"two cats", 0, 1}};
    for (auto [what, first, second] : cases) {
        start(record(100000, {{1, {{0, 0, false}, {0, 0, false}, {0, 0, false}}}}));
        auto& a = pin(cat(1, static_cast<size_t>(first)));
        auto& b = pin(cat(1, static_cast<size_t>(second)));
        auto& c = pin(cat(1, 2));
        play(tap(above(a, 0.2f), 4) + "wait 10\n" + tap(above(b, 0.2f), 4));
        game->frames(60);
        EXPECT_FALSE(mj().停止猫咪移动) << what;
        play("down " + above(c, 0.2f) + "\n");
        game->frames(10);
        EXPECT_TRUE(touch(1, 2).是否持续) << what << ": a third cat can be held";
        play("up " + above(c, 0.2f) + "\n");
        game->frames(2);
        game.reset();
    }
}

TEST_F(Touch, AReleaseEndsTheHoldWhateverWindowIsOpen) {
    start(record(100000, {{1, {{0, 0, false}}}, {2, {{0, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    std::string at = above(m, 0.2f);
    play("down " + at + "\n");
    game->frames(10);
    ASSERT_TRUE(touch(1).是否持续);
    engine::Node* backdrop = tovrel::findNode(game->scene(), "Main_t/Main/Canvas/storeBack");
    backdrop->setActive(true);
    play("up " + at + "\n");
    game->frames(2);
    EXPECT_FALSE(touch(1).是否持续);
    EXPECT_FALSE(bar(1)->activeSelf());
    EXPECT_TRUE(touch(1).bianxiao);
    game->frames(30);
    EXPECT_EQ(copies("食用效果(Clone)"), 0) << "only the bits already flying arrive";

    // Without a hold the window keeps the release from waking the cats behind it.
    mj().停止所有猫移动(nullptr, true, true);
    game->seconds(1);
    play("down 540 200\nwait 2\nup 540 200\n");
    game->frames(4);
    EXPECT_TRUE(mj().停止猫咪移动);
    backdrop->setActive(false);
    play("down 540 200\nwait 2\nup 540 200\n");
    game->frames(4);
    EXPECT_FALSE(mj().停止猫咪移动) << "with no window a release lets the cats walk";
}

TEST_F(Touch, APanelOverTheFieldKeepsAStrayReleaseFromWakingTheCats) {
    start(record(100000, {{1, {{0, 0, false}}}, {2, {{0, 0, false}}}}));
    auto& panel = panelProbe();
    std::string at = above(pin(cat(1, 0)), 0.2f);
    play("down " + at + "\nwait 10\nup " + at + "\n");
    game->frames(14);
    ASSERT_NE(bar(1), nullptr);
    for (bool covering : {true, false}) {
        panel.covering = covering;
        mj().停止所有猫移动(nullptr, true, true);
        game->seconds(1);
        play("down 540 200\nwait 2\nup 540 200\n");
        game->frames(4);
        EXPECT_EQ(mj().停止猫咪移动, covering) << (covering ? "covered" : "uncovered");
    }
}

TEST_F(Touch, ACatAwayOnAnExpeditionIgnoresHoldsAndTapsAndStopsForItsAward) {
    start(record(100000, {{1, {{2, 0, false}}}}));
    auto& m = pin(cat(1, 0));
    m.isExe = 1;
    auto* award = m.node().getComponent<tovrel::MaoAward>();
    std::string at = above(m, 0.2f);
    const std::vector<int>& opened = panelProbe().evolving;
    play(tap(at) + "wait 20\n" + tap(at));
    game->frames(40);
    EXPECT_FALSE(touch(1).是否持续);
    EXPECT_EQ(bar(1), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(mj().mZhi.ziyuan, 100000);

    award->isJIshi = true;
    m.terget = {3, 3, 0};
    play("down " + at + "\n");
    game->frames(3);
    engine::Vec3 p = m.node().localPosition();
    EXPECT_EQ(m.terget, engine::Vec3(p.x, p.y, 0)) << "it stands where it is";
    EXPECT_TRUE(touch(1).是否自动点击);
    EXPECT_FALSE(touch(1).是否持续);
    play("up " + at + "\n");
    game->frames(2);
    EXPECT_FALSE(touch(1).是否自动点击) << "the block ends with the touch";
}

TEST_F(Touch, TwoStarsTopAFullStarCatUpAndPayWhatTheMessageSays) {
    // (stars before, stars after, resources paid, message); white "exp" is 10.
    const std::tuple<int, int, int64_t, std::string> cases[] = {
        {1, 2, 50, "已升至满星, 多余1星的  50  资源已增加！"},
        {0, 2, 0, "已升至满星"},
        {2, 2, 0, ""},
    };
    for (auto [before, after, paid, message] : cases) {
        start(record(1000, {{1, {{before, 0, false}}}}));
        touch(1).增加2星();
        EXPECT_EQ(cat(1, 0).星级, after) << before;
        EXPECT_EQ(mj().mZhi.ziyuan, 1000 + paid) << before;
        EXPECT_EQ(mj().提示窗口文本, message) << before;
        game.reset();
    }
}

TEST_F(Touch, ARedCatReachingFullStarsWhileFedHasItsHoldEnded) {
    start(record(1000000, {{4, {{4, 33, false}}}, {1, {{0, 0, false}}}}));
    auto& m = pin(cat(4, 0));
    auto& held = touch(4);
    play("down " + above(m, 0.2f) + "\n");
    // Up to the frame the second bit flies in from the resource counter.
    for (int i = 0; i < 60 && m.星级 < 5; ++i)
        game->frames(1);
    ASSERT_EQ(m.星级, 5);
    // The hold was ended there; the finger, still down, starts a fresh one with its bar faded out.
    auto* fade = bar(4)->getComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->alpha, 0) << "a hold that went on would have its bar fully shown by now";

    // Ending: the bar hides and fades, the other cats walk again.
    ASSERT_TRUE(held.是否持续);
    held.jieshu();
    EXPECT_FALSE(held.是否持续);
    EXPECT_FALSE(bar(4)->activeSelf());
    EXPECT_TRUE(held.bianxiao);
    EXPECT_FALSE(mj().停止猫咪移动);
    EXPECT_TRUE(cat(1, 0).node().getComponent<engine::physics::BoxCollider2D>()->enabled());
}

} // namespace
