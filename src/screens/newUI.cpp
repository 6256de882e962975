/*
 * Fills the pages of the task panel from the taskSystem component on the same node, which owns the
 * task records. Opening the panel first lets taskSystem mark finished tasks as ready, then fills
 * the rows. 设置信息 remembers the chosen task and switches to its detail page, whose button leads on
 * to the award popup or closes the panel. Confirming the popup claims the award and then refills
 * the page that is showing, so the new state appears.
 */
#include "screens/newUI.h"

#include "core/SceneLinks.h"
#include "screens/taskSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"

#include <fmt/format.h>

namespace Task {

void newUI::describe(engine::FieldList<newUI>& f) {
    using U = newUI;
    f.field("任务栏", &U::任务栏, engine::kSceneData)
        .field("关闭按钮", &U::关闭按钮, engine::kSceneData)
        .field("任务标题", &U::任务标题, engine::kSceneData)
        .field("任务描述", &U::任务描述, engine::kSceneData)
        .field("排序", &U::排序, engine::kSceneData)
        .field("任务名", &U::任务名, engine::kSceneData)
        .field("描述", &U::描述, engine::kSceneData)
        .field("奖励图标", &U::奖励图标, engine::kSceneData)
        .field("奖励数量", &U::奖励数量, engine::kSceneData)
        .field("前往按钮", &U::前往按钮, engine::kSceneData)
        .field("要求", &U::要求, engine::kSceneData)
        .field("奖励弹窗", &U::奖励弹窗, engine::kSceneData)
        .field("按钮状态前往", &U::按钮状态前往, engine::kSceneData)
        .field("按钮状态完成", &U::按钮状态完成, engine::kSceneData);
    f.field("当前打开的任务", &U::当前打开的任务, engine::kDumped)
        .field("弹窗资源", &U::弹窗资源, engine::kDumped);
}

taskSystem* newUI::任务系统() const {
    return node().getComponent<taskSystem>();
}

// A null node or one without an Animator is skipped, so callers can pass unset scene references
// straight in.
void newUI::播放(engine::Node* n, const std::string& state) {
    if (auto* a = n ? n->getComponent<engine::anim::Animator>() : nullptr) {
        a->setEnabled(true);
        a->play(state, true);
    }
}

void newUI::任务打开() {
    node().setActive(true);
    if (任务描述) 任务描述->setActive(false);
    if (奖励弹窗) 奖励弹窗->setActive(false);
    if (任务栏) 任务栏->setActive(true);
    tovrel::setLabel(任务标题.get(), "任务");
    // This has to come before the rows are filled: a task whose goal was met while the panel was
    // closed then shows as ready at once.
    if (taskSystem* t = 任务系统()) t->检查完成();
    更新任务信息();
    播放(&node(), "任务界面");
    tovrel::playEffect(scene(), "zhanting");
}

// Only the exit animation and its sound start here; the method does not deactivate the node
// itself.
void newUI::任务关闭() {
    播放(&node(), "任务界面退出");
    tovrel::playEffect(scene(), "zhanting");
}

void newUI::更新任务信息() {
    taskSystem* t = 任务系统();
    if (!t || !任务栏) return;
    t->更新任务列表(*任务栏);
    // The rows scroll in the list around them, in task order.
    if (engine::Node* view = 任务栏->parent())
        if (auto* list = view->getComponent<engine::ui::ListView>())
            for (engine::Node* row : 任务栏->children())
                list->adoptRow(*row);
}

void newUI::设置信息(int index) {
    taskSystem* t = 任务系统();
    if (!t) return;
    // Stored before anything is shown, because the page's button and the award popup both work on
    // this number rather than taking one as an argument.
    当前打开的任务 = index;
    taskInfo info = t->获取任务信息(index);
    tovrel::setLabel(排序.get(), fmt::format("任务 {}", info.id));
    tovrel::setLabel(任务名.get(), info.任务名);
    tovrel::setLabel(描述.get(), info.任务描述);
    awardInfo award = t->获取奖励信息(info.奖励);
    tovrel::setLabel(奖励数量.get(), fmt::format("×{}", award.数量));
    if (auto* im = 奖励图标 ? 奖励图标->getComponent<engine::ui::Image>() : nullptr) {
        im->setSprite(award.图标);
        // An award number taskSystem does not know comes back with an empty icon name, and the
        // icon node is then hidden.
        奖励图标->setActive(!award.图标.empty());
    }
    auto* button = 前往按钮 ? 前往按钮->getComponent<engine::ui::Image>() : nullptr;
    // State 1 is still to do, 2 ready, 3 claimed. States 2 and 3 share the finished sprite and
    // differ only in the label; any other state keeps the previous sprite and clears the label.
    if (button && info.任务状态 == 1) button->setSprite(按钮状态前往);
    if (button && info.任务状态 >= 2) button->setSprite(按钮状态完成);
    const char* label = info.任务状态 == 1   ? "前往"
                        : info.任务状态 == 2 ? "完成"
                        : info.任务状态 == 3 ? "已领取"
                                             : "";
    if (前往按钮) tovrel::setLabel(前往按钮->findChild("Text"), label);
    tovrel::setLabel(要求 ? 要求->findChild("Text") : nullptr,
                     fmt::format("完成可得 {} 资源", t->奖励资源(info.id)));
    开关任务描述(true);
}

// Going back leaves the detail page active while its exit animation starts, and refills the list
// so that a claim made on the detail page shows in its row.
void newUI::开关任务描述(bool type) {
    if (任务栏) 任务栏->setActive(!type);
    if (任务描述 && type) 任务描述->setActive(true);
    tovrel::setLabel(任务标题.get(), type ? "任务描述" : "任务");
    播放(任务描述.get(), type ? "任务描述" : "任务描述退出");
    if (!type) 更新任务信息();
}

void newUI::打开完成界面(engine::Node* obj) {
    engine::Node* row = obj ? obj->parent() : nullptr;
    if (row) {
        // Rows are named by their task number, so pressing a button inside row "3" selects task 3.
        // A name that is no number, or lies outside 0 to INT32_MAX, keeps the task chosen before.
        auto n = engine::json::parseInt64(row->name());
        if (n && *n >= 0 && *n <= INT32_MAX) 当前打开的任务 = static_cast<int>(*n);
    }
    打开完成界面();
}

void newUI::打开完成界面() {
    taskSystem* t = 任务系统();
    if (!t || !奖励弹窗) return;
    奖励弹窗->setActive(true);
    awardInfo award = t->获取奖励信息(t->获取任务信息(当前打开的任务).奖励);
    弹窗资源 = t->奖励资源(当前打开的任务);
    tovrel::setLabel(奖励弹窗->findChild("数量"), fmt::format("×{}", award.数量));
    tovrel::setLabel(奖励弹窗->findChild("资源"), fmt::format("+{} 资源", 弹窗资源));
    if (engine::Node* icon = 奖励弹窗->findChild("奖励")) {
        if (auto* im = icon->getComponent<engine::ui::Image>()) im->setSprite(award.图标);
        icon->setActive(!award.图标.empty());
    }
    播放(奖励弹窗.get(), "奖励获得");
    tovrel::playEffect(scene(), "jiazaiwancheng");
}

void newUI::确定获得奖励() {
    taskSystem* t = 任务系统();
    // 领取奖励 refuses a task that is not in state 2, so a second confirmation pays nothing and makes
    // no sound, while the popup still closes.
    if (t && t->领取奖励(当前打开的任务)) tovrel::playEffect(scene(), "jiazaiwancheng");
    关闭奖励界面();
    if (任务描述 && 任务描述->activeSelf())
        设置信息(当前打开的任务);
    else
        更新任务信息();
}

void newUI::关闭奖励界面() {
    播放(奖励弹窗.get(), "奖励获得退出");
}

void newUI::前往按钮点击() {
    taskSystem* t = 任务系统();
    if (!t) return;
    // The state is read afresh at each press; a task already claimed (3) matches neither branch
    // and the press does nothing.
    int16_t state = t->获取任务信息(当前打开的任务).任务状态;
    if (state == 2)
        打开完成界面();
    else if (state == 1)
        任务关闭();
}

} // namespace Task
