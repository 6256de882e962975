// The rival's contact sensor: whether an enemy has caught her (once; she slides on afterwards).
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class catColor : public engine::ComponentOf<catColor> {
public:
    static constexpr const char* kTypeName = "catColor";

    bool 死亡 = false;

    static void describe(engine::FieldList<catColor>& f);
};

} // namespace tovrel
