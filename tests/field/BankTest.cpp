// The resource bank: the counter's number units, the rising +N/−N tips and the saves it asks for.
#include "FieldFixture.h"

#include "field/tishishangsheng.h"

#include "engine/ui/Graphic.h"

namespace {

using fieldtest::Field;
using fieldtest::record;
using Bank = Field;

// A unit applies only above its threshold, and the quotient is cut, not rounded: 10000 keeps its
// digits, 10001 becomes 1万, and 99999 / 10000 shows as 9万.
TEST(NumberUnits, EachUnitStartsStrictlyAboveItsThreshold) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {-250, "-250"},
        {10000, "10000"},
        {10001, "1万"},
        {99999, "9万"},
        {100000, "10万"},
        {100001, "1十万"},
        {1000000, "10十万"},
        {1000001, "1百万"},
        {10000001, "1千万"},
        {100000000, "10千万"},
        {250000000, "2亿"},
        {12000000000, "120亿"},
    };
    for (auto [total, shown] : cases)
        EXPECT_EQ(tovrel::MaoMoudle::数字单位(total), shown) << total;
}

TEST_F(Bank, ChangesMoveBothTotalsRaiseATipAndRefreshTheCounter) {
    start(record(1000));
    auto& b = bank();
    int tips = copies("增加提示(Clone)");
    b.addFood(0);
    b.reduceFood(0);
    EXPECT_EQ(copies("增加提示(Clone)"), tips) << "nothing changed, nothing shown";
    EXPECT_FALSE(game->gm().待保存);

    // 1000 + 123456 = 124456, which the counter cuts to 1十万, while the tip keeps the full digits
    // of the change.
    b.addFood(123456);
    EXPECT_EQ(b.food, 124456);
    EXPECT_EQ(mj().mZhi.ziyuan, 124456);
    EXPECT_EQ(game->label("Main_t/Main/Canvas/ziyuanshuliang/text"), "1十万");
    engine::Node* tip = lastCopy("增加提示(Clone)");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->findChild("Text")->getComponent<engine::ui::Text>()->text(), "+123456") << "plain digits";
    b.reduceFood(456);
    EXPECT_EQ(mj().mZhi.ziyuan, 124000);
}

TEST_F(Bank, TheTotalStopsAtThe64BitLimitsInsteadOfWrapping) {
    // (total, change, total after)
    const std::tuple<int64_t, int64_t, int64_t> cases[] = {
        {INT64_MAX - 10, 50, INT64_MAX},
        {INT64_MAX, 1, INT64_MAX},
        {INT64_MIN + 10, -50, INT64_MIN},
        {INT64_MAX, -50, INT64_MAX - 50},
    };
    start(record(1000));
    for (auto [total, change, after] : cases) {
        setTotal(total);
        // The sign picks the call because reduceFood takes a positive amount: -50 goes in as 50,
        // and it has to fit 32 bits.
        if (change > 0)
            bank().addFood(change);
        else
            bank().reduceFood(static_cast<int32_t>(-change));
        EXPECT_EQ(bank().food, after) << total << " + " << change;
        EXPECT_EQ(mj().mZhi.ziyuan, after) << total << " + " << change;
    }
    // Six seconds outlast the save window, so the file holds the total of the last case, compared
    // as a string.
    game->seconds(6);
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi")["ziyuan"], std::to_string(INT64_MAX - 50));
}

TEST_F(Bank, ATipRisesFadesAndGoesAwayOnItsOwn) {
    start(record(1000));
    bank().addFood(5);
    engine::Node* tip = lastCopy("增加提示(Clone)");
    ASSERT_NE(tip, nullptr);
    // The tip destroys itself, so the raw pointer must not be used after that; the ref turns false
    // instead.
    engine::NodeRef ref(tip);
    engine::Vec3 p = tip->localPosition();
    EXPECT_GE(p.x, -245);
    EXPECT_LE(p.x, -146);
    EXPECT_GE(p.y, 425);
    EXPECT_LE(p.y, 524);
    game->frames(10);
    EXPECT_FLOAT_EQ(tip->localPosition().y, p.y + 20) << "2 units a step";
    // A quarter gone in 10 steps is 0.025 a step, so alpha reaches zero at step 40 and the 42
    // frames run here pass it.
    EXPECT_NEAR(tip->getComponent<engine::ui::CanvasGroup>()->alpha, 0.75f, 1e-4);
    game->frames(32);
    EXPECT_FALSE(ref) << "gone after about 40 steps";
}

TEST_F(Bank, ASecondChangeInsideTheSaveWindowIsWrittenWhenTheWindowEnds) {
    start(record(1000));
    // Lets a save window opened during the start run out, so the change below is written at once
    // instead of waiting.
    game->seconds(6);
    bank().addFood(100);
    game->frames(1); // written once the frame's operations are done
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi")["ziyuan"], "1100");
    bank().reduceFood(30);
    EXPECT_EQ(copies("增加提示(Clone)"), 2) << "both changes show their tips";
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi")["ziyuan"], "1100") << "inside the 5-second window";
    // No further change is made here: the wait alone brings out the pending total, 1100 - 30 =
    // 1070.
    game->seconds(5.5);
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi")["ziyuan"], "1070");
}

} // namespace
