// The resource bank as the economy sees it: its display copy, its two doors and the cat counter,
// which shows the roster's count.
// The bank component (field layer) derives from this.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tovrel {

class MaoMoudleBase : public engine::Component {
public:
    // The displayed total, kept equal to the roster's saved total.
    int64_t food = 0;
    // When an arriving item last played its sound.
    float pre获得音效 = 0;

    virtual void initMoudle() = 0;
    virtual void addFood(int64_t num) = 0;
    virtual void reduceFood(int32_t num) = 0;
    virtual void sysnShow() = 0;
    // The cats shown, read from the roster.
    virtual int32_t maoNum() const = 0;
    // Shows the roster's count again after it changed.
    virtual void sysnMaoNum() = 0;
};

} // namespace tovrel
