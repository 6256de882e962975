// A bomb block under an obstacle: it remembers the first reward tile it lies over and uncovers it
// when the obstacle breaks.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class boomblock : public engine::ComponentOf<boomblock> {
public:
    static constexpr const char* kTypeName = "boomblock";

    engine::NodeRef 区域块;

    void 结算();

    static void describe(engine::FieldList<boomblock>& f);
    void fixedUpdate() override;

private:
    void 找区域块();
};

} // namespace tovrel
