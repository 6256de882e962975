// The task list's controller on the task panel ("Main_t/Main/Canvas/任务"): the task records read
// from the task table with the saved states, the rows of the list, and the completion rules and
// awards the table gives each task.
#pragma once

#include "core/taskSystemBase.h"
#include "screens/TaskRules.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tovrel {
class GameMain;
}

namespace Task {

struct awardInfo {
    int32_t 数量 = 0;
    std::string 图标;
};

class taskSystem : public engine::ComponentOf<taskSystem, taskSystemBase> {
public:
    static constexpr const char* kTypeName = "taskSystem";

    engine::CompRef<tovrel::GameMain> GMmanager;
    std::string 按钮状态完成, 按钮状态前往;
    std::string 肉, 果盘, 腊肉;

    static void describe(engine::FieldList<taskSystem>& f);

    void loadInfo() override;
    void loadInfo(int index, int16_t 状态);
    taskInfo 获取任务信息(int index) const;
    awardInfo 获取奖励信息(int 索引) const;
    void 更新任务列表(engine::Node& 任务栏);
    void 设置任务项信息(engine::Node& 任务项, const taskInfo& info);

    // Tasks to go whose rule is now met become ready; a save is asked for when any did.
    bool 检查完成();
    void 报告事件(std::string_view 事件) override;
    // A ready task's award: paid once through the bank, the task marked completed and saved.
    // False (nothing paid) for a task that is not ready.
    bool 领取奖励(int index);
    // The resources a task's award pays (its row's "ziyuan").
    int64_t 奖励资源(int index) const;
    任务进度 读取进度() const;
    // "进度 3/10" for a task whose figure the game counts, "进度 0/1" or "进度 1/1" for one that waits
    // for an event, "" for one the game does not count yet.
    std::string 进度文本(int index) const;

private:
    const nlohmann::json* 表() const;
    tovrel::GameMain* gm() const;
};

} // namespace Task
