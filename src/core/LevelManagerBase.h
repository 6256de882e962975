// The exploration level on "关卡" (explore layer) as the main controller reaches it when a video pays
// for one of the level's offers. Until that layer puts one in the scene the payments do nothing.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class LevelManagerBase : public engine::Component {
public:
    virtual void 三倍奖励发放() = 0;
    virtual void 确认复活并3倍() = 0;
    virtual void 确认跳关() = 0;
};

} // namespace tovrel
