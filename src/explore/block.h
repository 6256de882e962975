// The marker on every ground cell and ground tile: whether something covers it or a visit painted it.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class block : public engine::ComponentOf<block> {
public:
    static constexpr const char* kTypeName = "block";

    bool 是否修改 = false;

    static void describe(engine::FieldList<block>& f);
};

} // namespace tovrel
