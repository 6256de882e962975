// The first-run guide of the first normal match: nineteen pages tapped through, the settings shown
// on the way, the clock held until the last page and started afresh after it.
#include "yarnball/YarnballFixture.h"

namespace {

using yarntest::Match;

TEST_F(Match, TheFirstMatchGuideHoldsTheClockThroughItsNineteenPages) {
    tovrel::SaveRecord r = fieldtest::record(1000);
    r.tishi0 = 0;
    begin(r);
    enter(true);
    ASSERT_TRUE(mao().isXinshou);
    EXPECT_TRUE(showing("tishi/1"));
    EXPECT_TRUE(showing("tishi/Image"));
    EXPECT_EQ(game->gm().tishi[0], 1) << "shown once, and remembered";
    phaseAt(400);
    game->frames(2);
    EXPECT_FALSE(mao().isJiesuan) << "the guide holds the end of the match";
    for (int page = 1; page <= 19; ++page) {
        ASSERT_TRUE(showing("tishi/" + std::to_string(page))) << page;
        std::string look =
            page == 2 || page == 11 ? yarntest::shot("12_guide_page" + std::to_string(page)) : "";
        play(look + "tap node Tanqiu_t/Tanqiu/Canvas/tishi/" + std::to_string(page) + "/下一步\n");
        game->frames(3);
        EXPECT_FALSE(showing("tishi/" + std::to_string(page)));
        if (page == 10) {
            EXPECT_TRUE(showing("shezhi")) << "the tenth page opens the settings";
        }
        if (page == 12) {
            game->frames(20);
            EXPECT_FALSE(showing("shezhi")) << "the twelfth closes them";
        }
    }
    EXPECT_FALSE(mao().isXinshou);
    EXPECT_FALSE(showing("tishi"));
    EXPECT_LT(mao().elapsed(), 0.2f) << "the clock starts afresh";
    EXPECT_FALSE(mao().isJiesuan);
    EXPECT_EQ(mao().剩余秒(), 180);
    game->seconds(6);
    EXPECT_EQ(coretest::saved(dir, "MaoXinxi").value("tishi1", -1), 1);
}

} // namespace
