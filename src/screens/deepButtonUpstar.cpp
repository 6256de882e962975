/*
 * Turns a press into calls on the panel controller: onPointerDown arms the hold, update() calls
 * 确定进化 while it lasts, and onPointerUp calls 暂停进化.
 */
#include "screens/deepButtonUpstar.h"

#include "core/SceneLinks.h"
#include "screens/mUIScript.h"

#include "engine/core/Scene.h"

namespace tovrel {

void deepButtonUpstar::describe(engine::FieldList<deepButtonUpstar>& f) {
    f.field("isPointerDown", &deepButtonUpstar::isPointerDown, engine::kDumped);
}

mUIScript* deepButtonUpstar::panel() {
    return componentOn<mUIScript>(findNode(scene(), "Main_t/Main/Canvas/shezhi"));
}

void deepButtonUpstar::update() {
    if (!isPointerDown) return;
    // In double: a float clock a few minutes in rounds some 1/60 s frames below the repeat.
    double now = scene().time().time;
    // 首次 lets the first step through without a wait. The wait then restarts from now, so missed
    // time is not made up: a 0.1 s frame gives one step, not six. kRepeat lies just under 1/60 s,
    // so a steady 60 Hz frame passes.
    if (!首次 && now - timePressStarted <= kRepeat) return;
    首次 = false;
    timePressStarted = now;
    if (mUIScript* p = panel()) p->确定进化();
}

void deepButtonUpstar::onPointerDown(const engine::PointerEvent&) {
    timePressStarted = scene().time().time;
    isPointerDown = 首次 = true;
}

void deepButtonUpstar::onPointerUp(const engine::PointerEvent&) {
    isPointerDown = 首次 = false;
    if (mUIScript* p = panel()) p->暂停进化();
}

void deepButtonUpstar::dianji() {
    if (mUIScript* p = panel()) p->确定进化();
}

} // namespace tovrel
