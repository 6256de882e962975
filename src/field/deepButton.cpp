/*
 * Turns a held pointer into repeated sends. onPointerDown() only marks the press; update() does
 * the sending through dianji(), while release or leaving the button clears isDown and ends it.
 */
#include "field/deepButton.h"

#include "core/GameMain.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"

namespace tovrel {

void deepButton::describe(engine::FieldList<deepButton>& f) {
    f.field("leixing", &deepButton::leixing, engine::kSceneData | engine::kDumped)
        .field("isDown", &deepButton::isDown, engine::kDumped);
    f.ref(&deepButton::GM);
}

void deepButton::update() {
    // Tried again on each update until GameMain is found.
    if (!GM) GM = componentOn<GameMain>(findNode(scene(), "bg_map"));
    if (!isDown) return;
    float now = static_cast<float>(scene().time().time);
    // The first update after a press sends without waiting for kRepeat.
    if (isStart) {
        isStart = false;
        lastIsDownTime = now;
        dianji();
    } else if (now - lastIsDownTime > kRepeat) {
        // Restarts from now rather than adding kRepeat, so a slow frame of 0.35 seconds still
        // sends one cat, not three.
        lastIsDownTime = now;
        dianji();
    }
}

void deepButton::onPointerDown(const engine::PointerEvent&) {
    isDown = true;
    isStart = true;
    lastIsDownTime = static_cast<float>(scene().time().time);
}

void deepButton::dianji() {
    if (!GM) return;
    // Each board number has its own send method on GameMain; a number outside 1–5 sends nothing.
    switch (leixing) {
    case 1:
        GM->chuzhengzuoshang(false);
        break;
    case 2:
        GM->chuzhengyouxia(false);
        break;
    case 3:
        GM->chuzhengzuoxia(false);
        break;
    case 4:
        GM->chuzhengyou(false);
        break;
    case 5:
        GM->chuzhengzuo(false);
        break;
    default:
        break;
    }
}

} // namespace tovrel
