// A match from the main screen and back: firing through the fire button, the clock, overtime, the
// settlement's pay, the return that pays it once into the bank, and the PK opponent.
#include "yarnball/YarnballFixture.h"
#include "yarnball/YarnballRules.h"

namespace {

using yarntest::Match;

// Ends in a newline so that it can be joined to other script lines.
constexpr const char* kFire = "tap node Tanqiu_t/Tanqiu/Canvas/shoot\n";

TEST_F(Match, NormalMatchSettlesAndIsPaidOnceOnTheMainScreen) {
    begin(yarntest::seenGuide(1000));
    // Taken before the match changes the camera, to compare with after the settlement.
    float mainSize = cameraSize();
    enter(true);
    EXPECT_FALSE(tovrel::findNode(game->scene(), "Main_t/Main")->activeSelf()) << "the main screen is away";
    EXPECT_EQ(mao().gameTime, 180);
    EXPECT_EQ(mao().mbfenshu, 30) << "the first row's target";
    EXPECT_NE(cameraSize(), mainSize);
    EXPECT_GE(balls().size(), 5u) << "the field starts with a few balls";
    clearBalls();
    play(kFire);
    game->frames(3);
    EXPECT_EQ(balls().size(), 1u) << "the fire button fires one ball";
    // The shot empties the first charge, and two of the three frames refill it by huifuNum each.
    EXPECT_EQ(mao().shootXZ[0], 0.0f + 2 * mao().huifuNum);
    // Balls score through addFenshu; reaching the target starts the overtime.
    mao().addFenshu(mao().mbfenshu + 12);
    game->frames(1);
    EXPECT_TRUE(mao().chaoshi);
    // Overtime replaces the 180 seconds with 15 of its own: 14.5 seconds in, the match still runs,
    // and one second later it has settled.
    EXPECT_EQ(mao().gameTime, 15);
    game->seconds(14.5);
    EXPECT_FALSE(mao().isJiesuan);
    game->seconds(1);
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_TRUE(showing("jiesuan/mianban/chenggong"));
    EXPECT_FALSE(showing("jiesuan/mianban/shibai"));
    // Kept now, because the return to the main screen pays the award out and sets it back to 0.
    int pay = game->gm().getAward;
    EXPECT_EQ(pay, tovrel::YarnballRules::奖励(true, mao().fenshu, 30, mao().jsbeishu));
    EXPECT_GE(pay, 30);
    EXPECT_EQ(label("jiesuan/mianban/jiesuanshuliang/jiesuanfenshu"), std::to_string(pay));
    EXPECT_EQ(cameraSize(), mainSize) << "the main camera gets its own size back";
    EXPECT_FALSE(mao().qiu) << "nothing is left of the match";
    // Settling a normal match moves the count of daily entries from 1 to 2; leaving early or
    // playing a PK match leaves it at 1.
    EXPECT_EQ(game->gm().gameSize, 2);
    int64_t bank = mj().mZhi.ziyuan;
    play("wait 30\ntap node Tanqiu_t/Tanqiu/Canvas/jiesuan/mianban/返回\n");
    game->frames(320);
    EXPECT_TRUE(tovrel::findNode(game->scene(), "Main_t/Main")->activeSelf());
    EXPECT_FALSE(tanqiu()->activeSelf());
    engine::Node* title = tovrel::findNode(game->scene(), "Main Camera/start/Canvass");
    for (const char* part : {"开始", "biaoti", "插图", "zhuyao", "加载动画"})
        EXPECT_FALSE(title->findChild(part)->activeInHierarchy())
            << part << " of the title is back over the game";
    EXPECT_EQ(copies("jiazai(Clone)"), 0) << "the overlay removed itself";
    EXPECT_EQ(mj().mZhi.ziyuan, bank + pay);
    EXPECT_EQ(game->gm().getAward, 0);
    // Long enough for a second payment to show, and for the save read below to have been written.
    game->seconds(6);
    EXPECT_EQ(mj().mZhi.ziyuan, bank + pay) << "paid once";
    auto save = coretest::saved(dir, "MaoXinxi");
    EXPECT_EQ(save.value("ziyuan", ""), std::to_string(bank + pay));
}

TEST_F(Match, TimeRunningOutWithoutTheTargetPaysTheConsolation) {
    begin();
    enter(true);
    mao().addFenshu(20);
    // A phase ends one second after gameTime, so 180 seconds run out at 181: 180.5 is still play
    // and 181.01 is over.
    phaseAt(180.5f);
    game->frames(2);
    EXPECT_FALSE(mao().isJiesuan) << "the lead-in second still belongs to the phase";
    phaseAt(181.01f);
    game->frames(1);
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_TRUE(showing("jiesuan/mianban/shibai"));
    // Two per cent of 20 is 0.4, which comes to 0 as a whole number.
    EXPECT_EQ(game->gm().getAward, 0) << "two per cent of 20";
    // The score against the target: 20 - 30.
    EXPECT_EQ(label("jiesuan/mianban/jiesuanshuliang/zongfen"), "-10");
    EXPECT_EQ(label("time"), "0");
}

TEST_F(Match, TheTargetInTheLastSecondsStillGivesAFullOvertime) {
    begin();
    enter(true);
    // Less than two seconds are left here, so the checks below pass only if reaching the target
    // restarts the clock: still playing after 14.9 seconds of overtime, settled after 15.1.
    phaseAt(179.2f);
    game->frames(1);
    mao().addFenshu(30);
    game->frames(1);
    ASSERT_TRUE(mao().chaoshi);
    EXPECT_EQ(mao().overTimePlay, 3) << "the countdown beeps are armed for the overtime";
    game->seconds(14.9);
    EXPECT_FALSE(mao().isJiesuan);
    game->seconds(0.2);
    EXPECT_TRUE(mao().isJiesuan);
    EXPECT_EQ(mao().overTimePlay, 0) << "all three beeps sounded at the overtime's end";
}

TEST_F(Match, RefusedShotsKeepTheirCharges) {
    begin();
    enter(true);
    // Holding fire for two seconds: three charges, then one more each refill.
    mao().huifuNum = 0;
    play("hold node Tanqiu_t/Tanqiu/Canvas/shoot 120\n");
    size_t before = balls().size();
    game->frames(125);
    // A limit rather than an exact number, since fired balls may merge and lower the count. With
    // refilling off, the three empty charges checked next show that every one was spent.
    EXPECT_EQ(balls().size() - before <= 3, true);
    EXPECT_EQ(mao().shootXZ, (std::array<float, 3>{0, 0, 0}));
    // The last two seconds of a phase refuse shots, show the clock and spend nothing.
    mao().shootXZ = {1, 1, 1};
    phaseAt(178.5f);
    // The wait moves the tap to about 179 seconds, inside the stretch that refuses shots.
    play("wait 30\n" + std::string(kFire));
    game->frames(30);
    game->frames(2);
    EXPECT_EQ(mao().shootXZ[0], 1.0f);
    EXPECT_TRUE(showing("shoot/clock"));
    // After the settlement nothing fires either, and nothing is spent.
    phaseAt(182);
    game->frames(2);
    ASSERT_TRUE(mao().isJiesuan);
    mao().shootXZ = {1, 1, 1};
    // Puts the clock back to the start of a phase, so the time can no longer be what refuses the
    // shot; the settled state has to do it.
    mao().startTime = static_cast<float>(now());
    // Called directly, so the refusal must come from shoot() itself and not from a covered button.
    mao().shoot();
    EXPECT_EQ(mao().shootXZ[0], 1.0f);
}

TEST_F(Match, SettingsPanelDoesNotPauseAndSwitchesEffectsAndLayout) {
    begin();
    enter(true);
    play("tap node Tanqiu_t/Tanqiu/Canvas/设置按钮\n");
    game->frames(30);
    ASSERT_TRUE(showing("shezhi"));
    EXPECT_TRUE(showing("shezhiback"));
    // Read with the panel already open, so the two seconds that follow are measured wholly behind
    // it.
    int shown = mao().剩余秒();
    game->seconds(2);
    EXPECT_EQ(mao().剩余秒(), shown - 2) << "the clock keeps running";
    play(
        "tap node Tanqiu_t/Tanqiu/Canvas/shezhi/效果\nwait 5\ntap node Tanqiu_t/Tanqiu/Canvas/shezhi/横屏\n");
    game->frames(10);
    play("tap 540 200\nwait 30\n" + yarntest::shot("13_landscape"));
    game->frames(32);
    EXPECT_FALSE(showing("shezhi")) << "a tap beside the panel closes it";
    play("tap node Tanqiu_t/Tanqiu/Canvas/设置按钮\n");
    game->frames(30);
    EXPECT_FALSE(mao().效果);
    EXPECT_EQ(label("shezhi/效果/Text"), "关");
    EXPECT_TRUE(mao().suo);
    // Landscape moves the field aside and up; portrait, checked further down, brings it back to
    // the centre.
    EXPECT_EQ(mao().node().localPosition(), (engine::Vec3{-2, 1.4f, 0}));
    play("tap node Tanqiu_t/Tanqiu/Canvas/shezhi/竖屏\nwait 5\ntap 540 200\n");
    game->frames(40);
    EXPECT_FALSE(mao().suo);
    EXPECT_EQ(mao().node().localPosition(), (engine::Vec3{0, -1.6f, 0}));
    EXPECT_FALSE(showing("shezhi")) << "a tap beside the panel closes it";
}

// Each layout switch sweeps the interface in from one side, and every piece ends where it was.
TEST_F(Match, TheLayoutSwitchSweepsTheInterfaceBackIntoPlace) {
    begin(yarntest::seenGuide(1000));
    enter(true);
    engine::Node* canvas = tanqiu()->findChild("Canvas");
    std::vector<std::pair<engine::Node*, engine::Vec3>> pieces;
    for (const char* name : {"分数牌", "fenshu", "mubiao", "time", "设置按钮", "zhizhen", "shoot"}) {
        engine::Node* n = canvas->findChild(name);
        ASSERT_NE(n, nullptr) << name;
        // Recorded once, before any switch, so both layouts are held to the same places.
        pieces.emplace_back(n, n->localPosition());
    }
    for (const char* button : {"横屏", "竖屏"}) {
        play("tap node Tanqiu_t/Tanqiu/Canvas/设置按钮\n");
        game->frames(30);
        play(std::string("tap node Tanqiu_t/Tanqiu/Canvas/shezhi/") + button + "\n");
        // Seven frames after the tap is scripted the sweep is still under way, and each piece must
        // be over 100 units from its place along x.
        game->frames(7);
        for (auto& [n, at] : pieces)
            EXPECT_GT(std::abs(n->localPosition().x - at.x), 100)
                << n->name() << " sweeps in after " << button;
        game->frames(60);
        // Compared exactly: a sweep that ended slightly off would leave the piece displaced, and
        // the next switch could add to the error.
        for (auto& [n, at] : pieces)
            EXPECT_EQ(n->localPosition(), at) << n->name() << " is back in place after " << button;
        // Shuts the panel, so the next round opens it again from the same state.
        play("tap 540 200\n");
        game->frames(30);
    }
    EXPECT_FALSE(mao().suo) << "landscape and back";
}

// Overtime sends a sparkle comet round the field; the settlement takes it and its sparkles away.
TEST_F(Match, OvertimeSendsTheSparkleCometRound) {
    begin(yarntest::seenGuide(1000));
    enter(true);
    engine::Node* stars = tanqiu()->findChild("星光");
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->activeSelf()) << "no comet before the overtime";
    mao().addFenshu(mao().mbfenshu);
    game->seconds(3);
    ASSERT_TRUE(mao().chaoshi);
    EXPECT_TRUE(stars->activeSelf());
    size_t sparkles = 0;
    for (engine::Node* n : stars->children()) {
        // Skips the comet, which is a child of the same node, and sparkles already destroyed but
        // still listed.
        if (n->name() == "流星" || n->destroyed()) continue;
        ++sparkles;
        engine::Vec3 p = n->localPosition();
        EXPECT_TRUE(p.x > mao().fieldMin.x && p.x < mao().fieldMax.x && p.y > mao().fieldMin.y &&
                    p.y < mao().fieldMax.y)
            << "a sparkle outside the field at " << p.x << ", " << p.y;
    }
    // One a step from 0.8 s on, each living two to three seconds.
    EXPECT_GT(sparkles, 100u);
    // From 0.8 to 3 seconds there are 2.2 seconds of 60 steps, about 132 sparkles. The earliest
    // may have ended after their two seconds, a dozen or so, which leaves about 120 or more.
    EXPECT_LT(sparkles, 200u);
    game->seconds(13);
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_FALSE(stars->activeSelf());
    // Destroyed sparkles can stay in the child list until the next frame, so one passes before
    // they are counted.
    game->frames(1);
    EXPECT_EQ(stars->children().size(), 1u) << "only the comet itself is left";
}

TEST_F(Match, LeavingBeforeTheSettlementPaysNothing) {
    begin();
    float mainSize = cameraSize();
    enter(true);
    mao().addFenshu(25);
    mao().backMain();
    game->frames(300);
    EXPECT_TRUE(tovrel::findNode(game->scene(), "Main_t/Main")->activeSelf());
    EXPECT_EQ(game->gm().getAward, 0);
    EXPECT_EQ(cameraSize(), mainSize);
    EXPECT_EQ(game->gm().gameSize, 1);
}

// Starts every test in a PK match, where the computer plays against the player.
class Pk : public Match {
protected:
    void SetUp() override {
        Match::SetUp();
        begin();
        enter(false);
    }
};

TEST_F(Pk, TheOpponentPlaysAndTheTargetIsDoubled) {
    EXPECT_EQ(mao().gameType, 2);
    EXPECT_EQ(mao().gameTime, 60);
    EXPECT_EQ(mao().mbfenshu, 60);
    EXPECT_EQ(diren().mbfenshu, 60);
    ASSERT_TRUE(diren().node().activeSelf());
    EXPECT_TRUE(showing("mubiao2"));
    game->seconds(3);
    int rivals = 0;
    // Adds up the owner flags, each worth 1 for a rival ball.
    for (auto* b : balls())
        rivals += b->对手;
    EXPECT_GT(rivals, 0) << "the computer fires its own balls";
}

TEST_F(Pk, ATieAtTheEndOfOvertimeIsAWin) {
    diren().fenshu = 60;
    mao().addFenshu(60);
    game->frames(1);
    ASSERT_TRUE(mao().chaoshi);
    game->seconds(14.8);
    ASSERT_FALSE(mao().isJiesuan);
    // Stops both sides from firing, and the field is cleared next, so that no late merge can break
    // the tie before the settlement. The scores are made equal only after that.
    diren().isShoot = mao().isShoot = false;
    clearBalls();
    diren().fenshu = mao().fenshu;
    // Brings the overtime from 14.8 to 15.2 seconds, just past its end.
    game->seconds(0.4);
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_TRUE(showing("jiesuan/mianban/chenggong"));
    EXPECT_FALSE(diren().node().activeSelf()) << "the opponent leaves at the settlement";
}

TEST_F(Pk, TheOpponentReachingTheTargetRestartsThePlayersOvertime) {
    mao().addFenshu(61);
    game->frames(1);
    ASSERT_TRUE(mao().chaoshi);
    game->seconds(10);
    // Ten seconds of the player's overtime are gone by now. Without the restart it would end five
    // seconds from here, and the check 14 seconds later would find the match settled.
    diren().addFenshu(60);
    game->frames(2);
    EXPECT_LT(mao().elapsed(), 0.1f) << "fifteen seconds again";
    game->seconds(14);
    EXPECT_FALSE(mao().isJiesuan);
    game->seconds(1.2);
    ASSERT_TRUE(mao().isJiesuan);
    // Both sides have played on, so the winner is not known beforehand; the panel is checked
    // against the scores, with a tie counting as a win.
    bool won = mao().fenshu >= diren().fenshu;
    EXPECT_EQ(showing("jiesuan/mianban/chenggong"), won);
}

TEST_F(Pk, NeitherReachingTheTargetLosesWhateverTheScores) {
    mao().addFenshu(50);
    diren().fenshu = 3;
    // Just past the 60 seconds and the one extra second. The player leads 50 to 3, but neither
    // side has reached 60.
    phaseAt(61.05f);
    game->frames(1);
    ASSERT_TRUE(mao().isJiesuan);
    EXPECT_TRUE(showing("jiesuan/mianban/shibai"));
    EXPECT_EQ(game->gm().gameSize, 1) << "PK matches do not use up the daily entries";
}

} // namespace
