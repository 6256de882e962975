// The evolution panel's mask: its hole closes in from far outside the panel as the panel shows.
#pragma once

#include "services/MaskAnimation.h"

namespace tovrel {

class upstarMask : public engine::ComponentOf<upstarMask, MaskAnimation> {
public:
    static constexpr const char* kTypeName = "upstarMask";

    upstarMask() { b = 5.0f, 初始值 = 7.0f, 最大值 = 200.0f; }
    // Without its own description the scene's "mat" would never reach the hole.
    static void describe(engine::FieldList<upstarMask>& f) { f.inherit<MaskAnimation>(); }
};

} // namespace tovrel
