// Sign-in and the age checks at the start of play, through the stand-ins' dialogs as a player
// taps them: a fresh and a returning sign-in, a cancelled one, the minors' rules on the game's
// calendar ending the game, and the account settings kept out of the log.
#include "render/Harness.h"

#include "platform/AccountSystem.h"
#include "platform/Install.h"
#include "platform/LocalTapSdk.h"
#include "platform/Main.h"
#include "platform/TapControl.h"

#include "engine/ui/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using J = nlohmann::json;
using tovrel::AccountSettings;
using tovrel::AgeOutcome;
using tovrel::MinorRules;
using tovrel::SignInOutcome;

// Named after the running test, so tests don't share records, while two Starts within one test
// meet in the same folder.
fs::path folderOfTest() {
    return fs::temp_directory_path() /
           ("tovrel-account-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
}

// The account prefab in a scene of its own, started at a calendar time with the given settings.
struct Start : testing_engine::Harness {
    // With fresh set, the folder is wiped first; passing false keeps the account record an earlier
    // Start left behind, which is how a returning player is played.
    explicit Start(const std::string& clock, AccountSettings settings = {}, bool fresh = true)
        : Harness(360, 640) {
        fs::path dir = folderOfTest();
        if (fresh) fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        // The data folder has to be in place before the record is loaded from runtime->data()
        // below. EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor doesn't allow.
        EXPECT_TRUE(runtime->useDataFolder(engine::DataFolder(dir), &error)) << error;
        runtime->install(tovrel::installPlatform);
        account().use(settings);
        account().record = tovrel::LocalAccountRecord::load(&runtime->data());
        // Settings, record and clock are all set ahead of load(), so the prefab starts with them
        // already in force.
        scene->calendar().setFixed(*engine::DateTime::parse(clock), 0);
        load({{"nodes", J::array({{{"name", "账号"}, {"prefab", "prefabs/platform/account"}}})}});
        // Counts quit requests in place of ending the test process.
        account().quit = [this] { ++quits; };
        frame();
    }
    tovrel::AccountSystem& account() { return *tovrel::AccountSystem::of(*scene); }
    tovrel::TapControl& tap() { return get<tovrel::TapControl>("账号"); }
    std::string dialog() { return account().localTap().dialogStep(); }
    bool panelShown() { return node("账号/未成年").activeInHierarchy(); }
    std::string panelText(const char* child) {
        return node(std::string("账号/未成年/") + child).getComponent<engine::ui::Text>()->text();
    }
    // Assumes 60 frames a second and rounds to the nearest frame: 1.2 becomes 72 frames, 5.2
    // becomes 312.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Taps a canvas point (centre origin, y up).
    void tapAt(engine::Vec2 c) {
        // The canvas is 1080 wide and both axes scale by width. At 360 × 640 the factor is 1/3, so
        // (0, -170) lands at about (180, 376.7).
        engine::Vec2 p{surface->w / 2.0f + c.x * surface->w / 1080.0f,
                       surface->h / 2.0f - c.y * surface->w / 1080.0f};
        // Press and release go into separate frames, so the UI sees the button held before it is
        // let go.
        down(p);
        frame();
        up(p);
        frame();
    }
    static constexpr engine::Vec2 kSignIn{0, -170}, kCancel{0, -330}, kAdult{0, -210}, kMinor{0, -370},
        kRetry{0, -260};
    int quits = 0;
};

// By default both steps show a dialog for the test to tap. Succeed skips the sign-in dialog, and
// Adult or Minor answers the age question without one.
AccountSettings inTests(SignInOutcome signIn = SignInOutcome::Dialog, AgeOutcome age = AgeOutcome::Ask) {
    AccountSettings s;
    s.headless = true;
    s.standIn.signIn = signIn;
    s.standIn.age = age;
    return s;
}

TEST(SignIn, AFirstStartSignsInPassesTheRealNameStepAndPlaysAndAReturnKeepsTheSameId) {
    std::string firstId;
    {
        // The inner scope destroys the first Start before the second one opens the same folder.
        Start s("2026-03-02T10:00:00", inTests());
        s.frames(3);
        ASSERT_EQ(s.dialog(), "登录");
        EXPECT_FALSE(s.tap().可以游戏);
        s.tapAt(Start::kSignIn);
        s.seconds(1.2);
        ASSERT_EQ(s.dialog(), "实名认证") << "the real-name step follows a fresh sign-in";
        s.tapAt(Start::kAdult);
        s.frames(3);
        EXPECT_EQ(s.dialog(), "");
        EXPECT_TRUE(s.tap().login);
        // Told apart from login: it stays false after a fresh sign-in and is true for the
        // returning player below.
        EXPECT_FALSE(s.tap().登录状态);
        EXPECT_TRUE(s.tap().可以游戏);
        EXPECT_FALSE(s.panelShown());
        firstId = s.tap().id;
        EXPECT_FALSE(firstId.empty());
    }
    // 23:00 is inside the minors' curfew, so being let in also shows that the stored adult answer
    // was used.
    Start again("2026-03-02T23:00:00", inTests(), false);
    again.frames(3);
    EXPECT_EQ(again.dialog(), "") << "a returning adult is asked nothing";
    EXPECT_TRUE(again.tap().登录状态);
    EXPECT_TRUE(again.tap().可以游戏);
    EXPECT_EQ(again.tap().id, firstId) << "one player, one identity for the age checks";
    EXPECT_EQ(again.quits, 0);
}

TEST(SignIn, ACancelledSignInLeavesThePanelUpUntilThePlayerSignsIn) {
    Start s("2026-03-02T10:00:00", inTests(SignInOutcome::Dialog, AgeOutcome::Adult));
    s.frames(3);
    s.tapAt(Start::kCancel);
    s.frames(3);
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.panelText("头"), "需要登录");
    EXPECT_FALSE(s.tap().login);
    // The age service must not have been started at all, which an absent dialog alone would not
    // prove, since the Adult outcome shows none.
    EXPECT_EQ(s.account().localTap().startups, 0) << "no age check without a sign-in";
    s.seconds(3);
    EXPECT_EQ(s.dialog(), "") << "nothing retries by itself";
    s.tapAt(Start::kRetry);
    s.frames(3);
    ASSERT_EQ(s.dialog(), "登录");
    s.tapAt(Start::kSignIn);
    s.seconds(1.5);
    EXPECT_FALSE(s.panelShown());
    EXPECT_TRUE(s.tap().可以游戏);
}

TEST(MinorRules, CurfewAndDailyAllowanceFollowTheCalendar) {
    const MinorRules rules;
    struct Case {
        const char* clock;
        int played;
        MinorRules::Verdict verdict;
    };
    using V = MinorRules::Verdict;
    // 2026-03-02 is a Monday, 2026-03-07 a Saturday.
    const Case cases[] = {
        {"2026-03-02T10:00:00", 0, V::Play},     {"2026-03-02T21:59:59", 89, V::Play},
        {"2026-03-02T22:00:00", 0, V::Curfew},   {"2026-03-03T03:00:00", 0, V::Curfew},
        {"2026-03-03T07:59:59", 0, V::Curfew},   {"2026-03-03T08:00:00", 0, V::Play},
        {"2026-03-02T15:00:00", 90, V::TimeUp},  {"2026-03-07T15:00:00", 90, V::Play},
        {"2026-03-07T15:00:00", 180, V::TimeUp}, {"2026-03-08T23:30:00", 0, V::Curfew},
    };
    // The rows sit on the edges. Curfew includes 22:00:00 and ends at 08:00:00 exactly; on the
    // Monday 89 minutes still play and 90 are too many, while the Saturday allows 90 and stops at
    // 180.
    for (const Case& c : cases)
        EXPECT_EQ(rules.judge(*engine::DateTime::parse(c.clock), c.played), c.verdict)
            << c.clock << " " << c.played;
}

TEST(MinorRules, AMinorAtCurfewIsToldThenTheServiceEndsTheGame) {
    // Sign-in succeeds by itself here and the age question is still asked, so the first dialog to
    // appear is the real-name step.
    Start s("2026-03-02T22:30:00", inTests(SignInOutcome::Succeed));
    s.seconds(1.5);
    ASSERT_EQ(s.dialog(), "实名认证");
    s.tapAt(Start::kMinor);
    s.frames(3);
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.panelText("头"), "健康游戏提示");
    EXPECT_NE(s.panelText("描述").find("22:00"), std::string::npos);
    EXPECT_FALSE(s.node("账号/未成年/重新登录").activeSelf()) << "no way round the curfew";
    EXPECT_FALSE(s.tap().可以游戏);
    EXPECT_EQ(s.quits, 0) << "the notice is read first";
    // The quit has to come within these 312 frames and only once; three frames after the answer it
    // had not come yet.
    s.seconds(5.2);
    EXPECT_EQ(s.quits, 1);
    EXPECT_EQ(s.get<tovrel::Main>("账号").最后代码, tovrel::FcmService::kMustStop);
}

TEST(MinorRules, AMinorWhosePlayRunsIntoTheAllowanceIsStoppedInPlay) {
    Start s("2026-03-02T16:00:00", inTests(SignInOutcome::Succeed, AgeOutcome::Minor));
    s.seconds(1.5);
    ASSERT_TRUE(s.tap().可以游戏);
    // One minute short of the weekday limit of 90. The day is set along with it so that the
    // minutes belong to the calendar's current day.
    s.account().record.minutesToday = 89;
    s.account().record.day = s.scene->calendar().days();
    // Moving the calendar brings the total to the limit without running the time out frame by
    // frame.
    s.scene->calendar().jump(60);
    s.frames(2);
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.panelText("头"), "今日游戏时间已用完");
    s.seconds(5.2);
    EXPECT_EQ(s.quits, 1);
}

TEST(SignIn, HeadlessRunsSkipItUnlessTheSettingsAskAndSecretsStayOutOfTheLog) {
    {
        // Plain settings at a curfew hour: were the account checks active, this start could not
        // stay without a dialog.
        Start s("2026-03-02T22:30:00", AccountSettings{});
        s.frames(5);
        EXPECT_FALSE(s.account().enabled());
        EXPECT_EQ(s.dialog(), "");
        EXPECT_FALSE(s.tap().login);
    }
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    // The default logger is shared by the whole process, so the sink and the level are both put
    // back further down.
    spdlog::default_logger()->sinks().push_back(sink);
    auto old = spdlog::default_logger()->level();
    // Trace lets the most detailed messages through, so a secret logged at a low level is caught
    // too.
    spdlog::default_logger()->set_level(spdlog::level::trace);
    const std::string token = "Tk9aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789a";
    std::vector<std::string> problems;
    AccountSettings s =
        AccountSettings::parse(R"({"clientId": "abcdefghij01234567", "clientToken": ")" + token +
                                   R"(", "defaultPassword": "12x4", "contact": "nobody",
                                                   "standIn": {"signIn": "maybe"}})",
                               &problems);
    EXPECT_EQ(s.tap.clientToken, token);
    // Three of the five given values are reported, yet parsing carries on and the token is still
    // taken over.
    EXPECT_EQ(problems.size(), 3u);
    {
        // The settings are built by a lambda called on the spot. They carry the parsed token and a
        // password, so this run really has something that could leak into the log.
        Start run("2026-03-02T10:00:00", [&] {
            auto t = inTests(SignInOutcome::Succeed, AgeOutcome::Adult);
            t.tap = s.tap;
            t.fcm.defaultPassword = "4321";
            return t;
        }());
        run.seconds(2);
        EXPECT_TRUE(run.tap().可以游戏);
    }
    spdlog::default_logger()->set_level(old);
    auto& sinks = spdlog::default_logger()->sinks();
    // The sink writes into the local stream, so it must leave the logger before that stream goes
    // out of scope.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    std::string log = out.str();
    // A problem message may say what is wrong with the password but must not quote its value.
    for (const auto& p : problems)
        EXPECT_EQ(p.find("12x4"), std::string::npos) << p;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find("4321"), std::string::npos);
    EXPECT_EQ(log.find("local-"), std::string::npos) << "the account id was logged";
}

} // namespace
