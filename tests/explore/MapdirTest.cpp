// The level editor through the designer's mouse and keys: a painted grid written whole and read back
// as it was, the checker's verdict on it, the level list, and names and inputs it must refuse
// without touching a file.
#include "ScenePlay.h"

#include "explore/LevelManager.h"
#include "explore/Mapdir.h"
#include "explore/kuai.h"

#include "engine/ui/InputField.h"

#include "levelcheck/LevelCheck.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tovrel::kuai;
using tovrel::LevelFile;
using tovrel::Mapdir;

class Editor : public exploretest::ScenePlay {
protected:
    fs::path levels = dir / "levels" / "1探索";

    void start(const std::string& script = "# nothing\n", int frames = 5) {
        open("scenes/editor", script, frames);
        ASSERT_TRUE(editor());
    }
    Mapdir* editor() {
        engine::Node* n = app->scene().find("中心");
        return n ? n->getComponent<Mapdir>() : nullptr;
    }
    void type(const std::string& field, const std::string& text) {
        engine::Node* n = app->scene().findPath("编辑器/Canvas/顶栏/" + field);
        ASSERT_TRUE(n);
        n->getComponent<engine::ui::InputField>()->setText(text);
    }
    std::string file(int n) { return coretest::slurp(levels / (std::to_string(n) + ".txt")); }
};

// Shrinks the grid to 5 x 5 by the buttons, then paints a flower bush in the middle and the hero's
// start at the top left with the mouse, one frame between clicks as a hand would leave.
const char* kPaintFiveByFive = R"(wait 3
tap node 编辑器/Canvas/顶栏/宽减
wait 1
tap node 编辑器/Canvas/顶栏/宽减
wait 1
tap node 编辑器/Canvas/顶栏/高减
wait 1
tap node 编辑器/Canvas/顶栏/高减
wait 1
tap node 编辑器/Canvas/顶栏/高减
wait 1
tap node 编辑器/Canvas/顶栏/高减
wait 1
tap node 编辑器/Canvas/调色板/花木页
wait 1
tap node 编辑器/Canvas/调色板/内容/花木/24
wait 1
hold world 0 0 3
wait 1
tap node 编辑器/Canvas/调色板/单位页
wait 1
tap node 编辑器/Canvas/调色板/内容/单位/100
wait 1
hold world -1 1 3
wait 1
tap node 编辑器/Canvas/顶栏/保存
)";

TEST_F(Editor, APaintedGridIsSavedWholeReadBackAsItWasAndProvenByTheChecker) {
    start(kPaintFiveByFive, 60);
    Mapdir& m = *editor();
    ASSERT_EQ(m.宽, 5);
    ASSERT_EQ(m.高, 5);
    // Walls all round, the hero at cell 6, flowers at 12; every other cell plain and absent from the file.
    std::string text = file(1);
    EXPECT_EQ(text,
              "{\"1001\":5,\"1002\":5,\"type\":1,\"0\":6,\"1\":6,\"2\":6,\"3\":6,\"4\":6,\"5\":6,\"6\":100,"
              "\"9\":6,\"10\":6,\"12\":24,\"14\":6,\"15\":6,\"19\":6,\"20\":6,\"21\":6,\"22\":6,\"23\":6,"
              "\"24\":6}");
    auto saved = LevelFile::parse(text);
    ASSERT_TRUE(saved);
    tovrel::LevelCheck check = tovrel::LevelCheck::check(*saved);
    EXPECT_EQ(check.问题, "");
    EXPECT_EQ(check.解.最少步数, 4);
    EXPECT_TRUE(m.可通关);
    EXPECT_EQ(m.最少步数, 4);
    EXPECT_EQ(m.消息, "已保存 1探索/1.txt，能赢：最少 4 步");

    // Spoil the grid, read the file back: the same cells, and saving again writes the same bytes.
    m.格(2, 2)->更换模块类型(Mapdir::kPlain);
    m.格(0, 0)->更换模块类型(35);
    ASSERT_TRUE(m.加载场景(false));
    EXPECT_EQ(m.当前文件().cells, saved->cells);
    m.保存();
    EXPECT_EQ(file(1), text);
}

TEST_F(Editor, LoadingKeepsEveryCodeAsTheFileHasIt) {
    // Plain border cells, the ground tile of code 1 and a code the loader does not know all survive
    // a load and a save unchanged.
    fs::create_directories(levels);
    const std::string text = "{\"1001\":3,\"1002\":3,\"type\":1,\"1\":1,\"4\":100,\"8\":77}";
    coretest::spit(levels / "2.txt", text);
    start();
    Mapdir& m = *editor();
    m.设置关卡ID(2);
    ASSERT_TRUE(m.加载场景(false));
    EXPECT_EQ(m.当前文件().cells, (std::vector<int>{0, 1, 0, 0, 100, 0, 0, 0, 77}));
    EXPECT_EQ(m.消息, "已读取 1探索/2.txt");
    m.保存();
    EXPECT_EQ(file(2), text);
}

TEST_F(Editor, ABrokenOrMissingFileLeavesTheGridAsItWas) {
    fs::create_directories(levels);
    struct Case {
        const char* text; // nullptr: no file
        const char* told;
    } cases[] = {
        {nullptr, "没有读取：1探索/900.txt 不存在"},
        {"{\"1001\":3", "没有读取 1探索/900.txt：not JSON"},
        {"{\"1001\":40,\"1002\":40,\"type\":1}",
         "没有读取 1探索/900.txt：a 40 x 40 grid is not 1 to 1001 cells"},
        {"{\"1001\":3,\"1002\":3,\"type\":1,\"4\":\"x\"}",
         "没有读取 1探索/900.txt：cell 4 is not an integer"},
    };
    start();
    Mapdir& m = *editor();
    m.设置关卡ID(900);
    std::vector<int> before = m.当前文件().cells;
    for (const Case& c : cases) {
        fs::remove(levels / "900.txt");
        if (c.text) coretest::spit(levels / "900.txt", c.text);
        EXPECT_FALSE(m.加载场景(false)) << c.told;
        EXPECT_EQ(m.消息.substr(0, std::string(c.told).size()), c.told);
        EXPECT_EQ(m.当前文件().cells, before) << c.told;
        EXPECT_EQ(m.宽, 7);
    }
}

TEST_F(Editor, NamesThatLeaveTheFolderOrAreNoLevelNumberAreRefused) {
    struct Case {
        std::string name;
        std::optional<int> number;
    } cases[] = {
        {"1", 1},       {"12", 12},  {"999", 999},  {"..", {}},        {"../1", {}}, {"../../etc/x", {}},
        {"/tmp/1", {}}, {"a/1", {}}, {"1\\..", {}}, {{"1\0x", 3}, {}}, {"", {}},     {"0", {}},
        {"1000", {}},   {"-3", {}},  {"1.5", {}},   {"abc", {}},       {" 7", {}},   {"+7", {}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Mapdir::编号(c.name, &why), c.number) << c.name;
        EXPECT_EQ(why.empty(), c.number.has_value()) << c.name;
    }
    std::string why;
    Mapdir::编号("../1", &why);
    EXPECT_EQ(why, "「../1」会离开关卡文件夹");
}

TEST_F(Editor, ARefusedSaveWritesNothingAnywhere) {
    fs::create_directories(levels);
    coretest::spit(levels / "1.txt", "kept");
    // A link planted in the folder would lead the write outside it.
    coretest::spit(extra / "outside.txt", "outside");
    fs::create_symlink(extra / "outside.txt", levels / "5.txt");
    start();
    Mapdir& m = *editor();
    for (const char* name : {"..", "../1", "/tmp/1", "a/1", "5"}) {
        type("关卡输入", name);
        m.保存();
        EXPECT_EQ(m.消息.rfind("没有保存：", 0), 0u) << name << ": " << m.消息;
    }
    EXPECT_EQ(file(1), "kept");
    EXPECT_EQ(coretest::slurp(extra / "outside.txt"), "outside");
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir / "levels"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.txt", "1探索", "5.txt"}));
}

TEST_F(Editor, TheListShowsTheFolderLevelsInNumberOrder) {
    fs::create_directories(levels / "旧");
    for (const char* name :
         {"10.txt", "2.txt", "1.txt", "1.txt.meta", "2.txt.meta", "说明.txt", "07.txt", "3.json", "旧/4.txt"})
        coretest::spit(levels / name, "{}");
    start("wait 2\ntap node 编辑器/Canvas/顶栏/列表\nwait 3\n", 10);
    Mapdir& m = *editor();
    EXPECT_EQ(m.lvname, (std::vector<int>{1, 2, 10}));
    for (const char* n : {"1", "2", "10"})
        EXPECT_TRUE(app->scene().findPath(std::string("编辑器/Canvas/关卡选择/窗/内容/") + n)) << n;
}

TEST_F(Editor, SizesOutsideALevelAreRefusedAndKeepTheGrid) {
    start();
    Mapdir& m = *editor();
    m.格(3, 3)->更换模块类型(101);
    std::vector<int> before = m.当前文件().cells;
    for (auto [w, h] : {std::pair{"0", "5"},
                        {"5", "-1"},
                        {"abc", "5"},
                        {"", "5"},
                        {"40", "40"},
                        {"1002", "1"},
                        {"999999", "999999"}}) {
        type("X", w);
        type("Y", h);
        m.设置XY();
        EXPECT_EQ(m.宽, 7) << w << " x " << h;
        EXPECT_EQ(m.当前文件().cells, before) << w << " x " << h;
    }
    type("X", "4");
    type("Y", "3");
    m.设置XY();
    // A new grid starts walled in: 10 border cells of code 6 and 2 plain.
    EXPECT_EQ(m.当前文件().cells, (std::vector<int>{6, 6, 6, 6, 6, 0, 0, 6, 6, 6, 6, 6}));
}

TEST_F(Editor, TheLevelUpEffectShowsOverTheHeroStartAndGoesAway) {
    // Without a hero's start there is nowhere to show it.
    start("wait 2\ntap node 编辑器/Canvas/升级\nwait 5\n", 10);
    EXPECT_FALSE(app->scene().find("升级(Clone)"));
    app.reset();
    start(
        "wait 2\ntap node 编辑器/Canvas/调色板/单位页\nwait 1\ntap node 编辑器/Canvas/调色板/内容/单位/100\n"
        "wait 1\nhold world 1 2 3\nwait 1\ntap node 编辑器/Canvas/升级\nwait 5\n",
        16);
    engine::Node* fx = app->scene().find("升级(Clone)");
    ASSERT_TRUE(fx);
    kuai* hero = editor()->格(4, 2);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->模块类型, 100);
    EXPECT_EQ(fx->worldPosition().x, hero->node().worldPosition().x);
    EXPECT_EQ(fx->worldPosition().y, hero->node().worldPosition().y);
    app->runFrames(70);
    EXPECT_FALSE(app->scene().find("升级(Clone)"));
}

TEST_F(Editor, TheFolderSettingNamesWhereLevelsGoAndABrokenOneFallsBackToTheDefault) {
    struct Case {
        std::string setting;
        fs::path folder;
    } cases[] = {
        {"{\"关卡文件夹\":\"mine\"}", dir / "mine"},
        {"{\"关卡文件夹\":\"" + (extra / "abs").string() + "\"}", extra / "abs"},
        {"{\"关卡文件夹\":5}", dir / "levels"},
        {"{\"关卡文件夹\":\"\"}", dir / "levels"},
        {"not json", dir / "levels"},
    };
    for (const Case& c : cases) {
        coretest::spit(dir / "editor.json", c.setting);
        start();
        editor()->保存();
        EXPECT_TRUE(fs::exists(c.folder / "1探索" / "1.txt")) << c.setting << ": " << editor()->消息;
        app.reset();
        fs::remove_all(c.folder);
    }
}

TEST_F(Editor, APlayTestHidesTheEditorUntilTheLevelIsLeft) {
    start();
    Mapdir& m = *editor();
    // No hero's start: nothing to play, and the editor says so.
    m.试玩();
    EXPECT_FALSE(app->scene().find("关卡"));
    EXPECT_EQ(m.消息, "先放一个角色的起点再试玩");
    m.格(1, 1)->更换模块类型(100);
    m.试玩();
    app->runFrames(3);
    engine::Node* level = app->scene().find("关卡");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getComponent<tovrel::LevelManager>()->宽, 7);
    // Neither its grid nor its panels show through the level.
    EXPECT_FALSE(app->scene().find("中心"));
    EXPECT_FALSE(app->scene().find("编辑器"));
    level->getComponent<tovrel::LevelManager>()->返回();
    app->runFrames(3);
    EXPECT_FALSE(app->scene().find("关卡"));
    EXPECT_TRUE(app->scene().find("中心"));
    EXPECT_TRUE(app->scene().find("编辑器"));
    EXPECT_EQ(m.消息, "回到编辑器");
}

TEST_F(Editor, AShippedLevelOpensWhenTheFolderHasNoneAndIsSavedIntoTheFolder) {
    start();
    Mapdir& m = *editor();
    m.当前关卡类型 = 3;
    m.设置关卡ID(2);
    ASSERT_TRUE(m.加载场景(false));
    auto shipped =
        LevelFile::parse(coretest::slurp(fs::path(TOVREL_ASSET_DIR) / "lowgame/level/3追逐/2.txt"));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(m.当前文件().cells, shipped->cells);
    EXPECT_EQ(m.消息, "已读取游戏里的 3追逐/2.txt，保存会存进编辑器的文件夹");
    m.保存();
    EXPECT_EQ(LevelFile::parse(coretest::slurp(dir / "levels/3追逐/2.txt"))->cells, shipped->cells);
    // The editor's own copy wins from then on.
    m.格(0, 0)->更换模块类型(33);
    m.保存();
    ASSERT_TRUE(m.加载场景(false));
    EXPECT_EQ(m.当前文件().cells[0], 33);
    EXPECT_EQ(m.消息, "已读取 3追逐/2.txt");
}

} // namespace
