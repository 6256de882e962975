// The phone's back key on every screen that is not the main one: what it closes, what it leaves and
// when it quits, played through the key as a player presses it.
#include "core/BackQuit.h"
#include "explore/LevelManager.h"
#include "explore/Mapdir.h"
#include "explore/kuai.h"
#include "yarnball/YarnballFixture.h"

#include "engine/app/Script.h"
#include "engine/render/WorldText.h"

#include <functional>

namespace {

using tovrel::BackQuit;
using tovrel::findNode;

// Presses the back key on one screen after another and checks what each press leads to. Every case
// starts a headless Application on a freshly written save with a fixed clock and seed, then feeds
// it script lines and lets a number of frames pass. A State function reduces the scene to one word
// by looking at which nodes are active, what labels say and a few component fields. That word, or
// "quit" once the application has been asked to quit, is compared with the table after every
// press.
bool showing(engine::Scene& s, const char* path) {
    engine::Node* n = findNode(s, path);
    return n && n->activeInHierarchy();
}

// Looks for a UI label first and a label in the world second. A missing node or label gives a
// readable placeholder, so that a comparison fails with a message instead of a crash.
std::string text(engine::Scene& s, const char* path) {
    engine::Node* n = findNode(s, path);
    if (auto* t = n ? n->getComponent<engine::ui::Text>() : nullptr) return t->text();
    if (auto* t = n ? n->getComponent<engine::render::WorldText>() : nullptr) return t->text();
    return "<no label>";
}

// What each screen shows, in one word, for a table of presses.
using State = std::function<std::string(engine::Scene&)>;

// The order of the checks decides the word: an open panel counts before the match's own state, and
// settled before playing, since both hold while 比赛中 is still set. A missing component reads as
// "left".
const State kMatch = [](engine::Scene& s) -> std::string {
    auto* mao = tovrel::componentOn<tovrel::shooterSystem>(findNode(s, "Tanqiu_t/Tanqiu/mao"));
    if (showing(s, "Tanqiu_t/Tanqiu/Canvas/shezhiback")) return "panel";
    if (mao && mao->isJiesuan && mao->比赛中) return "settled";
    return mao && mao->比赛中 ? "playing" : "left";
};
// Without a 关卡实体 the level is gone: the word is "main" once the main screen shows and "leaving"
// until then. With one, the result panel counts before the goal panel.
const State kLevel = [](engine::Scene& s) -> std::string {
    auto* lm = tovrel::componentOn<tovrel::LevelManager>(findNode(s, "探索/关卡"));
    if (!lm || !lm->关卡实体) return showing(s, "Main_t/Main") ? "main" : "leaving";
    if (showing(s, "探索/关卡/UI/Canvas/结算")) return "result";
    return showing(s, "探索/关卡/UI/Canvas/弹窗") ? "goal" : "playing";
};
// Makes a State for a screen that gives its warning in a label. Any text other than the warning
// and the screen's own is returned as it is, so a failure prints it. The returned function keeps
// both pointers, so pass string literals or text that outlives it.
State caption(const char* path, const char* own) {
    return [=](engine::Scene& s) -> std::string {
        std::string t = text(s, path);
        return t == BackQuit::kWarning ? "warned" : t == own ? "own" : t;
    };
}
// A node named 关卡 means that a play test is running, so it is looked for before the editor's own
// list and prompt.
const State kEditor = [](engine::Scene& s) -> std::string {
    if (s.find("关卡")) return showing(s, "关卡/UI/Canvas/弹窗") ? "goal" : "level";
    if (showing(s, "编辑器/Canvas/关卡选择")) return "list";
    return text(s, "编辑器/Canvas/提示板/提示") == BackQuit::kWarning ? "warned" : "editor";
};

class BackKey : public coretest::FolderTest {
protected:
    std::unique_ptr<engine::Application> app;

    void TearDown() override {
        // The application uses the folder as its data folder, so it has to be gone before the base
        // class tears down.
        app.reset();
        coretest::FolderTest::TearDown();
    }
    // A scene of its own, or the main scene (empty path) on a game whose match guide was seen.
    void launch(const std::string& scene, bool title, bool guideSeen) {
        // The save has to be on disk before init. A tishi0 of 0 makes the match open with its
        // guide.
        tovrel::SaveRecord r = yarntest::seenGuide();
        r.tishi0 = guideSeen ? 1 : 0;
        coretest::spit(dir / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(r.toJson())));
        // A script with only a comment presses nothing, but gives the application a script player
        // for play() to replace.
        coretest::spit(dir / "input.txt", "# input comes later\n");
        engine::AppOptions o;
        o.headless = true;
        o.title = title;
        o.dataDir = dir;
        o.seed = 1;
        o.clock = engine::DateTime::parse(fieldtest::kToday);
        o.script = dir / "input.txt";
        if (!scene.empty()) o.scenePath = scene;
        app = std::make_unique<engine::Application>(o);
        // Set before init, so that the game is installed with the real and the generated assets.
        app->resources() = engine::Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR});
        std::string err;
        ASSERT_TRUE(app->init(tovrel::installGame, &err)) << err;
        app->runFrames(2);
    }
    // Input from the current frame on, then the frames it takes.
    void play(const std::string& lines, int frames) {
        std::string err;
        // The new script starts with a wait for the frames already run: at frame 602 it begins
        // with "wait 602", so its first line falls on the current frame.
        uint64_t now = app->scene().time().frameCount;
        auto s = engine::ScriptPlayer::parse("wait " + std::to_string(now) + "\n" + lines, "input", &err);
        ASSERT_TRUE(s) << err;
        *app->script() = std::move(*s);
        app->runFrames(static_cast<uint64_t>(frames));
    }
};

TEST_F(BackKey, EachScreenClosesWhatIsOpenLeavesTheWayItsOwnButtonDoesOrQuitsOnASecondPress) {
    struct Press {
        std::string script; // empty: only the frames pass
        int frames;
        const char* then; // the screen's state afterwards, or "quit"
    };
    struct Case {
        const char* screen;
        std::function<void()> open; // launches the screen and brings it where the presses start
        State state;
        const char* ready;
        std::vector<Press> presses;
    };
    const std::string back = "key press AC_Back\n", esc = "key press Escape\n";
    auto main = [this](bool title, bool guideSeen, const std::string& script, int frames) {
        // The arguments are copied into the returned function because it runs later, when this
        // call's parameters no longer exist.
        return [=, this] {
            launch("", title, guideSeen);
            play(script, frames);
        };
    };
    auto own = [this](const char* scene, const std::string& script, int frames) {
        return [=, this] {
            launch(scene, false, true);
            play(script, frames);
        };
    };
    const std::string tanqiu = "tap node Main_t/Main/Canvas/菜单/anniu_tanqiu\n";
    // Ends the match by calling jieSuan directly, with no need to play it out.
    auto settled = [&] {
        main(false, true, tanqiu, 600)();
        findNode(app->scene(), "Tanqiu_t/Tanqiu/mao")->getComponent<tovrel::shooterSystem>()->jieSuan(0);
    };
    const std::string tansuo = "tap node Main_t/Main/Canvas/菜单/anniu_tansuo\n";
    // A skip pays as a win does and shows the win's result panel.
    auto won = [&] {
        // The wait lets the level open and its goal panel appear before the tap on 开始 closes it;
        // 15 of the 90 frames are left for that.
        main(false, true, tansuo + "wait 75\ntap node 探索/关卡/UI/Canvas/弹窗/提示/开始\n", 90)();
        findNode(app->scene(), "探索/关卡")->getComponent<tovrel::LevelManager>()->确认跳关();
        app->runFrames(60);
    };
    // Calls the editor's methods in place of taps: one cell is filled, then the play test starts
    // and opens on its goal panel.
    auto playTest = [&] {
        own("scenes/editor", "", 5)();
        auto* m = findNode(app->scene(), "中心")->getComponent<tovrel::Mapdir>();
        m->格(1, 1)->更换模块类型(100);
        m->试玩();
        app->runFrames(3);
    };
    State title = caption("Main Camera/start/Canvass/biaoti/startimage", "点击开始, 和大橘一起养猫咪吧~");
    State board = caption("景/提示", "按住弹珠往下拉, 松手发射");
    // The frame counts are part of the checks. On the title, 10 frames after a press the warning
    // still shows, so a second press would quit; 130 idle frames later the label is back to its
    // own text and the next press only warns again. Leaving a level is read twice, after 2 frames
    // while it is under way and after 150 more, with another back press in between that must not
    // quit the game.
    const Case cases[] = {
        {"match",
         main(false, true, tanqiu, 600),
         kMatch,
         "playing",
         {{back, 40, "panel"},
          {back, 40, "playing"},
          {esc, 40, "panel"},
          {esc, 40, "playing"},
          {"tap node Tanqiu_t/Tanqiu/Canvas/设置按钮\n", 40, "panel"},
          {back, 40, "playing"}}},
        // The guide opens and closes the panel itself on its pages.
        {"match with its first-run guide",
         main(false, false, tanqiu, 600),
         kMatch,
         "playing",
         {{back, 40, "playing"}}},
        {"settled match", settled, kMatch, "settled", {{back, 10, "left"}}},
        {"level",
         main(false, true, tansuo, 75),
         kLevel,
         "goal",
         {{back, 10, "playing"}, {back, 2, "leaving"}, {back, 150, "main"}}},
        {"level won", won, kLevel, "result", {{back, 2, "leaving"}, {back, 150, "main"}}},
        {"title",
         main(true, true, "", 10),
         title,
         "own",
         {{back, 10, "warned"}, {"", 130, "own"}, {back, 10, "warned"}, {back, 10, "quit"}}},
        {"reward board",
         own("scenes/gacha", "", 10),
         board,
         "own",
         {{back, 10, "warned"}, {"", 130, "own"}, {back, 10, "warned"}, {esc, 10, "quit"}}},
        {"editor",
         own("scenes/editor", "tap node 编辑器/Canvas/顶栏/列表\n", 40),
         kEditor,
         "list",
         {{back, 40, "editor"}, {back, 10, "warned"}, {back, 10, "quit"}}},
        // Back from a play test is the editor again, not yet a warning.
        {"editor's play test",
         playTest,
         kEditor,
         "goal",
         {{back, 10, "level"}, {back, 10, "editor"}, {back, 10, "warned"}}},
    };
    for (const Case& c : cases) {
        c.open();
        // A screen that did not reach its starting state ends the test here, since the presses
        // would be judged from the wrong place.
        ASSERT_EQ(c.state(app->scene()), c.ready) << c.screen;
        for (const Press& p : c.presses) {
            play(p.script, p.frames);
            // A request to quit counts before the screen's word, whatever its label still says.
            EXPECT_EQ(app->quitRequested() ? "quit" : c.state(app->scene()), p.then)
                << c.screen << ": " << p.script;
        }
        // All cases share one folder, so the old application must be gone before the next launch
        // writes its save there.
        app.reset();
    }
}

} // namespace
