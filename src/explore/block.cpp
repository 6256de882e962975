/*
 * Registers the cell's flag both as scene data and for dumps.
 */
#include "explore/block.h"

#include "engine/core/Fields.h"

namespace tovrel {

void block::describe(engine::FieldList<block>& f) {
    f.field("是否修改", &block::是否修改, engine::kSceneData | engine::kDumped);
}

} // namespace tovrel
