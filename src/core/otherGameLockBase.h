// The lock over the yarn-ball PK entry, as the main controller reads it before a PK match.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class otherGameLockBase : public engine::Component {
public:
    bool isOpen = true;
};

} // namespace tovrel
