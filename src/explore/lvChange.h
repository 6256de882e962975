// A button of the editor's level list: its name is the level number it opens.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class lvChange : public engine::ComponentOf<lvChange> {
public:
    static constexpr const char* kTypeName = "lvChange";

    static void describe(engine::FieldList<lvChange>&) {}
    void 选择关卡();
};

} // namespace tovrel
