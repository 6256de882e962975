/*
 * Keeps one record per task and moves it through its states: 1 to do, 2 ready, 3 claimed. loadInfo
 * joins the texts of the task table with the states already held. 检查完成 compares measured figures
 * with the goals and 报告事件 answers named events, both raising 1 to 2, while 领取奖励 raises 2 to 3 and
 * pays. These three ask for a save only when a state has changed. Drawing the rows reads the
 * records without altering them.
 */
#include "screens/taskSystem.h"

#include "core/ConfigTables.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoudleBase.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Task {

using tovrel::ConfigTables;

void taskSystem::describe(engine::FieldList<taskSystem>& f) {
    using T = taskSystem;
    f.field("按钮状态完成", &T::按钮状态完成, engine::kSceneData)
        .field("按钮状态前往", &T::按钮状态前往, engine::kSceneData)
        .field("肉", &T::肉, engine::kSceneData)
        .field("果盘", &T::果盘, engine::kSceneData)
        .field("腊肉", &T::腊肉, engine::kSceneData);
    f.ref(&T::GMmanager);
    // Writes the state alone, keyed by task number, for example {"1": 3, "2": 1}; names and
    // descriptions come from the table.
    f.write("taskList", [](const T& t, nlohmann::ordered_json& out) {
        out = nlohmann::ordered_json::object();
        for (const auto& [k, info] : t.taskList)
            out[std::to_string(k)] = info.任务状态;
    });
}

tovrel::GameMain* taskSystem::gm() const {
    // Looked up on first use and then kept. The const_cast lets const readers such as 读取进度 fill
    // this reference too.
    if (!GMmanager)
        const_cast<taskSystem*>(this)->GMmanager =
            tovrel::componentOn<tovrel::GameMain>(tovrel::findNode(scene(), "Main_t/bg_map"));
    return GMmanager.get();
}

// The pointer leads into the JsonConfig component's own data, so it is fetched again for each
// operation instead of being stored. Callers must handle null, which means the component was not
// found.
const nlohmann::json* taskSystem::表() const {
    auto* config = tovrel::componentOn<tovrel::JsonConfig>(tovrel::findNode(scene(), "Main_t/bg_map"));
    return config ? &config->task : nullptr;
}

void taskSystem::loadInfo() {
    const nlohmann::json* t = 表();
    int n = t ? ConfigTables::rowCount(*t) : 0;
    // Table rows count from 1. A task already in the list keeps its state and a new one starts at
    // 1: three rows with only task 1 held, at state 3, give states 3, 1, 1. Without a table
    // nothing changes.
    for (int i = 1; i <= n; ++i) {
        auto it = taskList.find(i);
        loadInfo(i, it == taskList.end() ? int16_t{1} : it->second.任务状态);
    }
}

// Replaces the whole record, so a missing cell turns into empty text or award 0 rather than
// keeping an older value.
void taskSystem::loadInfo(int index, int16_t 状态) {
    const nlohmann::json* t = 表();
    taskInfo info;
    info.id = index;
    if (t) {
        info.任务名 = ConfigTables::cellString(*t, index, "name").value_or("");
        info.任务描述 = ConfigTables::cellString(*t, index, "described").value_or("");
        info.奖励 = ConfigTables::cellInt(*t, index, "award").value_or(0);
    }
    info.任务状态 = 状态;
    taskList[index] = info;
}

taskInfo taskSystem::获取任务信息(int index) const {
    auto it = taskList.find(index);
    return it == taskList.end() ? taskInfo{} : it->second;
}

awardInfo taskSystem::获取奖励信息(int 索引) const {
    // The table's award number selects a fixed count and an icon set in the scene; an unknown
    // number gives count 0 and no icon.
    switch (索引) {
    case 10001:
        return {50, 肉};
    case 10002:
        return {10, 果盘};
    case 10003:
        return {1, 腊肉};
    default:
        return {};
    }
}

void taskSystem::更新任务列表(engine::Node& 任务栏) {
    // Row "1" is both task 1's row and the pattern for the others. Rows are found by name, so a
    // repeated call reuses them and only tasks without a row get a new copy.
    engine::Node* 模板 = 任务栏.findChild("1");
    if (!模板) {
        spdlog::warn("task list \"{}\" has no row \"1\"", 任务栏.name());
        return;
    }
    for (const auto& [k, info] : taskList) {
        engine::Node* row = k == 1 ? 模板 : 任务栏.findChild(std::to_string(k));
        if (!row) {
            row = &scene().instantiate(*模板, &任务栏);
            row->setLocalScale(模板->localScale());
        }
        设置任务项信息(*row, info);
    }
}

void taskSystem::设置任务项信息(engine::Node& 任务项, const taskInfo& info) {
    tovrel::setLabel(任务项.findChild("序号"), std::to_string(info.id));
    tovrel::setLabel(任务项.findChild("描述"), info.任务名);
    // The name is the row's key: 更新任务列表 finds the row by it next time, and the panel reads the
    // task number back from it when a button is pressed. A fresh copy still bears the pattern's
    // name until this line.
    任务项.setName(std::to_string(info.id));
    任务项.setSiblingIndex(info.id);
    engine::Node* button = 任务项.findChild("按钮");
    auto* image = button ? button->getComponent<engine::ui::Image>() : nullptr;
    engine::Node* stamp = 任务项.findChild("已完成");
    // A state outside 1 to 3 still gets its number and name above, but its button and stamp stay
    // as they were.
    if (info.任务状态 < 1 || info.任务状态 > 3) return;
    bool done = info.任务状态 == 3;
    if (image) image->setSprite(info.任务状态 == 1 ? 按钮状态前往 : 按钮状态完成);
    engine::Node* text = button ? button->findChild("Text") : nullptr;
    if (button) tovrel::setLabel(text, info.任务状态 == 1 ? "前往" : "完成");
    // A completed row's stamp lies on its button, faded under it, so nothing is left to press.
    float alpha = done ? 0.35f : 1.0f;
    // Full opacity is written back as well as the faded value. A row copied from a completed row 1
    // would otherwise start at 0.35 although its own task is still open.
    if (image) image->color.a = alpha;
    if (auto* label = text ? text->getComponent<engine::ui::Text>() : nullptr) label->color.a = alpha;
    if (stamp) stamp->setActive(done);
}

任务进度 taskSystem::读取进度() const {
    任务进度 p;
    tovrel::GameMain* g = gm();
    auto* mj = tovrel::componentOn<tovrel::Main_Jumao>(tovrel::findNode(scene(), "Main_t/Main/jumao"));
    // Without both components the default figures are returned, not a partly filled set.
    if (!g || !mj) return p;
    p.猫数量 = mj->猫总数();
    for (int k = 1; k <= tovrel::kKinds; ++k) {
        p.猫娘数量 += static_cast<int>(mj->counts(k).x);
        // The highest star is taken across the items of every kind; an item without a MaoMoveBase
        // is passed over.
        for (const auto& item : mj->list(k))
            if (auto* m = tovrel::componentOn<tovrel::MaoMoveBase>(item.obj.get()))
                p.最高星级 = std::max(p.最高星级, m->星级);
    }
    p.灰猫数量 = static_cast<int>(mj->list(2).size());
    p.蓝猫数量 = static_cast<int>(mj->list(3).size());
    p.红猫数量 = static_cast<int>(mj->list(4).size());
    p.橘猫等级 = static_cast<int>(g->getCurLevel().x);
    p.橘猫形态 = mj->拟态;
    for (int k = 1; k <= tovrel::kKinds; ++k)
        p.自动出征 += g->自动标志(k) ? 1 : 0;
    p.探索关卡等级 = g->关卡进度.关卡等级;
    return p;
}

bool taskSystem::检查完成() {
    const nlohmann::json* t = 表();
    if (!t) return false;
    // One set of figures serves all tasks in this pass, so they are judged against the same moment
    // and the cats are walked only once.
    任务进度 p = 读取进度();
    bool moved = false;
    for (auto& [k, info] : taskList) {
        // Only tasks still to do are tested, so a ready or claimed task never falls back when its
        // figure drops.
        if (info.任务状态 != 1) continue;
        auto rule = ConfigTables::cellString(*t, k, "rule");
        auto goal = ConfigTables::cellInt(*t, k, "goal");
        if (rule && goal && TaskRules::达成(*rule, *goal, p)) {
            info.任务状态 = 2;
            moved = true;
        }
    }
    if (moved)
        if (tovrel::GameMain* g = gm()) g->saveData();
    return moved;
}

void taskSystem::报告事件(std::string_view 事件) {
    const nlohmann::json* t = 表();
    if (!t) return;
    bool moved = false;
    for (auto& [k, info] : taskList) {
        auto rule = ConfigTables::cellString(*t, k, "rule");
        auto name = rule ? TaskRules::事件名(*rule) : std::nullopt;
        // A name exists only when the rule does, which is why *rule can be read in the warning
        // below.
        if (!name || *name != 事件 || info.任务状态 != 1) continue;
        // Events are not counted anywhere, so only a goal of one can be reached.
        if (auto goal = ConfigTables::cellInt(*t, k, "goal"); goal != 1) {
            spdlog::warn("task {}: an event rule (\"{}\") needs goal 1, not {}", k, *rule,
                         goal ? std::to_string(*goal) : "none");
            continue;
        }
        info.任务状态 = 2;
        moved = true;
    }
    if (moved)
        if (tovrel::GameMain* g = gm()) g->saveData();
}

std::string taskSystem::进度文本(int index) const {
    const nlohmann::json* t = 表();
    auto rule = t ? ConfigTables::cellString(*t, index, "rule") : std::nullopt;
    auto goal = t ? ConfigTables::cellInt(*t, index, "goal") : std::nullopt;
    std::optional<int> now;
    // An event has no running figure, so the state stands in for it: 0 while to do, 1 once ready
    // or claimed.
    if (rule && TaskRules::事件名(*rule))
        now = 获取任务信息(index).任务状态 >= 2 ? 1 : 0;
    else if (rule)
        now = TaskRules::数值(*rule, 读取进度());
    // A rule without a figure, or a row without a goal, gives empty text instead of a misleading
    // 0.
    if (!now || !goal) return "";
    // A finished task keeps showing its goal reached, whatever the figure does later.
    int shown = 获取任务信息(index).任务状态 >= 2 ? std::max(*now, *goal) : std::min(*now, *goal);
    // With goal 10, an open task at 3 shows 3/10 and one at 12 shows 10/10, since the figure is
    // capped. A finished task whose figure has fallen to 4 still shows 10/10.
    return fmt::format("进度 {}/{}", shown, *goal);
}

int64_t taskSystem::奖励资源(int index) const {
    const nlohmann::json* t = 表();
    // A missing or negative cell counts as 0, so a bad row can't take resources away.
    return t ? std::max(0, ConfigTables::cellInt(*t, index, "ziyuan").value_or(0)) : 0;
}

bool taskSystem::领取奖励(int index) {
    auto it = taskList.find(index);
    if (it == taskList.end() || it->second.任务状态 != 2) return false;
    // Marked first: whatever the bank does next, the award cannot be taken twice.
    it->second.任务状态 = 3;
    auto* bank = tovrel::componentOn<tovrel::MaoMoudleBase>(tovrel::findNode(scene(), "Main_t/Main/jumao"));
    // Nothing is sent to the bank for a zero amount, yet the claim still counts and returns true.
    if (int64_t pay = 奖励资源(index); bank && pay > 0) bank->addFood(pay);
    if (tovrel::GameMain* g = gm()) g->saveData();
    return true;
}

} // namespace Task
