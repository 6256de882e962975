// The task panel: the list of tasks, a task's detail page with its award, and the award popup.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Task {

class taskSystem;

class newUI : public engine::ComponentOf<newUI> {
public:
    static constexpr const char* kTypeName = "newUI";

    engine::NodeRef 任务栏, 关闭按钮, 任务标题, 任务描述;
    int 当前打开的任务 = 0;
    engine::NodeRef 排序, 任务名, 描述, 奖励图标, 奖励数量, 前往按钮, 要求, 奖励弹窗;
    std::string 按钮状态前往, 按钮状态完成;

    static void describe(engine::FieldList<newUI>& f);

    void 任务打开();
    void 任务关闭();
    void 更新任务信息();
    void 设置信息(int index);
    void 前往(int 序号) { 设置信息(序号); }
    void 开关任务描述(bool type);
    void 任务描述退出() { 开关任务描述(false); }
    void 打开完成界面(engine::Node* obj);
    void 打开完成界面();
    void 确定获得奖励();
    void 关闭奖励界面();
    void 设置奖励图标(engine::Node* im) { 奖励图标 = im; }
    // The detail page's button: a ready task opens its award; one to go closes the panel so the
    // player can go and do it.
    void 前往按钮点击();
    // The resources the popup's award pays, for the label and the dump.
    int64_t 弹窗资源 = 0;

private:
    taskSystem* 任务系统() const;
    void 播放(engine::Node* n, const std::string& state);
};

} // namespace Task
