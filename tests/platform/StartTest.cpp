// The advertising start: the account settings file and its checks, the SDK calls of the start and
// the answers to its reports, the keys kept out of the log, and the interstitial adapter.
#include "AdScene.h"

#include "platform/MainScenes.h"
#include "platform/interstitialScenes.h"

#include "engine/io/Files.h"

#include <filesystem>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

using namespace ad_scene;
using tovrel::AdSettings;

namespace {

// Checks how advertising starts, from the text of ads.json to the calls an SDK receives and the
// reports it sends back. Started puts that text in a temporary folder and builds a scene over it,
// with FakeSdk as the platform SDK where a test wants one. FakeSdk writes its calls into a list
// the test reads and sends reports on demand. Folder and SDK must be in place while the scene is
// being built, because the start calls are made then. The parser is also tested without a scene,
// and the interstitial adapter in a plain one.
const std::string kAppId = "a5f3c2b1d0e9f8";
const std::string kAppKey = "0123456789abcdef0123456789abcdef";
const std::string kRewarded = "b1234567890abc";

// The extra text is pasted in after the last field and before the closing brace, so it has to
// bring its own leading comma, as in , "debugLog": true.
std::string keysJson(const std::string& extra = "") {
    return R"({"appId": ")" + kAppId + R"(", "appKey": ")" + kAppKey +
           R"(", "customPlacementId": "c00000000000aa",
        "rewardedPlacementId": ")" +
           kRewarded + "\"" + extra + "}";
}

// Everything written to the log while it lives, debug lines included.
struct LogCapture {
    std::ostringstream out;
    // Declared after out because the sink keeps a reference to that stream, and members are built
    // in this order.
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink =
        std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    spdlog::level::level_enum old = spdlog::default_logger()->level();
    LogCapture() {
        spdlog::default_logger()->sinks().push_back(sink);
        spdlog::default_logger()->set_level(spdlog::level::trace);
    }
    // The logger shares ownership of the sink, so it must be taken off the list here, or later log
    // lines would be written to a destroyed stream.
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        spdlog::default_logger()->set_level(old);
    }
    std::string text() const { return out.str(); }
};

// A data folder of its own holding ads.json with the given text (none for nullopt).
struct Folder {
    std::filesystem::path root;
    engine::DataFolder data;
    explicit Folder(const std::optional<std::string>& ads) {
        root =
            std::filesystem::temp_directory_path() /
            ("tovrel-platform-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run of the same test may have left, so a case without
        // ads.json cannot find an old one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        data = engine::DataFolder(root);
        if (ads) {
            EXPECT_TRUE(engine::writeFileAtomic(data.path(AdSettings::kFile), *ads));
        }
    }
    ~Folder() { std::filesystem::remove_all(root); }
};

// A platform SDK that writes down every call and sends what the test tells it to.
class FakeSdk : public tovrel::AdSdk {
public:
    std::vector<std::string>& calls;
    Sink sink;
    explicit FakeSdk(std::vector<std::string>& c) : calls(c) {}
    void setSink(Sink s) override { sink = std::move(s); }
    void setChannel(const std::string& c) override { calls.push_back("setChannel " + c); }
    void setSubChannel(const std::string& c) override { calls.push_back("setSubChannel " + c); }
    void setGlobalCustomData(const tovrel::StringMap& d) override {
        calls.push_back("setGlobalCustomData " + std::to_string(d.size()));
    }
    void setPlacementCustomData(const std::string& p, const tovrel::StringMap& d) override {
        calls.push_back("setPlacementCustomData " + p + " " + std::to_string(d.size()));
    }
    void setDebugLog(bool on) override { calls.push_back(std::string("setDebugLog ") + (on ? "on" : "off")); }
    void getUserLocation() override { calls.push_back("getUserLocation"); }
    bool consentUndetermined() const override { return false; }
    void showConsentDialog() override {}
    void init(const std::string& id, const std::string& key) override {
        calls.push_back("init " + id + " " + key);
    }
    void loadRewarded(const std::string& p) override { calls.push_back("loadRewarded " + p); }
    // The comma operator records the call, then yields a new show number. Numbers start at 1, and
    // shows keeps the latest, so a test can address its reports to the video just shown.
    uint64_t showRewarded(const std::string& p) override {
        return calls.push_back("showRewarded " + p), ++shows;
    }
    void loadInterstitial(const std::string&, const tovrel::StringMap&) override {}
    bool isInterstitialReady(const std::string&) override { return false; }
    void showInterstitial(const std::string&, const tovrel::StringMap&) override {}
    // Needs setSink to have been called first. The 0 default serves reports tied to no show, such
    // as the start report.
    void send(tovrel::AdEvent::Kind k, uint64_t show = 0) {
        tovrel::AdEvent e;
        e.kind = k;
        e.show = show;
        sink(e);
    }
    uint64_t shows = 0;
};

// A scene whose "bg_map" starts the SDK, with ads.json (or none) and optionally a platform SDK.
struct Started {
    // Member order matters: folder and calls come before s, so they are destroyed after the scene,
    // which is given a pointer to the one and an SDK that writes to the other.
    Folder folder;
    std::vector<std::string> calls;
    // Not owned: the scene's ads take the SDK over, so this is valid only while s lives, and it
    // stays null without a platform SDK.
    FakeSdk* fake = nullptr;
    std::unique_ptr<AdScene> s;
    Started(const std::optional<std::string>& ads, bool platform) : folder(ads) {
        // The callback runs inside AdScene's constructor, before "bg_map" starts the SDK;
        // installing the folder or the SDK after make_unique has returned would be too late.
        s = std::make_unique<AdScene>(true, [&](AdScene& a) {
            a.scene->setService<engine::DataFolder>(&folder.data);
            if (!platform) return;
            auto sdk = std::make_unique<FakeSdk>(calls);
            fake = sdk.get();
            a.ads().setPlatformSdk(std::move(sdk));
        });
    }
};

TEST(AdStart, WithKeysThePlatformSdkIsStartedInOrderAndAVideoPreloadedASecondLater) {
    Started st(keysJson(), true);
    AdScene& s = *st.s;
    ASSERT_FALSE(s.ads().usingLocal());
    EXPECT_EQ(st.calls,
              (std::vector<std::string>{"setChannel Tovrel", "setSubChannel Tovrel", "setGlobalCustomData 1",
                                        "setPlacementCustomData c00000000000aa 1", "setDebugLog off",
                                        "getUserLocation", "init " + kAppId + " " + kAppKey}));
    st.calls.clear();
    // Quiet at 0.9 seconds and loaded by 1.1 puts the preload at about one second.
    s.seconds(0.9);
    EXPECT_TRUE(st.calls.empty());
    s.seconds(0.2);
    EXPECT_EQ(st.calls, (std::vector<std::string>{"loadRewarded " + kRewarded}));

    // The start report makes the main controller on "bg_map" preload too.
    st.fake->send(tovrel::AdEvent::Kind::InitSucceeded);
    EXPECT_EQ(s.game().loads, 0);
    s.frame();
    EXPECT_EQ(s.game().loads, 1);
    EXPECT_EQ(st.calls.back(), "loadRewarded " + kRewarded);

    // Rewards from the platform SDK are paid like the stand-in's.
    ASSERT_TRUE(s.video().showVideo(4));
    // Both reports carry the number of the show just made, which ties them to the request for type
    // 4.
    st.fake->send(tovrel::AdEvent::Kind::RewardedReward, st.fake->shows);
    st.fake->send(tovrel::AdEvent::Kind::RewardedClosed, st.fake->shows);
    s.frame();
    EXPECT_EQ(s.game().types(), (std::vector<int>{4, 0}));
}

TEST(AdStart, WhichSdkRuns) {
    struct Case {
        const char* name;
        std::optional<std::string> ads;
        bool platform, local;
    } cases[] = {
        {"no file, no platform SDK", std::nullopt, false, true},
        {"no file", std::nullopt, true, true},
        {"keys without a platform SDK", keysJson(), false, true},
        {"a malformed key", R"({"appId": "a5f3c2b1d0e9f8", "appKey": "xyz"})", true, true},
        {"keys", keysJson(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started st(c.ads, c.platform);
        EXPECT_EQ(st.s->ads().usingLocal(), c.local);
    }
}

TEST(AdStart, WithoutKeysTheStandInStartsAndHasAVideoReadyAtOnce) {
    Started st(std::nullopt, false);
    AdScene& s = *st.s;
    s.seconds(0.5);
    EXPECT_TRUE(s.video().已加载) << "the main controller's preload on the start report";
    EXPECT_EQ(s.local().channel, "Tovrel");
    EXPECT_FALSE(s.local().debugLog);
    EXPECT_TRUE(s.get<tovrel::MainScenes>("Main_t/bg_map").已启动);
    EXPECT_EQ(s.game().loads, 1);
}

TEST(AdStart, StartAndLocationReports) {
    struct Case {
        const char* standIn;
        bool started;
        // One dialog only when both flags are set: being in the EU or having undecided consent is
        // not enough alone.
        int consentDialogs;
    } cases[] = {
        {"{}", true, 0},
        {R"({"initFails": true})", false, 0},
        {R"({"inEU": true, "consentUndetermined": true})", true, 1},
        {R"({"inEU": true})", true, 0},
        {R"({"consentUndetermined": true})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standIn);
        Started st(std::string(R"({"standIn": )") + c.standIn + "}", false);
        st.s->frames(3);
        EXPECT_EQ(st.s->get<tovrel::MainScenes>("Main_t/bg_map").已启动, c.started);
        EXPECT_EQ(st.s->game().loads, c.started ? 1 : 0) << "only a started SDK asks the main controller";
        EXPECT_EQ(st.s->local().consentDialogs, c.consentDialogs);
    }
}

TEST(AdStart, TheAppKeyNeverReachesTheLog) {
    // A well-formed key, one with a digit too many, one without an id and one without placements:
    // the key must stay out whether the settings are accepted or complained about.
    for (const std::string& ads :
         {keysJson(R"(, "debugLog": true)"), R"({"appId": "a5f3c2b1d0e9f8", "appKey": ")" + kAppKey + "0\"}",
          R"({"appKey": ")" + kAppKey + R"(", "standIn": 3})",
          R"({"appId": "a5f3c2b1d0e9f8", "appKey": ")" + kAppKey + "\""}) {
        SCOPED_TRACE(ads);
        // Set up before the scene so the start is caught; the inner block ends the scene before
        // the text is read, so shutdown lines count too.
        LogCapture log;
        {
            Started st(ads, true);
            st.s->seconds(1.5);
        }
        // Without this check an empty log would pass the next one.
        EXPECT_NE(log.text().find("advertising"), std::string::npos) << "the start is logged";
        EXPECT_EQ(log.text().find(kAppKey), std::string::npos) << log.text();
    }
}

TEST(AdSettings, FileContents) {
    struct Case {
        const char* name;
        std::string text;
        bool keys;
        // A malformed id or key gives two lines, a missing id one. A bad placement also gives one
        // but leaves the keys usable.
        size_t problems;
        const char* mentioned; // a word every problem line should carry
    } cases[] = {
        {"keys", keysJson(), true, 0, ""},
        {"no keys at all", "{}", false, 0, ""},
        {"short key", R"({"appId": "a5f3c2b1d0e9f8", "appKey": "0123456789abcdef0123456789abcde"})", false, 2,
         "appKey"},
        {"id with a capital", R"({"appId": "A5f3c2b1d0e9f8", "appKey": ")" + kAppKey + "\"}", false, 2,
         "appId"},
        {"key alone", R"({"appKey": ")" + kAppKey + "\"}", false, 1, "appKey"},
        {"key of the wrong type", R"({"appId": "a5f3c2b1d0e9f8", "appKey": 12})", false, 2, "appKey"},
        {"bad placement", keysJson(R"(, "showingScenario": "s1")"), true, 1, "showingScenario"},
        {"not JSON", "{\"appKey\": \"" + kAppKey + "\"", false, 1, "JSON"},
        {"an array", "[]", false, 1, "JSON"},
        {"debug switch", R"({"debugLog": "yes"})", false, 1, "debugLog"},
        {"outcome", R"({"standIn": {"outcome": "later"}})", false, 1, "outcome"},
        {"video length", R"({"standIn": {"seconds": 0.5}})", false, 1, "seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        AdSettings s = AdSettings::parse(c.text, &problems);
        EXPECT_EQ(s.hasKeys(), c.keys);
        EXPECT_EQ(problems.size(), c.problems);
        for (const auto& p : problems) {
            EXPECT_NE(p.find(c.mentioned), std::string::npos) << p;
            // Looks for the first 12 digits only, so a shortened quote of the key is caught too.
            EXPECT_EQ(p.find(kAppKey.substr(0, 12)), std::string::npos) << p;
        }
        // A refused value leaves its default in place: outcome "later" still gives Watch, and 0.5
        // seconds still gives 5.
        EXPECT_FALSE(s.debugLog);
        EXPECT_EQ(s.standIn.outcome, StandInOutcome::Watch);
        EXPECT_EQ(s.standIn.videoSeconds, 5.0f);
    }
}

TEST(AdSettings, StandInScriptAndDebugSwitch) {
    std::vector<std::string> problems;
    AdSettings s = AdSettings::parse(
        R"({"debugLog": true, "standIn": {"outcome": "delayedReward", "seconds": 4, "rewardDelay": 2.5,
            "loadSeconds": 0, "initFails": true, "inEU": true, "consentUndetermined": true}})",
        &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.debugLog);
    EXPECT_EQ(s.standIn.outcome, StandInOutcome::DelayedReward);
    EXPECT_EQ(s.standIn.videoSeconds, 4.0f);
    EXPECT_EQ(s.standIn.rewardDelay, 2.5f);
    EXPECT_EQ(s.standIn.loadSeconds, 0.0f);
    EXPECT_TRUE(s.standIn.initFails && s.standIn.inEU && s.standIn.consentUndetermined);
    for (auto o : {StandInOutcome::Watch, StandInOutcome::Reward, StandInOutcome::Close,
                   StandInOutcome::ShowFails, StandInOutcome::LoadFails, StandInOutcome::DelayedReward}) {
        // Starts at the zero value, so for an outcome numbered zero only the true returned by
        // parse proves the name was recognised.
        StandInOutcome back{};
        EXPECT_TRUE(tovrel::StandInScript::parse(tovrel::StandInScript::name(o), back));
        EXPECT_EQ(back, o);
    }
}

TEST(Interstitial, LoadsOnceListensOnceAndShowsOnlyWhenReady) {
    // The adapter's outcomes are read from the log, so the capture must be in place before the
    // scene runs.
    LogCapture log;
    AdScene s;
    auto& node = s.node("Main_t/bg_map");
    auto& ad = node.addComponent<tovrel::interstitialScenes>();
    s.frame();
    EXPECT_FALSE(ad.isReady());
    ad.loadInterstitialAd();
    int callback = ad.callback;
    EXPECT_NE(callback, 0);
    s.seconds(0.5);
    EXPECT_TRUE(ad.isReady());
    ad.loadInterstitialAd();
    EXPECT_EQ(ad.callback, callback) << "one listener, registered on the first load";
    ad.showInterstitialAd();
    s.frame();
    EXPECT_FALSE(ad.isReady()) << "shown, so used up";
    // No load was asked for in between, so this show finds nothing ready and ends in the "failed
    // to show" line checked below.
    ad.showInterstitialAd();
    s.frame();
    EXPECT_NE(log.text().find("interstitial local-interstitial: closed"), std::string::npos);
    EXPECT_NE(log.text().find("interstitial local-interstitial: failed to show"), std::string::npos);
    EXPECT_TRUE(s.game().paid.empty()) << "interstitials change nothing in the game";
}

} // namespace
