/*
 * Destroys the parent, or the node itself at the root; or hides it.
 */
#include "yarnball/ded.h"

#include "engine/core/Scene.h"

namespace tovrel {

void ded::死亡() {
    scene().destroy(node().parent() ? node().parent() : &node());
}

void ded::关闭() {
    node().setActive(false);
}

} // namespace tovrel
