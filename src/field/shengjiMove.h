// The spark of a merge: flies from a merged cat to where the new cat appears, gone after a second.
#pragma once

#include "core/FieldPieces.h"

namespace tovrel {

class shengjiMove : public engine::ComponentOf<shengjiMove, shengjiMoveBase> {
public:
    static constexpr const char* kTypeName = "shengjiMove";
    static constexpr float kSpeed = 5.0f; // units per second

    void start() override;
    void fixedUpdate() override;
};

} // namespace tovrel
