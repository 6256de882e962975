// A bit of food flying straight to a target at 0.3 units a step; it runs its action on arrival
// and removes itself.
#pragma once

#include "core/FieldPieces.h"

namespace tovrel {

class shiyongxiaoguo : public engine::ComponentOf<shiyongxiaoguo, shiyongxiaoguoBase> {
public:
    static constexpr const char* kTypeName = "shiyongxiaoguo";
    static constexpr float kArrive = 0.003f;

    // "statePos"
    static void describe(engine::FieldList<shiyongxiaoguo>& f);
    void start() override { speedUp = 0.3f; }
    void fixedUpdate() override;
};

} // namespace tovrel
