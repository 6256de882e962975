// Input scripts: timing of expanded gestures, clock jumps, outputs and clear errors.
#include "engine/app/Script.h"
#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts pointer edges as fixed steps see them, and records where the pointer was.
struct EdgeCounter : ComponentOf<EdgeCounter> {
    static constexpr const char* kTypeName = "EdgeCounter";
    int downs = 0, ups = 0;
    uint64_t downStep = 0, upStep = 0;
    Vec2 lastDown;
    bool quitSeen = false, pauseSeen = false;
    void fixedUpdate() override {
        Input& in = *scene().service<Input>();
        if (in.pointerDownThisStep())
            ++downs, downStep = scene().time().stepCount, lastDown = in.pointerPosition();
        if (in.pointerUpThisStep()) ++ups, upStep = scene().time().stepCount;
    }
    void onApplicationQuit() override { quitSeen = true; }
    void onApplicationPause(bool p) override { pauseSeen |= p; }
    static void describe(FieldList<EdgeCounter>& f) {
        f.field("downs", &EdgeCounter::downs, kDumped).field("ups", &EdgeCounter::ups, kDumped);
    }
};

struct ScriptRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tovrel-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/scenes");
        std::ofstream(dir / "assets/scenes/t.json")
            << R"({"nodes": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                             {"name": "probe", "components": [{"type": "EdgeCounter"}]}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<Application> start(const std::string& script, std::optional<uint64_t> frames = {}) {
        std::ofstream(dir / "s.txt") << script;
        AppOptions o;
        o.headless = true;
        o.dataDir = dir / "data";
        o.script = dir / "s.txt";
        o.scenePath = "scenes/t";
        o.frames = frames;
        o.clock = DateTime::parse("2026-12-22T12:00:00");
        auto app = std::make_unique<Application>(o);
        app->resources().addRoot(dir / "assets");
        std::string err;
        bool ok = app->init([](EngineSetup& s) { s.registry.add<EdgeCounter>(); }, &err);
        EXPECT_TRUE(ok) << err;
        return ok ? std::move(app) : nullptr;
    }
    EdgeCounter& probe(Application& app) {
        return *app.scene().findPath("probe")->getComponent<EdgeCounter>();
    }
};

TEST(ScriptParse, MalformedLinesNameFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait", "s:1:"},           {"wait x", "s:1:"},        {"tap 1", "s:1:"},
        {"\nhold 1 2", "s:2:"},     {"swipe 1 2 3 4", "s:1:"}, {"key down NoSuchKey", "s:1:"},
        {"clock tomorrow", "s:1:"}, {"dance", "s:1:"},         {"screenshot", "s:1:"},
        {"tap world 1", "s:1:"},
    };
    for (const auto& [text, where] : cases) {
        std::string err;
        EXPECT_FALSE(ScriptPlayer::parse(text, "s", &err)) << text;
        EXPECT_EQ(err.rfind(where, 0), 0u) << text << " → " << err;
    }
    std::string err;
    auto ok = ScriptPlayer::parse("# comment\n\nwait 2 # trailing\ntap 1 2\n", "s", &err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->endFrame(), 4u);
}

TEST_F(ScriptRun, TapAndHoldAreSeenByExactlyOneStepEach) {
    auto app = start("wait 3\ntap 100 200\nwait 5\nhold 540 960 30\n");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    EdgeCounter& p = probe(*app);
    EXPECT_EQ(p.downs, 2);
    EXPECT_EQ(p.ups, 2);
    EXPECT_EQ(p.upStep - p.downStep, 30u) << "a hold of 30 frames lasts 30 steps";
    EXPECT_EQ(p.lastDown, (Vec2{540, 960})) << "canvas points are pixels in a default headless frame";
    EXPECT_TRUE(p.quitSeen) << "the end of a run is a quit for the game";
}

TEST_F(ScriptRun, ClockJumpsMoveTheCalendar) {
    auto app = start("clock +3d\nwait 1\nclock 2027-01-01T00:00:00\n");
    ASSERT_TRUE(app);
    int64_t before = app->scene().calendar().days();
    app->runFrames(1);
    EXPECT_EQ(app->scene().calendar().days(), before + 3);
    app->runFrames(1);
    EXPECT_EQ(app->scene().calendar().now().toString().substr(0, 10), "2027-01-01");
}

TEST_F(ScriptRun, ScreenshotsDumpsPauseAndQuit) {
    auto app = start("wait 2\nscreenshot " + (dir / "a.png").string() + "\ndump " +
                         (dir / "a.json").string() + "\npause\nwait 1\nresume\nquit\nwait 100\ntap 1 1\n",
                     1000);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(fs::file_size(dir / "a.png") > 0);
    std::ifstream in(dir / "a.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["EdgeCounter"]["downs"], 0);
    EXPECT_TRUE(probe(*app).pauseSeen);
    EXPECT_LT(app->scene().time().frameCount, 10u) << "quit ends the run";
}

} // namespace
