/*
 * Takes the task number from the name of the parent node and hands it to the newUI component on
 * the linked 任务 node, so a row named "7" opens task 7.
 */
#include "screens/details.h"

#include "screens/newUI.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <cstdint>
#include <spdlog/spdlog.h>

namespace Task {

void details::describe(engine::FieldList<details>& f) {
    f.field("任务", &details::任务, engine::kSceneData);
}

void details::前往() {
    engine::Node* row = node().parent();
    auto n = row ? engine::json::parseInt64(row->name()) : std::nullopt;
    auto* panel = 任务 ? 任务->getComponent<newUI>() : nullptr;
    // The range is checked before the cast, since a larger 64-bit number would otherwise be cut
    // down to some other task's number.
    if (!n || *n < 0 || *n > INT32_MAX || !panel) {
        spdlog::warn("task button \"{}\": its row is not named by a task number", row ? row->name() : "");
        return;
    }
    panel->前往(static_cast<int>(*n));
}

} // namespace Task
