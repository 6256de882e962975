// When a task is done: each task names in the task table a figure of the game ("rule") and the least
// value it must reach ("goal"), or an event ("事件:出征归来") that readies it when it happens. The
// figures are read from the live game; the test here is pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Task {

struct 任务进度 {
    int 猫数量 = 0;
    int 最高星级 = 0;
    int 灰猫数量 = 0, 蓝猫数量 = 0, 红猫数量 = 0;
    int 猫娘数量 = 0;
    int 橘猫等级 = 0;
    int 橘猫形态 = 0;
    int 自动出征 = 0;
    int 探索关卡等级 = 0;
};

class TaskRules {
public:
    // The figure a rule names, or nullopt for a name the game does not know (or does not count yet).
    static std::optional<int> 数值(std::string_view rule, const 任务进度& p);
    // True once the figure has reached the goal; an unknown rule is never done.
    static bool 达成(std::string_view rule, int goal, const 任务进度& p);
    // The event an event rule waits for ("出征归来" for "事件:出征归来"), or nullopt for a figure rule.
    static std::optional<std::string_view> 事件名(std::string_view rule);
    static constexpr std::string_view k事件前缀 = "事件:";
};

} // namespace Task
