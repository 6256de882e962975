/*
 * Keeps the overlay child in step with isOpen, at start and on each setLockState; without that
 * child only the flag changes.
 */
#include "field/otherGameLock.h"

#include "engine/core/Node.h"

namespace tovrel {

void otherGameLock::describe(engine::FieldList<otherGameLock>& f) {
    f.field("isOpen", &otherGameLock::isOpen, engine::kSceneData | engine::kDumped);
}

void otherGameLock::setLockState(bool state) {
    isOpen = state;
    刷新();
}

void otherGameLock::刷新() {
    if (engine::Node* overlay = node().findChild("background")) overlay->setActive(!isOpen);
}

} // namespace tovrel
