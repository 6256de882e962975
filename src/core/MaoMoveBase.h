// What the roster and the save record read of a small cat. The cat's behaviour component
// (field layer) derives from this, so the economy reaches it without depending on that layer.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class MaoMoveBase : public engine::Component {
public:
    int 经验 = 0;
    int 星级 = 0;
    // Non-zero for a catgirl.
    int 拟态 = 0;
};

} // namespace tovrel
