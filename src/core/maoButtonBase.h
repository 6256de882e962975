// What the roster steers of a small cat's touch handler (field layer): the hold ended when feeding
// tops the cat up, and its bar taken away with the cat.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class maoButtonBase : public engine::Component {
public:
    // Ends a hold in progress; nothing without one.
    virtual void jieshu() = 0;
    // Takes the experience bar away.
    virtual void 消失() = 0;
};

} // namespace tovrel
