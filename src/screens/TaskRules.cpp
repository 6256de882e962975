/*
 * Finds a rule's figure by name in a fixed table of member pointers and compares it with the goal;
 * event rules are told apart by their prefix. No state is kept between calls.
 */
#include "screens/TaskRules.h"

#include <utility>

namespace Task {

std::optional<int> TaskRules::数值(std::string_view rule, const 任务进度& p) {
    static const std::pair<std::string_view, int 任务进度::*> kFigures[] = {
        {"猫数量", &任务进度::猫数量},     {"最高星级", &任务进度::最高星级},
        {"灰猫数量", &任务进度::灰猫数量}, {"蓝猫数量", &任务进度::蓝猫数量},
        {"红猫数量", &任务进度::红猫数量}, {"猫娘数量", &任务进度::猫娘数量},
        {"橘猫等级", &任务进度::橘猫等级}, {"橘猫形态", &任务进度::橘猫形态},
        {"自动出征", &任务进度::自动出征}, {"探索关卡等级", &任务进度::探索关卡等级},
    };
    for (auto [name, member] : kFigures)
        if (name == rule) return p.*member;
    return std::nullopt;
}

bool TaskRules::达成(std::string_view rule, int goal, const 任务进度& p) {
    auto v = 数值(rule, p);
    // Reaching the goal exactly is enough: goal 5 is done at 5.
    return v && *v >= goal;
}

std::optional<std::string_view> TaskRules::事件名(std::string_view rule) {
    // The bare prefix names no event. The view returned points into rule, so it must not outlive
    // that text.
    if (!rule.starts_with(k事件前缀) || rule.size() == k事件前缀.size()) return std::nullopt;
    return rule.substr(k事件前缀.size());
}

} // namespace Task
