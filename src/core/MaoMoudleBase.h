// The resource bank as the main controller sees it while loading: its display copy and its door.
// The bank component (field layer) derives from this.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tovrel {

class MaoMoudleBase : public engine::Component {
public:
    // The displayed total, kept equal to the roster's saved total.
    int64_t food = 0;

    virtual void initMoudle() = 0;
    virtual void addFood(int64_t num) = 0;
    virtual void sysnShow() = 0;
};

} // namespace tovrel
