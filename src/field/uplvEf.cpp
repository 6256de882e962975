/*
 * Restarts the level-up clip when the node has an Animator; 结束 destroys the whole node.
 */
#include "field/uplvEf.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace tovrel {

void uplvEf::开始() {
    if (auto* a = node().getComponent<engine::anim::Animator>()) a->playFromStart("升级UP");
}

void uplvEf::结束() {
    scene().destroy(node());
}

} // namespace tovrel
