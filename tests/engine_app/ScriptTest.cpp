// Input scripts: timing of expanded gestures, clock jumps, outputs and clear errors.
#include "engine/app/Script.h"
#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts pointer edges as fixed steps see them, and records where the pointer was.
struct EdgeCounter : ComponentOf<EdgeCounter> {
    // The scene files name the component by this text, and the state dump files its fields under
    // it.
    static constexpr const char* kTypeName = "EdgeCounter";
    int downs = 0, ups = 0;
    uint64_t downStep = 0, upStep = 0;
    Vec2 lastDown, lastUp;
    std::vector<Vec2> downsAt;
    bool quitSeen = false, pauseSeen = false;
    void fixedUpdate() override {
        Input& in = *scene().service<Input>();
        // The step number is stored with the edge, so a test can measure how many steps lie
        // between press and release.
        if (in.pointerDownThisStep())
            ++downs, downStep = scene().time().stepCount, lastDown = in.pointerPosition(),
                     downsAt.push_back(lastDown);
        if (in.pointerUpThisStep()) ++ups, upStep = scene().time().stepCount, lastUp = in.pointerPosition();
    }
    void onApplicationQuit() override { quitSeen = true; }
    // Once set, the flag stays: the later call for resume passes false and must not clear it.
    void onApplicationPause(bool p) override { pauseSeen |= p; }
    // The fields marked here are the ones the dump test can find in the written state.
    static void describe(FieldList<EdgeCounter>& f) {
        f.field("downs", &EdgeCounter::downs, kDumped).field("ups", &EdgeCounter::ups, kDumped);
    }
};

// Runs a real headless application on a small scene in a folder of its own. Derived fixtures can
// overwrite the scene file, since start is called only after SetUp.
struct ScriptRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and test name together keep tests that run side by side apart.
        dir = fs::temp_directory_path() / ("tovrel-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/scenes");
        std::ofstream(dir / "assets/scenes/t.json")
            << R"({"nodes": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                             {"name": "probe", "components": [{"type": "EdgeCounter"}]}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the script, then builds the application with a fixed clock so that dates can be
    // tested. Without a frame limit, the run lasts as long as the script. It returns null when
    // init fails, so callers must check before using the result.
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
        // The scene names EdgeCounter, a type known only to this test, so it has to be registered
        // for the probe to load.
        bool ok = app->init([](EngineSetup& s) { s.registry.add<EdgeCounter>(); }, &err);
        EXPECT_TRUE(ok) << err;
        return ok ? std::move(app) : nullptr;
    }
    // The reference points into the application's scene, so it is good only while that application
    // lives. The tests also read it after run has returned.
    EdgeCounter& probe(Application& app) {
        return *app.scene().findPath("probe")->getComponent<EdgeCounter>();
    }
};

TEST(ScriptParse, MalformedLinesNameFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait", "s:1:"},
        {"wait x", "s:1:"},
        {"tap 1", "s:1:"},
        {"\nhold 1 2", "s:2:"},
        {"swipe 1 2 3 4", "s:1:"},
        {"key down NoSuchKey", "s:1:"},
        {"wheel 3", "s:1:"},
        {"wheel 0 10 10", "s:1:"},
        {"wheel 101 10 10", "s:1:"},
        {"wheel up node a", "s:1:"},
        {"clock tomorrow", "s:1:"},
        {"dance", "s:1:"},
        {"screenshot", "s:1:"},
        {"tap world 1", "s:1:"},
        {"tap node", "s:1:"},
        {"hold node a", "s:1:"},
        {"tap node \"a b", "s:1:"},
        {"tap node \"\"", "s:1:"},
        {"down node a 1", "s:1:"},
        {"swipe node a 5", "s:1:"},
        {"swipe node a node b", "s:1:"},
        // Counts that would overflow the frame or the clock, or record a swipe for ever.
        {"wait 9223372036854775807", "s:1:"},
        {"hold 1 2 99999999999", "s:1:"},
        {"swipe 1 2 3 4 100000000", "s:1:"},
        {"clock +9223372036854775807d", "s:1:"},
        {"clock -99999999999999h", "s:1:"},
    };
    for (const auto& [text, where] : cases) {
        std::string err;
        EXPECT_FALSE(ScriptPlayer::parse(text, "s", &err)) << text;
        // Searching backwards from position 0 can match only there, so this tests that the message
        // begins with file and line.
        EXPECT_EQ(err.rfind(where, 0), 0u) << text << " → " << err;
    }
    std::string err;
    auto ok = ScriptPlayer::parse("# comment\n\nwait 2 # trailing\ntap 1 2\n", "s", &err);
    ASSERT_TRUE(ok) << err;
    // Two frames for the wait and two for the tap, one to press and one to release.
    EXPECT_EQ(ok->endFrame(), 4u);
    auto nodes = ScriptPlayer::parse(
        "tap node \"Main Camera\" # quoted\nhold node a/b 3\nswipe node a 1 2 4\n", "s", &err);
    ASSERT_TRUE(nodes) << err;
    // The tap takes 2 frames, the hold 3 and the swipe 4, which makes 9.
    EXPECT_EQ(nodes->endFrame(), 9u);
}

TEST_F(ScriptRun, TapAndHoldAreSeenByExactlyOneStepEach) {
    auto app = start("wait 3\ntap 100 200\nwait 5\nhold 540 960 30\n");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    EdgeCounter& p = probe(*app);
    EXPECT_EQ(p.downs, 2);
    EXPECT_EQ(p.ups, 2);
    // The hold comes last and overwrites the steps stored by the tap, so the difference measures
    // the hold alone.
    EXPECT_EQ(p.upStep - p.downStep, 30u) << "a hold of 30 frames lasts 30 steps";
    EXPECT_EQ(p.lastDown, (Vec2{540, 960})) << "canvas points are pixels in a default headless frame";
    EXPECT_TRUE(p.quitSeen) << "the end of a run is a quit for the game";
}

TEST_F(ScriptRun, ClockJumpsMoveTheCalendar) {
    auto app = start("clock +3d\nwait 1\nclock 2027-01-01T00:00:00\n");
    ASSERT_TRUE(app);
    // Read before the first frame: the script's opening line takes effect only when frames run.
    int64_t before = app->scene().calendar().days();
    app->runFrames(1);
    EXPECT_EQ(app->scene().calendar().days(), before + 3);
    app->runFrames(1);
    // Only the date is compared, because the time of day may have moved on within the frame.
    EXPECT_EQ(app->scene().calendar().now().toString().substr(0, 10), "2027-01-01");
}

TEST_F(ScriptRun, ScreenshotsDumpsPauseAndQuit) {
    // The script goes on while the game is paused, or resume and quit would not be reached. If
    // quit were ignored, the wait of 100 would carry the frame count past the limit checked below.
    auto app = start("wait 2\nscreenshot " + (dir / "a.png").string() + "\ndump " +
                         (dir / "a.json").string() + "\npause\nwait 1\nresume\nquit\nwait 100\ntap 1 1\n",
                     1000);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(fs::file_size(dir / "a.png") > 0);
    std::ifstream in(dir / "a.json");
    auto dump = nlohmann::json::parse(in);
    // The dump is written before any pointer command, and the tap after quit does not run.
    EXPECT_EQ(dump["EdgeCounter"]["downs"], 0);
    EXPECT_TRUE(probe(*app).pauseSeen);
    EXPECT_LT(app->scene().time().frameCount, 10u) << "quit ends the run";
}

// A camera of 100 pixels a world unit centred on the origin, a UI panel, a collider, a bare marker and
// copies of one template of which only the second is active.
struct NodeScript : ScriptRun {
    void SetUp() override {
        // The base has to run first: it creates the folder, and it writes the plain scene that is
        // replaced here.
        ScriptRun::SetUp();
        // The camera's size is half its height, so 1920 pixels over 19.2 units give the 100 pixels
        // a unit.
        std::ofstream(dir / "assets/scenes/t.json") << R"({"nodes": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 9.6}]},
            {"name": "probe", "components": [{"type": "EdgeCounter"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "panel", "position": [100, -300, 0],
                 "components": [{"type": "RectTransform", "anchor": "topLeft", "size": [200, 100]}],
                 "children": [{"name": "ok", "position": [40, 20, 0],
                               "components": [{"type": "RectTransform", "size": [50, 50]}]}]}]},
            {"name": "box", "position": [2, -3, 0], "components": [{"type": "BoxCollider2D", "offset": [0.5, 1]}]},
            {"name": "marker", "position": [-1, 1, 0]},
            {"name": "hidden", "active": false},
            {"name": "cat", "position": [3, 0, 0], "active": false},
            {"name": "cat", "position": [1, 0, 0]}]})";
    }
};

void expectAt(Vec2 p, float x, float y, const std::string& why) {
    EXPECT_NEAR(p.x, x, 0.01f) << why;
    EXPECT_NEAR(p.y, y, 0.01f) << why;
}

TEST_F(NodeScript, PointerCommandsGoToWhereTheNamedNodeShows) {
    // Canvas points run right and down from the top left corner. The panel's corner is at 100,
    // 300, and half its size leads to 200, 350; ok lies 40 right and 20 up of that. The box's
    // collider is centred on 2.5, -2 in the world, which gives 540 + 250 and 960 + 200.
    const std::vector<std::pair<std::string, Vec2>> cases = {
        {"Canvas/panel", {200, 350}}, // the rectangle's centre on the canvas
        {"Canvas/panel/ok", {240, 330}},
        {"box", {790, 1160}},   // the collider's centre through the camera
        {"marker", {440, 860}}, // no bounds: the node's position
        {"cat", {640, 960}},    // the active one of two copies
        {"\"Main Camera\"", {540, 960}},
    };
    std::string script;
    for (const auto& [path, where] : cases)
        script += "tap node " + path + "\nwait 1\n";
    auto app = start(script);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    const auto& at = probe(*app).downsAt;
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(at.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        expectAt(at[i], cases[i].second.x, cases[i].second.y, cases[i].first);
    }
}

TEST_F(NodeScript, SwipesAndHoldsRunFromANodeToAPointOrANode) {
    auto app = start("swipe node box node marker 4\nwait 1\nhold node Canvas/panel 3\nwait 1\n"
                     "swipe node Canvas/panel 300 400 2\n");
    ASSERT_TRUE(app);
    // Four frames of swipe and one of waiting; the next call covers the hold of 3 and its wait.
    app->runFrames(5);
    expectAt(probe(*app).lastDown, 790, 1160, "the swipe starts on the first node");
    expectAt(probe(*app).lastUp, 440, 860, "the swipe ends on the second node");
    app->runFrames(4);
    expectAt(probe(*app).lastUp, 200, 350, "a hold lets go where it pressed");
    // Picks up after the nine frames already played and finishes the last swipe.
    EXPECT_EQ(app->run(), 0);
    expectAt(probe(*app).lastDown, 200, 350, "");
    expectAt(probe(*app).lastUp, 300, 400, "from a node to a canvas point");
}

// The script parses, because a path is looked up only when its command is due. An inactive node
// counts as not found, just like a name that does not exist.
TEST_F(NodeScript, APathThatNamesNoNodeFailsTheRunWithItsLine) {
    auto log = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    // Messages go to the default logger, so it is swapped for one that keeps the last 16 lines in
    // memory.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("script", log));
    for (std::string path : {"nowhere", "Canvas/panel/nowhere", "hidden"}) {
        auto app = start("wait 2\ntap node " + path + "\nwait 50\ntap 1 1\n");
        ASSERT_TRUE(app);
        EXPECT_EQ(app->run(), 1) << path;
        // Neither the failing tap nor the one after it may press anything.
        EXPECT_EQ(probe(*app).downs, 0) << path;
        EXPECT_LT(app->scene().time().frameCount, 10u) << path << ": the run stops at the failing line";
        auto lines = log->last_formatted();
        std::string expected = (dir / "s.txt").string() + ":2: no node " + path;
        // A formatted line also carries the time and level, so the message is searched for inside
        // it.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(expected) != std::string::npos;
        })) << expected;
    }
    // Put back, so that later tests log to the usual place again.
    spdlog::set_default_logger(previous);
}

} // namespace
