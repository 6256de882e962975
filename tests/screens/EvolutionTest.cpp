// The evolution window played through the real main scene: a double tap opens it, the hold pays
// share by share and the drain pays every share back, completion costs or pays exactly the price
// whatever bits are still flying, and a released cat is out of the save as soon as it is paid for.
#include "PanelFixture.h"
#include "core/GameMain.h"

#include "engine/ui/Text.h"

#include <tuple>

namespace {

using fieldtest::record;

constexpr const char* kUpstar = "Main_t/Main/Canvas/升阶";
const std::string kHold = "Main_t/Main/Canvas/升阶/按钮/前景/确定进化";

class Evolution : public screenstest::PanelGame {
protected:
    bool shown(const std::string& path) { return PanelGame::shown(std::string("升阶/") + path); }
    // A double tap on the cat, then the character and the price page, as the player does it.
    void openOn(int kind, size_t i, int character) {
        std::string cat = "node Main_t/Main/maoguanli/" + this->cat(kind, i).node().name();
        static const char* kButtons[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
        play("tap " + cat + "\nwait 4\ntap " + cat + "\nwait 70\ntap node " + kUpstar + "/按钮/选择人物/" +
             kButtons[character - 1] + "\nwait 10\ntap node " + kUpstar + "/按钮/选择人物/确定\n");
        game->frames(100);
    }
    void hold(int frames) {
        play("down node " + kHold + "\nwait " + std::to_string(frames) + "\nup 540 1650\n");
        game->frames(static_cast<uint64_t>(frames) + 1);
    }
    int64_t total() { return mj().mZhi.ziyuan; }
};

TEST_F(Evolution, ADoubleTapOnAFullStarCatOpensTheChoiceAndThePricePageShowsThePrice) {
    start(record(5000, {{1, {{2, 0, false}}}}));
    openOn(1, 0, 1);
    EXPECT_TRUE(ui().升阶窗口);
    EXPECT_TRUE(ui().挡住猫()) << "a stray release on the field does not wake the cats behind it";
    EXPECT_EQ(ui().选择人物, 1);
    EXPECT_EQ(ui().升阶消耗数量, 1000);
    EXPECT_EQ(game->label(std::string(kUpstar) + "/前景/选择/数量"), "1000");
    EXPECT_EQ(game->label(std::string(kUpstar) + "/前景/选择/小猫"), "白猫");
    EXPECT_EQ(game->label(std::string(kUpstar) + "/前景/选择/大猫"), "伊糸儿");
    EXPECT_TRUE(shown("按钮/前景/确定进化"));
    EXPECT_FALSE(shown("按钮/选择人物"));
}

// (kind, stars, catgirl, character, what the evolution moves out of the bank)
using PriceCase = std::tuple<int, int, bool, int, int64_t>;

TEST_F(Evolution, HoldingHalfwayAndLettingGoPaysEveryShareBackAndTheFullHoldPaysExactlyThePrice) {
    const PriceCase cases[] = {
        {1, 2, false, 1, 1000},   // a white cat into 伊糸儿: 16 a bit
        {5, 6, false, 1, -59800}, // a yellow cat into 伊糸儿 pays out, 996 a bit and 3386 back
        {4, 5, true, 3, 100000},  // a catgirl costs the same into any character
        {2, 3, false, 2, 5000},
    };
    for (auto [kind, stars, girl, character, price] : cases) {
        start(record(200000, {{kind, {{stars, 0, girl}}}}));
        openOn(kind, 0, character);
        ASSERT_EQ(ui().升阶消耗数量, price) << kind << " into " << character;
        int64_t before = total();
        hold(30 * character);
        EXPECT_GT(ui().升阶保存数量, 0) << "shares were paid while the button was held";
        EXPECT_NE(total(), before);
        game->frames(240);
        EXPECT_EQ(ui().升阶保存数量, 0);
        EXPECT_EQ(total(), before) << "every share came back, " << kind << " into " << character;
        EXPECT_FALSE(ui().退化中) << "the drain has ended";
        // The full hold, released only after completion so bits are still flying at the end.
        hold(60 * character + 10);
        game->frames(120);
        EXPECT_EQ(total(), before - price) << kind << " into " << character;
        ASSERT_EQ(mj().list(character).size(), 1u);
        if (kind != character) {
            EXPECT_TRUE(mj().list(kind).empty()) << "the cat was replaced";
        }
        EXPECT_NE(cat(character, 0).拟态, 0) << "the cat is a catgirl of the chosen character";
        EXPECT_TRUE(shown("卡片动画/Button")) << "the card shows until the player taps it";
        game->quit();
        auto saved = coretest::saved(dir, "MaoXinxi");
        const char* names[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
        EXPECT_EQ(saved[names[character - 1]]["nitai"], 1) << "the save holds the catgirl";
        EXPECT_EQ(saved["ziyuan"], std::to_string(before - price));
        game.reset();
    }
}

TEST_F(Evolution, TheEvolvedCatHasANameNoOtherCatHolds) {
    start(record(5000, {{1, {{2, 0, false}, {2, 0, false}}}}));
    game->frames(40); // both cats start at the orange cat's feet: let them part
    std::string other = cat(1, 1).node().name();
    openOn(1, 0, 1);
    hold(70);
    game->frames(120);
    ASSERT_EQ(mj().list(1).size(), 2u);
    engine::Node* girl = mj().list(1).back().obj.get();
    ASSERT_NE(girl->getComponent<tovrel::MaoMove>()->拟态, 0);
    EXPECT_NE(girl->name(), other);
    EXPECT_EQ(copies(girl->name()), 1) << girl->name();
    EXPECT_EQ(copies(other), 1) << "the cat that stayed keeps its name";
    EXPECT_EQ(tovrel::findNode(game->scene(), "Main_t/Main/maoguanli/" + girl->name()), girl)
        << "a script reaches the new cat by its name";
}

TEST_F(Evolution, TheFreeOffersVideoEvolvesTheCatAndGivesBackWhatTheHoldHadPaid) {
    start(record(50000, {{1, {{2, 0, false}}}}));
    openOn(1, 0, 3);
    int64_t before = total();
    hold(40);
    ASSERT_LT(total(), before);
    play("tap node " + std::string(kUpstar) + "/按钮/前景/广告\n");
    game->frames(5);
    EXPECT_EQ(mj().奖励窗口文本, "喵喵提示: 看广告免除所有费用直接升级！");
    game->gm().广告处理(tovrel::Main_Jumao::kAdUpstar);
    game->frames(60);
    EXPECT_EQ(total(), before) << "nothing is charged, and bits still flying charge nothing";
    ASSERT_EQ(mj().list(3).size(), 1u);
    EXPECT_NE(cat(3, 0).拟态, 0);
    EXPECT_TRUE(mj().list(1).empty());
}

TEST_F(Evolution, WithLessThanAShareTheRingDoesNotMoveAndTheTipSaysSo) {
    start(record(10, {{1, {{2, 0, false}}}}));
    openOn(1, 0, 1);
    setTotal(10);
    hold(20);
    EXPECT_EQ(ui().进化点数, 0);
    EXPECT_EQ(total(), 10);
    EXPECT_EQ(mj().提示文本, "资源不足");
    auto* price = tovrel::findNode(game->scene(), std::string(kUpstar) + "/前景/选择/数量")
                      ->getComponent<engine::ui::Text>();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->color, engine::Color::rgb(0xff6f91)) << "the window shows it too, over the field's tip";
}

TEST_F(Evolution, GoingBackReturnsWhatWasPaidButNotWithinASecondOfOpening) {
    start(record(5000, {{1, {{2, 0, false}}}}));
    openOn(1, 0, 1);
    int64_t before = total();
    hold(20);
    play("tap node " + std::string(kUpstar) + "/按钮/前景/返回\n");
    game->frames(3);
    EXPECT_TRUE(shown("按钮/前景")) << "pressed too soon after the page opened: ignored";
    game->frames(60);
    // Bits still flying land in the ring's drain; going back now returns the rest at once.
    hold(25);
    game->frames(2);
    ASSERT_GT(ui().升阶保存数量, 0);
    play("tap node " + std::string(kUpstar) + "/按钮/前景/返回\n");
    game->frames(120);
    EXPECT_TRUE(shown("按钮/选择人物"));
    EXPECT_EQ(ui().升阶保存数量, 0);
    EXPECT_EQ(total(), before);
}

TEST_F(Evolution, TheBackKeyGoesFromThePricePageToTheChoiceAndThenClosesTheWindow) {
    start(record(5000, {{1, {{2, 0, false}}}}));
    openOn(1, 0, 1);
    play("wait 70\nkey press Escape\n");
    game->frames(75);
    EXPECT_TRUE(shown("按钮/选择人物"));
    EXPECT_TRUE(ui().升阶窗口);
    play("wait 70\nkey press Escape\n");
    game->frames(75);
    EXPECT_FALSE(ui().升阶窗口);
    game->frames(70);
    EXPECT_FALSE(tovrel::findNode(game->scene(), kUpstar)->activeSelf()) << "gone once it has faded";
}

TEST_F(Evolution, AReleasedCatIsPaidOnceAndLeavesTheSaveBeforeItReachesTheForest) {
    // A full-star red cat (5 stars) pays 4 × 6 × 1000.
    start(record(100, {{1, {{0, 0, false}}}, {4, {{5, 0, false}}}}));
    game->frames(40); // both cats start at the orange cat's feet: let them part
    std::string red = "node Main_t/Main/maoguanli/" + cat(4, 0).node().name();
    play("tap " + red + "\nwait 4\ntap " + red + "\nwait 70\ntap node " + kUpstar +
         "/按钮/选择人物/放逐\nwait 30\n" + "tap node Main_t/Main/Canvas/tishichuangkou/好的\n");
    game->frames(110);
    EXPECT_EQ(total(), 24100);
    EXPECT_TRUE(mj().list(4).empty()) << "out of the roster at once";
    EXPECT_EQ(mj().counts(4).y, 0);
    EXPECT_EQ(copies("mao1") + copies("mao0"), 2) << "still walking away";
    ui().放逐猫咪(); // a second confirm, as from a stale button
    EXPECT_EQ(total(), 24100) << "paid once";
    game->quit();
    auto saved = coretest::saved(dir, "MaoXinxi");
    EXPECT_EQ(saved["hongmao"]["len"], 0) << "quitting during the walk keeps it released";
    EXPECT_EQ(saved["ziyuan"], "24100");
}

} // namespace
