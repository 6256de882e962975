// A portal's record on its node "1": the pair it belongs to, its row, and whether a mover that just
// came out of it still stands there (so it is not sent straight back).
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class delivery : public engine::ComponentOf<delivery> {
public:
    static constexpr const char* kTypeName = "delivery";

    int id = 0;
    int index = 0;
    bool 占用 = false;

    static void describe(engine::FieldList<delivery>& f);
};

} // namespace tovrel
