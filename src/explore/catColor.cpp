/*
 * Registers the caught flag for dumps, not as scene data.
 */
#include "explore/catColor.h"

#include "engine/core/Fields.h"

namespace tovrel {

void catColor::describe(engine::FieldList<catColor>& f) {
    f.field("死亡", &catColor::死亡, engine::kDumped);
}

} // namespace tovrel
