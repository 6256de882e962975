// A task row's state button: opens the detail page of the task its row is named after.
#pragma once

#include "engine/core/Component.h"

namespace Task {

class details : public engine::ComponentOf<details> {
public:
    static constexpr const char* kTypeName = "details";

    engine::NodeRef 任务;

    static void describe(engine::FieldList<details>& f);
    void 前往();
};

} // namespace Task
