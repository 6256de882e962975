// What the expeditions read and steer of a cat's award carrier (field layer), so the main
// controller sends cats and brings them back without depending on that layer.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class MaoAwardBase : public engine::Component {
public:
    // An award is shown above the cat and waits for its arrival at the delivery point.
    bool isJIshi = false;
    // Sent by an automatic board.
    bool 自动 = false;

    // isOpen: show the award; otherwise hand it out (isAnima false only hides it).
    virtual void setAwardState(bool isOpen, bool isAnima) = 0;
};

} // namespace tovrel
