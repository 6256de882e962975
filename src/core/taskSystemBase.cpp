/*
 * Passes a player event to the task list held by the JsonConfig on Main_t/bg_map, doing nothing
 * when either is absent.
 */
#include "core/taskSystemBase.h"

#include "core/JsonConfig.h"
#include "core/SceneLinks.h"

namespace Task {

void taskSystemBase::报告(engine::Scene& scene, std::string_view 事件) {
    auto* config = tovrel::componentOn<tovrel::JsonConfig>(tovrel::findNode(scene, "Main_t/bg_map"));
    if (config && config->taskS) config->taskS->报告事件(事件);
}

} // namespace Task
