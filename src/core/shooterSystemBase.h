// The yarn-ball launcher as the main controller sets it up before a match. The match
// controller (yarn-ball layer) derives from this.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class shooterSystemBase : public engine::Component {
public:
    int mbfenshu = 0;
    float gameTime = 0;
    bool 效果 = false;
};

} // namespace tovrel
