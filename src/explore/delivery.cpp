/*
 * Registers the pair and row as scene data and for dumps, while 占用 is dumped but not scene data.
 */
#include "explore/delivery.h"

#include "engine/core/Fields.h"

namespace tovrel {

void delivery::describe(engine::FieldList<delivery>& f) {
    f.field("id", &delivery::id, engine::kSceneData | engine::kDumped)
        .field("index", &delivery::index, engine::kSceneData | engine::kDumped)
        .field("占用", &delivery::占用, engine::kDumped);
}

} // namespace tovrel
