// Marks a wall of the mini-games' fields; the walls' colliders do the work.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class weiqiang : public engine::ComponentOf<weiqiang> {
public:
    static constexpr const char* kTypeName = "weiqiang";
};

} // namespace tovrel
