// The loading screen laid over the main screen on the way to a match or an expedition (screens
// layer). A copy of a template without one shows and does nothing more.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class jiazaiBase : public engine::Component {
public:
    virtual void setType(int type) = 0;
    virtual void initJiazai() = 0;
    // 1: entered for an expedition, 2: for a plain match.
    virtual void setRukou(int rukou) = 0;
};

} // namespace tovrel
