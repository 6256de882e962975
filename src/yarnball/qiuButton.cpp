/*
 * Plays one window clip per guide button, choosing it by the node's one-character name.
 */
#include "yarnball/qiuButton.h"

#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace tovrel {

void qiuButton::describe(engine::FieldList<qiuButton>&) {}

void qiuButton::start() {
    disableAnimator(&node());
}

void qiuButton::onPointerClick(const engine::PointerEvent&) {
    static const char* kStates[] = {"maoxianqiu",   "maoxianqiu 1", "maoxianqiu 2", "maoxianqiu 3",
                                    "maoxianqiu 4", "maoxianqiu 5", "maoxianqiu 6"};
    const std::string& name = node().name();
    // '1' to '7' index the seven states from 0, so "3" plays "maoxianqiu 2"; a node with another
    // name only clicks.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '7') playWindowClip(&node(), kStates[name[0] - '1']);
    playEffect(scene(), "click");
}

} // namespace tovrel
