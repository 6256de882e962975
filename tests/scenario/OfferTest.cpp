// A scripted run of the real `tovrel` through the player's fingers: hold a white cat until it gains
// a star and runs the bank dry, turn down the offer that pops up, try to buy with too little, watch
// the video the store offers and get paid, then close a second video early and get nothing.
// Set TOVREL_SHOTS to a folder to keep the screenshots of each step.
#include "ScenarioFixture.h"

namespace {

using namespace scenario;

// Canvas points (screenshot pixels) of the controls the player touches.
constexpr const char* kBuyWhite = "115 1766";
constexpr const char* kWatch = "540 1170";    // the reward window's "看视频"
constexpr const char* kBackdrop = "540 300";  // outside the reward window: closes it
constexpr const char* kFreeVideo = "978 128"; // the free-resources video button
constexpr const char* kVideoClose = "900 120";

class Offer : public Run {
protected:
    fs::path shots;
    void SetUp() override {
        Run::SetUp();
        seed = 3;
        const char* keep = std::getenv("TOVREL_SHOTS");
        shots = keep && *keep ? fs::path(keep) : dir;
        fs::create_directories(shots);
    }

    // One white cat without stars.
    void prepareSave(int64_t ziyuan) {
        tovrel::SaveRecord r = gameInProgress(ziyuan);
        r.counts[0] = {0, 1, 0};
        r.exp[0] = {{0, 0}};
        writeSave(r);
    }
    std::string shot(const std::string& name) {
        return "screenshot " + (shots / (name + ".png")).string() + "\n";
    }
    std::string dumpAt(const std::string& name) { return "dump " + (dir / (name + ".json")).string() + "\n"; }
    nlohmann::json step(const std::string& name) { return readJson(dir / (name + ".json")); }
};

TEST_F(Offer, HoldFeedRefuseWatchAndCloseEarly) {
    // 35 points at 2 a point, and the last point needs more than its price in the bank.
    prepareSave(72);
    // The run is the same up to the press, so a first run tells where the cat stands then.
    nlohmann::json probe = run("wait 40\n", "probe");
    ASSERT_EQ(probe["cats"].size(), 1u);
    double x = probe["cats"][0]["position"][0], y = probe["cats"][0]["position"][1];
    // The finger goes on the cat's body, a little above its feet.
    std::ostringstream cat;
    cat << "world " << x << " " << y + 0.4;

    std::ostringstream s;
    s << "wait 39\n" << shot("01-field") << "down " << cat.str() << "\n";
    s << "wait 40\n" << shot("02-holding") << dumpAt("02-holding");
    s << "wait 160\n" << shot("03-star-and-offer") << dumpAt("03-star-and-offer");
    s << "up " << cat.str() << "\nwait 30\n" << dumpAt("04-released");
    s << "tap " << kBackdrop << "\nwait 30\n" << dumpAt("05-declined");
    s << "tap " << kBuyWhite << "\nwait 30\n" << shot("06-refused-buy") << dumpAt("06-refused-buy");
    s << "tap " << kWatch << "\nwait 120\n" << shot("07-video") << dumpAt("07-video");
    s << "wait 200\n" << shot("08-paid") << dumpAt("08-paid");
    s << "tap " << kFreeVideo << "\nwait 30\n" << shot("09-free-offer") << dumpAt("09-free-offer");
    s << "tap " << kWatch << "\nwait 90\n" << shot("10-video-again");
    s << "tap " << kVideoClose << "\nwait 400\n" << shot("11-closed-early");
    nlohmann::json end = run(s.str(), "play");

    // Holding: the bar is over the cat and the bank goes down bit by bit.
    auto holding = step("02-holding");
    ASSERT_EQ(holding["cats"].size(), 1u);
    EXPECT_GT(holding["cats"][0]["经验"], 0);
    EXPECT_LT(holding["Main_Jumao"]["mZhi"]["ziyuan"], 72);

    // One star; the bank is down to 2, under the 4 a bit now costs, so the offer opened once and the
    // repeats of the feeding tick while the finger stayed were ignored.
    auto star = step("03-star-and-offer");
    EXPECT_EQ(star["cats"][0]["星级"], 1);
    EXPECT_EQ(star["Main_Jumao"]["mZhi"]["ziyuan"], 2);
    EXPECT_TRUE(star["Main_Jumao"]["windows"]["reward"]);
    EXPECT_EQ(star["Main_Jumao"]["奖励窗口文本"], "资源不足了喵~, 是否观看广告获得 200 资源？");

    // Declining pays nothing.
    auto declined = step("05-declined");
    EXPECT_FALSE(declined["Main_Jumao"]["windows"]["reward"]);
    EXPECT_EQ(declined["Main_Jumao"]["mZhi"]["ziyuan"], 2);

    // The store refuses the purchase and offers a video instead.
    auto refused = step("06-refused-buy");
    EXPECT_TRUE(refused["Main_Jumao"]["windows"]["reward"]);
    EXPECT_EQ(refused["Main_Jumao"]["奖励窗口文本"], "资源不足了喵~, 是否观看广告以获得 200 资源？");
    EXPECT_EQ(refused["Main_Jumao"]["baimao"][1], 1.0) << "no cat bought";

    // Watching it through pays 200 (the orange cat is at level 0) once.
    auto video = step("07-video");
    EXPECT_FALSE(video["Main_Jumao"]["windows"]["reward"]);
    EXPECT_TRUE(video["vidoeScenes"]["播放中"]);
    EXPECT_EQ(video["Main_Jumao"]["mZhi"]["ziyuan"], 2);
    auto paid = step("08-paid");
    EXPECT_FALSE(paid["vidoeScenes"]["播放中"]);
    EXPECT_EQ(paid["Main_Jumao"]["mZhi"]["ziyuan"], 202);
    EXPECT_EQ(paid["MaoMoudle"]["food"], 202);

    // The free video offer closed early pays nothing.
    auto offer = step("09-free-offer");
    EXPECT_EQ(offer["Main_Jumao"]["奖励窗口文本"], "是否观看广告以获得 200 奖励喵？~ ");
    EXPECT_FALSE(end["vidoeScenes"]["播放中"]);
    EXPECT_EQ(end["Main_Jumao"]["mZhi"]["ziyuan"], 202);
}

} // namespace
