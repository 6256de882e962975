// Ends of effect animations: `死亡` removes the effect's holder, `关闭` hides the animated node.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class ded : public engine::ComponentOf<ded> {
public:
    static constexpr const char* kTypeName = "ded";

    void 死亡();
    void 关闭();
};

} // namespace tovrel
