// The task list as the save record sees it: one state per task number. The task panel's
// controller (screens layer) derives from this and fills in the texts.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace Task {

struct taskInfo {
    int32_t id = 0;
    std::string 任务名;
    std::string 任务描述;
    int32_t 奖励 = 0;
    // 1 to go, 2 ready to complete, 3 completed.
    int16_t 任务状态 = 0;
};

class taskSystemBase : public engine::Component {
public:
    std::map<int, taskInfo> taskList;
    // Rebuilds every task's texts and award from the task table, keeping the states.
    virtual void loadInfo() = 0;
    // Something the player did that a task may wait for: every task to go whose rule names this
    // event becomes ready, and the states are saved. An event no task names does nothing.
    virtual void 报告事件(std::string_view 事件) = 0;
    // The same from any layer, through the task list the save loader holds; nothing without one.
    static void 报告(engine::Scene& scene, std::string_view 事件);
};

} // namespace Task
