// The editor's level-up button: shows the level-up effect over the hero's start, to judge it on a grid.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class test : public engine::ComponentOf<test> {
public:
    static constexpr const char* kTypeName = "test";

    engine::NodeRef 升级;
    // Empty: the editor cell that holds the hero's start.
    engine::NodeRef 主角;

    static void describe(engine::FieldList<test>& f);
    void 生成升级();
};

} // namespace tovrel
