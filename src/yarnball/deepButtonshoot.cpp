/*
 * Turns pointer events on the button into shots from the launcher. Pressing sets flags, and update
 * then fires on its first pass and again after each repeat interval while the press lasts; a click
 * fires directly, without waiting for update. Releasing or sliding off the button ends the repeat.
 */
#include "yarnball/deepButtonshoot.h"

#include "core/SceneLinks.h"
#include "yarnball/shooterSystem.h"

#include "engine/core/Scene.h"

namespace tovrel {

void deepButtonshoot::describe(engine::FieldList<deepButtonshoot>& f) {
    f.field("mao", &deepButtonshoot::mao, engine::kSceneData)
        .field("down", &deepButtonshoot::down, engine::kDumped);
}

shooterSystem* deepButtonshoot::launcher() {
    // Looked up on first use and kept; while the node is not found, the search runs again at the
    // next shot.
    if (!mao) mao = findNode(scene(), "Tanqiu_t/Tanqiu/mao");
    return mao ? mao->getComponent<shooterSystem>() : nullptr;
}

void deepButtonshoot::onPointerDown(const engine::PointerEvent&) {
    down = true;
    downTime = static_cast<float>(scene().time().time);
    首发 = true;
}

void deepButtonshoot::onPointerUp(const engine::PointerEvent&) {
    down = false;
}

void deepButtonshoot::onPointerExit(const engine::PointerEvent&) {
    down = false;
}

void deepButtonshoot::onPointerClick(const engine::PointerEvent&) {
    dianji();
}

void deepButtonshoot::dianji() {
    if (shooterSystem* s = launcher()) s->shoot();
}

void deepButtonshoot::update() {
    if (!down) return;
    float now = static_cast<float>(scene().time().time);
    if (首发) {
        首发 = false;
        downTime = now;
        return dianji();
    }
    if (now - downTime > kRepeat) {
        downTime = now;
        dianji();
    }
}

} // namespace tovrel
