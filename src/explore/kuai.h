// One editor cell: where it sits in the grid and the code it will be saved with.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class kuai : public engine::ComponentOf<kuai> {
public:
    static constexpr const char* kTypeName = "kuai";

    // 1-based column and row.
    engine::Vec2 位置{};
    int 模块类型 = 0;

    static void describe(engine::FieldList<kuai>& f);
    // Shows the code's picture over the plain ground under it.
    void 更换模块类型(int type);
};

} // namespace tovrel
