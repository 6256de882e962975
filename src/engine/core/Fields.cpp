/*
 * Hands the node handles in wired calls and described component fields to a RefVisitor.
 */
#include "engine/core/Fields.h"

#include "engine/core/Component.h"

namespace engine {

void fields::visitAll(RefVisitor& v, BoundCall& c) {
    v.visit(c.target);
}

void visitRefs(Component& c, RefVisitor& v) {
    for (const FieldEntry& e : c.fields())
        if (e.visit) e.visit(c, v);
}

} // namespace engine
