/*
 * Starts the effect's animation, then destroys the node once scene time has passed its start by
 * more than the set span, even if there is no animation to play.
 */
#include "yarnball/zidongxiaoshi.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace tovrel {

void zidongxiaoshi::describe(engine::FieldList<zidongxiaoshi>& f) {
    f.field("time", &zidongxiaoshi::time, engine::kSceneData);
}

void zidongxiaoshi::start() {
    startTime = scene().time().time;
    if (auto* a = node().getComponent<engine::anim::Animator>(); a && a->hasState("baozha"))
        a->playFromStart("baozha");
}

void zidongxiaoshi::update() {
    if (scene().time().time - startTime > time) scene().destroy(node());
}

} // namespace tovrel
