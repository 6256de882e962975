// The roster's windows and whole-roster controls as the player reaches them: the bonus figures and
// their window, the daily gift, the offers that promise a reward, and freezing, halting, sending
// aside and releasing every cat.
#include "FieldFixture.h"

#include "core/GameMain.h"
#include "platform/vidoeScenes.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"

namespace {

using fieldtest::Field;
using fieldtest::record;
using Controls = Field;

// Reads the experience from the shipped table, so the tests follow the game's own levels. The
// result is dereferenced unchecked: the level must have a row with an "exp" cell, and callers use
// 0 for level 0 instead of asking.
int experienceAt(int level) {
    auto doc = nlohmann::json::parse(
        coretest::slurp(std::filesystem::path(TOVREL_ASSET_DIR) / "Config/experience.json"));
    return *tovrel::ConfigTables::cellInt(doc, level, "exp");
}

// n cats alike, none of them a catgirl (the last field is false).
std::vector<fieldtest::Cat> plain(int n, int stars = 0) {
    return std::vector<fieldtest::Cat>(static_cast<size_t>(n), {stars, 0, false});
}

// A cat without a collider counts as not touchable, the same as one whose collider is switched
// off.
bool touchable(engine::Node& cat) {
    auto* c = cat.getComponent<engine::physics::BoxCollider2D>();
    return c && c->enabled();
}

// Takes the parents into account, so a window under a hidden parent is inactive; a path that finds
// no node is inactive too.
bool active(engine::Scene& scene, const std::string& path) {
    engine::Node* n = tovrel::findNode(scene, path);
    return n && n->activeInHierarchy();
}

// The roster gives a fixed 0.3 + 0.1 in each case: two whites and one black at full stars, and one
// catgirl, at 0.1 apiece. Level 10 adds 1 and 20 days add 2, hence 3.4 in the second case.
TEST_F(Controls, BonusFiguresFromStarsCatgirlsLevelFormAndDays) {
    // Whites are full at 2 stars, blacks at 3.
    start(record(100, {{1, {{2, 0, false}, {2, 0, true}, {1, 0, false}}}, {2, {{3, 0, false}}}}));
    struct Case {
        int level, form, days, multiplier;
        float level增益, total;
    } cases[] = {
        {0, 0, 0, 0, 0, 0.4f},        {10, 0, 20, 0, 1, 3.4f},
        {49, 0, 0, 0, 6, 6.4f},                             // 4.9 counts as the top
        {48, 1, 100, 0, 4.8f, 13.2f}, {0, 0, 0, 70, 0, 66}, // never past 66
    };
    // Cleared so that the totals consist of the figures in the table alone.
    mj().系统增益 = 0;
    for (const Case& c : cases) {
        mj().growUp = c.level == 0 ? 0 : experienceAt(c.level);
        mj().拟态 = c.form;
        game->gm().总游戏时间 = c.days;
        mj().倍数 = c.multiplier;
        // The figures are fields filled by this call, so it has to come after the level, form,
        // days and multiplier are set.
        mj().计算满星拟态猫();
        EXPECT_FLOAT_EQ(mj().满星猫增益, 0.3f) << "three cats with exactly full stars";
        EXPECT_FLOAT_EQ(mj().拟态猫增益, 0.1f);
        EXPECT_FLOAT_EQ(mj().等级增益, c.level增益) << c.level;
        EXPECT_FLOAT_EQ(mj().总收益, c.total) << c.level << " " << c.multiplier;
    }
    // The label keeps the last case, where 70 was held at 66.
    EXPECT_EQ(game->label("Main_t/Main/Canvas/ziyuanshuliang/增益"), "*66");
}

TEST_F(Controls, TheBonusWindowShowsEachFigureAndBlocksTouchUntilClosed) {
    start(record(100, {{1, plain(2, 2)}}));
    mj().倍数 = 10;
    mj().系统增益 = 0;
    game->gm().总游戏时间 = 0;
    // Two whites at 2 stars make 0.2, and with the multiplier of 10 the window's total is 10.2.
    mj().计算满星拟态猫();
    mj().增益窗口打开();
    EXPECT_TRUE(active(game->scene(), "Main_t/Main/Canvas/增益窗口关闭"));
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/满星猫咪"), "0.2");
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/额外倍数"), "10");
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/总倍数"), "10.2");
    EXPECT_FALSE(touchable(*mj().list(1)[0].obj));
    EXPECT_TRUE(mj().停止猫咪移动);

    mj().倍数 = 20;
    mj().增益窗口打开();
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/额外倍数"), "10") << "ignored while open";

    mj().增益窗口关闭();
    // Closing plays a clip, so the window is checked only after it has had time to end.
    game->seconds(1);
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/增益窗口关闭"));
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/增益窗口"))
        << "the close clip takes it off screen";
    EXPECT_TRUE(touchable(*mj().list(1)[0].obj));
}

TEST_F(Controls, ResourcesOfferedForAVideoFollowTheOrangeCat) {
    start(record(100));
    // Each level adds 50 to a base of 200, and forms 2 and 3 both add 500: level 5 in form 3 gives
    // 200 + 250 + 500 = 950.
    const std::tuple<int, int, int> cases[] = {{0, 0, 200}, {10, 0, 700}, {10, 2, 1200}, {5, 3, 950}};
    for (auto [level, form, want] : cases) {
        mj().growUp = level == 0 ? 0 : experienceAt(level);
        mj().拟态 = form;
        EXPECT_EQ(mj().获得资源数量(), want) << level << " " << form;
    }
}

TEST_F(Controls, DailyGiftPaysByClaimOfTheDayAndShowsTheAward) {
    start(record(0));
    auto& text =
        *tovrel::findNode(game->scene(), "Main_t/Main/Canvas/jiangli/Text")->getComponent<engine::ui::Text>();
    // Taken before the first claim, because a large award changes the font size of this same text.
    const float sceneSize = text.fontSize;
    game->gm().gameSize = 40;
    mj().每日赠送 = 1;
    mj().赠送奖励();
    EXPECT_EQ(mj().mZhi.ziyuan, 2100);
    EXPECT_EQ(text.text(), "2100");
    EXPECT_TRUE(active(game->scene(), "Main_t/Main/Canvas/jiangli"));
    EXPECT_TRUE(active(game->scene(), "Main_t/Main/Canvas/jangliguangbi"));
    mj().closeJiangli();
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/jangliguangbi"));

    mj().赠送奖励();
    EXPECT_EQ(mj().mZhi.ziyuan, 2100) << "the second claim of the day pays nothing";
    EXPECT_EQ(text.text(), "0");
    // The counter falls even on a claim that pays nothing: 1 before the first claim, -1 after the
    // second.
    EXPECT_EQ(mj().每日赠送, -1);

    // A new game's four claims shrink by claim; the form multiplies them.
    mj().每日赠送 = 4;
    mj().拟态 = 2;
    // Starting from zero makes the total equal to what this one claim pays.
    setTotal(0);
    mj().赠送奖励();
    EXPECT_EQ(mj().mZhi.ziyuan, 1700);

    // Amounts past ten million are written smaller; ten million itself keeps the scene's size.
    for (auto [g, size] : {std::pair{199998, sceneSize}, std::pair{200000, 48.0f}}) {
        mj().每日赠送 = 1;
        mj().拟态 = 0;
        // The first claim pays 50 × gameSize + 100, so 199998 gives exactly 10,000,000 and 200000
        // gives 10,000,100, just past the limit.
        game->gm().gameSize = g;
        mj().赠送奖励();
        EXPECT_FLOAT_EQ(text.fontSize, size) << text.text();
    }
}

TEST_F(Controls, TouchAreasOffAndOnAndHaltingKeepsTheHeldCat) {
    start(record(100, {{1, plain(3)}, {2, plain(1)}}));
    std::vector<engine::Node*> cats;
    for (int k : {1, 2})
        for (auto& item : mj().list(k))
            cats.push_back(item.obj.get());
    mj().取消所有猫碰撞();
    for (auto* c : cats)
        EXPECT_FALSE(touchable(*c));
    mj().打开所有猫碰撞();
    for (auto* c : cats)
        EXPECT_TRUE(touchable(*c));
    EXPECT_FALSE(mj().停止猫咪移动);

    // Marks the third white as away; cats[] holds the whites at 0 to 2 and the black at 3.
    cat(1, 2).isExe = 1;
    mj().停止所有猫移动(cats[0], false, false);
    EXPECT_TRUE(mj().停止猫咪移动);
    EXPECT_TRUE(touchable(*cats[0])) << "the cat in hand stays touchable";
    EXPECT_FALSE(touchable(*cats[1]));
    EXPECT_TRUE(touchable(*cats[2])) << "a cat away is left alone";
    EXPECT_FALSE(cat(1, 1).isYidong) << "halted";
    // A halted cat has its own position as its target, so it has nowhere left to walk.
    EXPECT_FLOAT_EQ(cat(1, 1).terget.x, cat(1, 1).node().localPosition().x);
}

TEST_F(Controls, ReleasingSkipsGoneCatsAndTheHeldCatsReleaseIsThrottled) {
    start(record(100, {{1, plain(3)}}));
    mj().停止所有猫移动(nullptr, true, false);
    engine::Node* last = mj().list(1)[2].obj.get();
    game->scene().destroy(*mj().list(1)[1].obj);
    // The frame lets the destruction take effect, which empties the item's reference without
    // removing the item from the list.
    game->frames(1);
    ASSERT_FALSE(mj().list(1)[1].obj) << "the item's node is gone, the item stays";
    // The last argument is false, so this release is not throttled; the ones below pass true, as a
    // touch handler does.
    mj().开始所有猫移动(false, false);
    EXPECT_TRUE(touchable(*last)) << "the cat after a gone one walks again";
    EXPECT_TRUE(cat(1, 2).isYidong);

    // A release from a cat's touch handler counts at most once per half second.
    mj().停止所有猫移动(nullptr, true, false);
    // Puts the release above well outside the half second, so the next one counts at once.
    game->seconds(1);
    mj().开始所有猫移动(false, true);
    EXPECT_TRUE(touchable(*last));
    mj().停止所有猫移动(nullptr, true, false);
    game->seconds(0.3);
    mj().开始所有猫移动(false, true);
    EXPECT_TRUE(touchable(*last)) << "a release inside the half second still gives the cats back to touch";
    EXPECT_FALSE(mj().停止猫咪移动);
    EXPECT_FALSE(cat(1, 2).isYidong) << "the walk waits for the half second";
    // 0.3 + 0.5 s is past the limit: the held-back walk starts by itself, without another release.
    game->seconds(0.5);
    EXPECT_TRUE(cat(1, 2).isYidong);
    EXPECT_TRUE(touchable(*last));

    // A hold starting inside the half second keeps the cats halted; its own release wakes them.
    mj().停止所有猫移动(nullptr, true, false);
    game->seconds(0.1);
    mj().开始所有猫移动(false, true);
    // This hold must also cancel a walk left waiting by the release before it; otherwise the cats
    // would start moving under the player's finger.
    mj().停止所有猫移动(nullptr, true, false);
    game->seconds(1);
    EXPECT_FALSE(cat(1, 2).isYidong);
    EXPECT_FALSE(touchable(*last));
}

TEST_F(Controls, WithoutTheBellAReleaseStillGivesTheCatsBackToTouch) {
    start(record(100, {{1, plain(2)}}));
    // With the bell locked the halt and the touch areas still have to work as a pair, or the cats
    // would stay untouchable.
    mj().停止移动 = 0;
    mj().停止所有猫移动(nullptr, true, false);
    game->seconds(1);
    mj().开始所有猫移动(false, true);
    for (auto& item : mj().list(1))
        EXPECT_TRUE(touchable(*item.obj));
}

// 20 + 15 cats less the one in hand leave 34 for 30 points, so four points are used twice.
TEST_F(Controls, SendingAsideDrawsThePlacesOnceAndReusesThemPastThirty) {
    start(record(100'000'000, {{1, plain(20)}, {2, plain(15)}}));
    mj().遣散所有猫(mj().list(1)[0].obj.get());
    // A copy, not a reference, so the comparison at the end can notice a second draw.
    auto first = mj().遣散点;
    for (const auto& p : first) {
        EXPECT_GE(p.y, 0.12f);
        EXPECT_LE(p.y, 2.4f);
    }
    EXPECT_LT(cat(1, 0).指定位置.x, 0) << "the cat in hand keeps its way";
    int placed = 0;
    for (int k : {1, 2})
        for (auto& item : mj().list(k)) {
            auto& m = *item.obj->getComponent<tovrel::MaoMove>();
            // A negative x means no place was given, which here leaves out only the cat in hand.
            if (m.指定位置.x < 0) continue;
            ++placed;
            EXPECT_TRUE(m.指定位置暂停);
            EXPECT_FLOAT_EQ(m.指定位置.x, item.obj->localPosition().x);
        }
    EXPECT_EQ(placed, 34) << "all 34 other cats get a place, the points shared past 30";
    EXPECT_TRUE(mj().停止猫咪移动);
    for (auto& item : mj().list(2))
        EXPECT_FALSE(touchable(*item.obj));

    // Wipes the places, so the second call has to hand them out anew while the points themselves
    // stay.
    for (int k : {1, 2})
        for (auto& item : mj().list(k))
            item.obj->getComponent<tovrel::MaoMove>()->指定位置 = {-100, -100};
    mj().遣散所有猫(nullptr);
    EXPECT_EQ(mj().遣散点, first) << "drawn once a run";
}

TEST_F(Controls, TheBellFreezesAndReleasesOnlyOnceUnlocked) {
    auto r = record(100, {{1, plain(2)}});
    r.停止移动 = 0;
    start(r);
    game->seconds(1);
    // While locked, the bell opens the video offer instead of freezing the cats.
    mj().停止猫移动功能();
    EXPECT_TRUE(mj().奖励窗口文本.starts_with("观看广告开启停止猫咪们移动的功能。"));
    EXPECT_FALSE(cat(1, 0).最高级别控制);
    // The freeze is also called directly, to show that it checks the lock itself and does not rely
    // on the bell.
    mj().停止所有猫行动();
    EXPECT_FALSE(cat(1, 0).最高级别控制) << "locked: freezing does nothing";

    // Confirming plays the video; watching it through unlocks the bell.
    mj().奖励窗口点击();
    EXPECT_EQ(mj().停止移动, 0) << "nothing before the video is watched";
    game->seconds(6);
    EXPECT_EQ(mj().停止移动, 1);

    // Once unlocked, the same call toggles: the first press freezes the cats and shows the stop
    // mark, the second undoes both.
    mj().停止猫移动功能();
    EXPECT_TRUE(mj().movekey);
    EXPECT_TRUE(cat(1, 0).最高级别控制);
    EXPECT_TRUE(active(game->scene(), "Main_t/Main/Canvas/lingdang/停"));
    mj().停止猫移动功能();
    EXPECT_FALSE(cat(1, 1).最高级别控制);
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/lingdang/停"));
}

TEST_F(Controls, TheMultiplierOfferPaysTenOnAWatchedVideoAndNothingOnAnEarlyClose) {
    start(record(100));
    game->seconds(1);
    mj().看广告增加倍数();
    EXPECT_TRUE(mj().奖励窗口文本.starts_with("喵喵提示: 是否需要看广告增加 10 倍数呢？"));
    // Confirming only starts the video; the multiplier stays 0 until it has played through.
    mj().奖励窗口点击();
    EXPECT_EQ(mj().倍数, 0);
    game->seconds(6);
    EXPECT_EQ(mj().倍数, 10);
    EXPECT_EQ(game->gm().倍数天数, 3);
    EXPECT_TRUE(active(game->scene(), "Main_t/Main/Canvas/增益窗口关闭"))
        << "the bonus window shows the new figure";
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/额外倍数"), "10");
    mj().增益窗口关闭();

    // Offered from the open bonus window, the paid figure shows in it at once.
    game->seconds(1);
    // Unlike a repeated opening, which is ignored, a payment refreshes a window that is already
    // open.
    mj().增益窗口打开();
    mj().看广告增加倍数();
    mj().奖励窗口点击();
    game->seconds(6);
    EXPECT_EQ(mj().倍数, 20);
    EXPECT_EQ(game->label("Main_t/Main/Canvas/增益窗口/额外倍数"), "20");
    mj().增益窗口关闭();

    // Past the cap the offer is a plain prompt with nothing to confirm.
    mj().系统增益 = -60;
    mj().看广告增加倍数();
    EXPECT_EQ(mj().提示窗口文本, "倍数最高66倍哦, 再加就溢出了喵~, 其中系统增益是额外的");
    mj().tishichuangkoudianji();
    EXPECT_EQ(mj().倍数, 20);
}

TEST_F(Controls, PromptWindowOneAtATimeConfirmRunsItsActionCloseDoesNot) {
    start(record(100, {{1, plain(1)}}));
    // The actions add 1, 10 and 100, so the sum tells which of them ran: 1 means the first alone.
    int runs = 0;
    mj().tishichuangkouxieru(
        "第一", [&] { ++runs; }, 48);
    mj().tishichuangkouxieru(
        "第二", [&] { runs += 10; }, 48);
    EXPECT_EQ(mj().提示窗口文本, "第一");
    EXPECT_FALSE(touchable(*mj().list(1)[0].obj));
    mj().tishichuangkoudianji();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(touchable(*mj().list(1)[0].obj));
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/tishichuangkouguanbi"));

    mj().tishichuangkouxieru(
        "第三", [&] { runs += 100; }, 48);
    // Closing drops the action, so the 100 is never added.
    mj().tishichuangkouguanbi();
    EXPECT_EQ(runs, 1);
    // A failing action is swallowed and the window still closes.
    mj().tishichuangkouxieru(
        "第四", [] { throw std::runtime_error("boom"); }, 48);
    mj().tishichuangkoudianji();
    EXPECT_FALSE(active(game->scene(), "Main_t/Main/Canvas/tishichuangkouguanbi"));
}

TEST_F(Controls, EachRewardedVideoTypePaysItsOwnRewardAndNothingElse) {
    struct Case {
        int type;
        int64_t resources;
        int multiplier, bell, entriesUsed, pk;
    } cases[] = {
        {5, 100 + 200, 0, 0, 12, 3}, // resources for the orange cat at level 0
        {6, 100, 10, 0, 12, 3},      // extra multiplier
        {7, 100, 0, 1, 12, 3},       // the bell unlocked
        {8, 100, 0, 0, 2, 3},        // ten more expedition entries today
        {9, 100, 0, 0, 12, 6},       // three more PK entries
        {0, 100, 0, 0, 12, 3},       // a closed video
        {42, 100, 0, 0, 12, 3},      // not a type
    };
    for (const Case& c : cases) {
        auto r = record(100);
        // Locked at the start, so that type 7 has something to change.
        r.停止移动 = 0;
        start(r);
        auto& gm = game->gm();
        // Entries used, not entries left: type 8 takes 10 off, 12 - 10 = 2, and the store label
        // shows the day's allowance less 2.
        gm.curCZsize = 12;
        gm.pkSize = 3;
        auto& video = *tovrel::findNode(game->scene(), "bg_map")->getComponent<tovrel::vidoeScenes>();
        // Cleared first, so the flag can only be true later if the handling loaded a video again;
        // types 0 and 42, which pay nothing, do so too.
        video.已加载 = false;
        gm.广告处理(c.type);
        EXPECT_EQ(mj().mZhi.ziyuan, c.resources) << c.type;
        EXPECT_EQ(mj().倍数, c.multiplier) << c.type;
        EXPECT_EQ(mj().停止移动, c.bell) << c.type;
        EXPECT_EQ(gm.curCZsize, c.entriesUsed) << c.type;
        EXPECT_EQ(gm.pkSize, c.pk) << c.type;
        if (c.type == 8) {
            EXPECT_EQ(game->label("Main_t/Main/Canvas/store/chuzheng/Text"),
                      std::to_string(gm.dayCZSize - 2));
        }
        game->seconds(1);
        EXPECT_TRUE(video.已加载) << "every payment preloads the next video, type " << c.type;
        // Each case gets a game of its own, so no reward carries over into the next row.
        game.reset();
    }
}

} // namespace
