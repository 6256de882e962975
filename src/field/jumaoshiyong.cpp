/*
 * Turns pointer events into four lists of bound calls and repeats onLongPress from update while
 * the pointer stays down. isPointerDown and the press time carry the state between the events and
 * the frames.
 */
#include "field/jumaoshiyong.h"

#include "engine/core/Bindings.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"

namespace tovrel {

void jumaoshiyong::describe(engine::FieldList<jumaoshiyong>& f) {
    f.field("onLongPress", &jumaoshiyong::onLongPress, engine::kSceneData)
        .field("onClick", &jumaoshiyong::onClick, engine::kSceneData)
        .field("exitClick", &jumaoshiyong::exitClick, engine::kSceneData)
        .field("enterClick", &jumaoshiyong::enterClick, engine::kSceneData);
}

void jumaoshiyong::fire(const std::vector<engine::BoundCall>& calls) {
    if (auto* b = scene().service<engine::Bindings>()) b->invokeAll(calls);
}

void jumaoshiyong::update() {
    if (!isPointerDown || longPressTriggered) return;
    float now = static_cast<float>(scene().time().time);
    if (now - timePressStarted <= durationThreshold) return;
    // Restarting from now, not from the missed due time, keeps a slow frame from causing a burst
    // of repeats.
    timePressStarted = now;
    fire(onLongPress);
}

void jumaoshiyong::onPointerDown(const engine::PointerEvent&) {
    if (isPointerDown) return;
    timePressStarted = static_cast<float>(scene().time().time);
    isPointerDown = true;
    longPressTriggered = false;
    fire(enterClick);
}

void jumaoshiyong::release() {
    isPointerDown = false;
    // Stops the repeats and also holds back onClick for a click that arrives after the release.
    longPressTriggered = true;
    fire(exitClick);
}

void jumaoshiyong::onPointerClick(const engine::PointerEvent&) {
    if (!longPressTriggered) fire(onClick);
}

} // namespace tovrel
