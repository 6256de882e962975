// The task list: rows from the task table with the saved states, the detail page, the award popup,
// and the completion rules the table gives each task.
#include "field/FieldFixture.h"
#include "screens/TaskRules.h"
#include "screens/newUI.h"
#include "screens/taskSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"

#include <tuple>

namespace {

namespace fs = std::filesystem;
using fieldtest::record;

constexpr const char* kTasks = "Main_t/Main/Canvas/任务";

TEST(TaskRules, ARuleIsDoneOnceItsFigureReachesTheGoal) {
    Task::任务进度 p;
    p.猫数量 = 9;
    p.橘猫形态 = 1;
    p.最高星级 = 1;
    // (rule, goal, done)
    const std::tuple<const char*, int, bool> cases[] = {
        {"猫数量", 1, true},
        {"猫数量", 9, true},
        {"猫数量", 10, false},
        {"橘猫形态", 1, true},
        {"最高星级", 2, false},
        {"灰猫数量", 1, false},
        // Names the game does not count (yet) and empty ones are never done, whatever the goal.
        {"抽奖次数", 0, false},
        {"", 0, false},
    };
    for (auto [rule, goal, done] : cases)
        EXPECT_EQ(Task::TaskRules::达成(rule, goal, p), done) << rule << " " << goal;
}

TEST(TaskRules, AnEventRuleNamesItsEventAndNoFigureFinishesIt) {
    // (rule, the event it waits for, or "" for none)
    const std::pair<const char*, const char*> cases[] = {
        {"事件:出征归来", "出征归来"},
        {"事件:抽奖次数", "抽奖次数"},
        {"出征归来", ""},
        {"事件:", ""},
        {"猫数量", ""},
        {"", ""},
    };
    for (auto [rule, event] : cases)
        EXPECT_EQ(Task::TaskRules::事件名(rule).value_or(""), event) << rule;
    Task::任务进度 p;
    p.猫数量 = 99;
    EXPECT_FALSE(Task::TaskRules::达成("事件:出征归来", 0, p));
}

class Tasks : public fieldtest::Field {
protected:
    Task::newUI& ui() { return *tovrel::findNode(game->scene(), kTasks)->getComponent<Task::newUI>(); }
    Task::taskSystem& tasks() {
        return *tovrel::findNode(game->scene(), kTasks)->getComponent<Task::taskSystem>();
    }
    engine::Node* list() {
        return tovrel::findNode(game->scene(), std::string(kTasks) + "/面板/视窗/任务栏");
    }
    std::string label(const std::string& under) { return game->label(std::string(kTasks) + "/" + under); }
    // A task table of n rows: task k awards `award(k)`, and only task 1 is done at once (one cat or more).
    void table(int n, const std::function<int(int)>& award) {
        nlohmann::json t = nlohmann::json::object();
        for (int k = 1; k <= n; ++k)
            t[std::to_string(k)] = {
                {"name", "任务" + std::to_string(k)},     {"described", "说明"},    {"award", award(k)},
                {"rule", k == 1 ? "猫数量" : "橘猫形态"}, {"goal", k == 1 ? 1 : 9}, {"ziyuan", 100 * k}};
        fs::create_directories(tables / "Config");
        coretest::spit(tables / "Config/任务.json", t.dump());
    }
};

TEST_F(Tasks, TwelveTasksShowInNumberOrderAndARefreshReusesTheRows) {
    table(12, [](int) { return 10001; });
    start(record(1000));
    ui().任务打开();
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(list()->childCount(), 12u) << "pass " << pass;
        for (int k = 1; k <= 12; ++k) {
            engine::Node* row = list()->child(static_cast<size_t>(k - 1));
            EXPECT_EQ(row->name(), std::to_string(k));
            EXPECT_EQ(game->label(std::string(kTasks) + "/面板/视窗/任务栏/" + row->name() + "/序号"),
                      std::to_string(k));
        }
        ui().更新任务信息();
    }
    // A copied row's button opens its own task.
    play("wait 20\ntap node Main_t/Main/Canvas/任务/面板/视窗/任务栏/3/按钮\nwait 2\n");
    game->frames(24);
    EXPECT_EQ(ui().当前打开的任务, 3);
    EXPECT_EQ(label("面板/任务描述/任务名"), "任务3");
}

TEST_F(Tasks, UnknownAwardsAndMissingTasksShowZeroAndNothing) {
    table(3, [](int k) { return k == 2 ? 20001 : 10002; });
    start(record(1000));
    ui().任务打开();
    ui().设置信息(2);
    EXPECT_EQ(label("面板/任务描述/奖励框/奖励数量"), "×0");
    EXPECT_FALSE(tovrel::findNode(game->scene(), std::string(kTasks) + "/面板/任务描述/奖励框/奖励图标")
                     ->activeSelf());
    ui().设置信息(3);
    EXPECT_EQ(label("面板/任务描述/奖励框/奖励数量"), "×10");
    ui().设置信息(99);
    EXPECT_EQ(label("面板/任务描述/排序"), "任务 0");
    EXPECT_EQ(label("面板/任务描述/任务名"), "");
    EXPECT_EQ(tasks().获取任务信息(99).任务状态, 0);
}

TEST_F(Tasks, EachStateShowsItsButtonAndACompletedRowItsStamp) {
    table(3, [](int) { return 10001; });
    start(record(1000, {{1, {{0, 0, false}}}}));
    tasks().taskList[3].任务状态 = 3;
    ui().任务打开();
    // (task, button text, stamp shown): 1 is ready (one cat), 2 is to go, 3 was completed.
    const std::tuple<int, const char*, bool> cases[] = {
        {1, "完成", false}, {2, "前往", false}, {3, "完成", true}};
    for (auto [k, text, stamp] : cases) {
        std::string row = "面板/视窗/任务栏/" + std::to_string(k);
        EXPECT_EQ(label(row + "/按钮/Text"), text) << k;
        EXPECT_EQ(tovrel::findNode(game->scene(), std::string(kTasks) + "/" + row + "/已完成")->activeSelf(),
                  stamp);
    }
    auto* go = tovrel::findNode(game->scene(), std::string(kTasks) + "/面板/视窗/任务栏/2/按钮")
                   ->getComponent<engine::ui::Image>();
    EXPECT_EQ(go->sprite(), tasks().按钮状态前往);
    // Only the completed row's button fades, and its stamp lies on it rather than beside it.
    for (int k = 1; k <= 3; ++k) {
        engine::Node* row =
            tovrel::findNode(game->scene(), std::string(kTasks) + "/面板/视窗/任务栏/" + std::to_string(k));
        EXPECT_EQ(row->findChild("按钮")->getComponent<engine::ui::Image>()->color.a < 1, k == 3) << k;
    }
    game->frames(2);
    engine::Node* done = tovrel::findNode(game->scene(), std::string(kTasks) + "/面板/视窗/任务栏/3");
    auto button = engine::ui::Canvas::layoutOf(*done->findChild("按钮"));
    auto stamp = engine::ui::Canvas::layoutOf(*done->findChild("已完成"));
    ASSERT_TRUE(button && stamp);
    engine::Vec2 c =
        stamp->toPixels.apply({stamp->rect.x + stamp->rect.w / 2, stamp->rect.y + stamp->rect.h / 2});
    engine::Vec2 a = button->toPixels.apply({button->rect.x, button->rect.y});
    engine::Vec2 b =
        button->toPixels.apply({button->rect.x + button->rect.w, button->rect.y + button->rect.h});
    EXPECT_TRUE(c.x > std::min(a.x, b.x) && c.x < std::max(a.x, b.x) && c.y > std::min(a.y, b.y) &&
                c.y < std::max(a.y, b.y))
        << "the stamp's middle " << c.x << "," << c.y << " is off its button";
    // The detail page shows how far each is: the rule's figure against its goal.
    const std::pair<int, const char*> pages[] = {{1, "进度 1/1 · 奖励 100 资源"},
                                                 {2, "进度 0/9 · 奖励 200 资源"}};
    for (auto [k, text] : pages) {
        ui().设置信息(k);
        EXPECT_EQ(label("面板/任务描述/要求/Text"), text) << k;
    }
}

TEST_F(Tasks, AFinishedTaskPaysItsAwardOnceAndTheNextStartKnowsIt) {
    table(3, [](int) { return 10001; });
    start(record(1000, {{1, {{0, 0, false}}}}));
    play("tap node Main_t/Main/Canvas/菜单/anniu_renwu\nwait 30\n"
         "tap node Main_t/Main/Canvas/任务/面板/视窗/任务栏/1/按钮\nwait 30\n"
         "tap node Main_t/Main/Canvas/任务/面板/任务描述/前往按钮\nwait 30\n"
         "tap node Main_t/Main/Canvas/任务/奖励弹窗/收下\nwait 30\n");
    game->frames(130);
    EXPECT_EQ(mj().mZhi.ziyuan, 1100);
    EXPECT_EQ(tasks().获取任务信息(1).任务状态, 3);
    EXPECT_EQ(label("面板/任务描述/前往按钮/Text"), "已领取");
    // A second confirm, as a double tap on the popup would give, pays nothing more.
    ui().确定获得奖励();
    EXPECT_EQ(mj().mZhi.ziyuan, 1100);
    game->seconds(6);
    game->quit();
    EXPECT_EQ(coretest::saved(dir, "newComponent")["1"]["info"], 3);
    game.reset();

    start(record(1100, {{1, {{0, 0, false}}}}));
    EXPECT_EQ(tasks().获取任务信息(1).任务状态, 3);
    ui().任务打开();
    ui().设置信息(1);
    ui().前往按钮点击();
    EXPECT_FALSE(tovrel::findNode(game->scene(), std::string(kTasks) + "/奖励弹窗")->activeSelf())
        << "a completed task opens no award";
}

// The game's own table: 4 waits for a cat home from its expedition, 12 for a picked-up parcel.
TEST_F(Tasks, ACatHomeFromItsExpeditionAndAPickedUpParcelReadyTheirTasksForTheNextStartToo) {
    tovrel::SaveRecord r = record(100, {{1, {{1, 0, false}}}});
    r.outline -= 65;
    start(r);
    play("tap node Main_t/Main/时限奖励/1\nwait 10\n");
    game->frames(12);
    EXPECT_EQ(tasks().获取任务信息(12).任务状态, 2);
    EXPECT_EQ(tasks().获取任务信息(4).任务状态, 1);

    ui().任务打开();
    ui().设置信息(4);
    EXPECT_EQ(label("面板/任务描述/要求/Text"), "进度 0/1 · 奖励 800 资源");
    game->gm().chuzhengzuoshang(false);
    game->seconds(21);
    EXPECT_EQ(tasks().获取任务信息(4).任务状态, 1) << "still on its way home";
    game->seconds(20);
    EXPECT_EQ(tasks().获取任务信息(4).任务状态, 2);
    ui().设置信息(4);
    EXPECT_EQ(label("面板/任务描述/要求/Text"), "进度 1/1 · 奖励 800 资源");
    // Events nothing reports yet, or no task waits for, move nothing.
    tasks().报告事件("猫数量");
    tasks().报告事件("");
    for (int k : {7, 9})
        EXPECT_EQ(tasks().获取任务信息(k).任务状态, 1) << k;
    game->seconds(6);
    game->quit();
    auto states = coretest::saved(dir, "newComponent");
    EXPECT_EQ(states["4"]["info"], 2);
    EXPECT_EQ(states["12"]["info"], 2);
}

TEST_F(Tasks, AnEventRuleWithAGoalPastOneIsWarnedAboutAndNeverReady) {
    nlohmann::json t = {{"1",
                         {{"name", "抽三次"},
                          {"described", ""},
                          {"award", 10001},
                          {"rule", "事件:抽奖次数"},
                          {"goal", 3},
                          {"ziyuan", 100}}},
                        {"2",
                         {{"name", "抽一次"},
                          {"described", ""},
                          {"award", 10001},
                          {"rule", "事件:抽奖次数"},
                          {"goal", 1},
                          {"ziyuan", 100}}}};
    fs::create_directories(tables / "Config");
    coretest::spit(tables / "Config/任务.json", t.dump());
    start(record(0));
    Task::taskSystemBase::报告(game->scene(), "抽奖次数");
    EXPECT_EQ(tasks().获取任务信息(1).任务状态, 1);
    EXPECT_EQ(tasks().获取任务信息(2).任务状态, 2);
}

TEST_F(Tasks, TheMouseWheelScrollsTheListUnderThePointerWithinItsRows) {
    start(record(1000));
    ui().任务打开();
    const std::string view = std::string(kTasks) + "/面板/视窗";
    auto* list = tovrel::findNode(game->scene(), view)->getComponent<engine::ui::ListView>();
    // (notches, where, scroll afterwards): towards the user shows later rows, never past the ends.
    const std::tuple<int, std::string, float> cases[] = {
        {-3, "node " + view, 360},
        {-1, "540 40", 360},
        {2, "node " + view, 120},
        {5, "node " + view, 0},
    };
    for (auto [notches, where, scroll] : cases) {
        play("wheel " + std::to_string(notches) + " " + where + "\n");
        game->frames(2);
        EXPECT_FLOAT_EQ(list->scroll, scroll) << notches << " at " << where;
    }
    play("wheel -100 node " + view + "\n");
    game->frames(2);
    // Fifteen rows of 170 with 20 between and 10 around, in a list 1320 high.
    EXPECT_FLOAT_EQ(list->scroll, 2850 - 1320) << "the last row stops at the list's foot";
}

} // namespace
