/*
 * Binds the scene fields of graphics and canvas groups by name; color and alpha also carry the
 * animated flag, while the switches for pointer and interaction are plain scene data.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Graphic::describe(FieldList<Graphic>& f) {
    f.field("color", &Graphic::color, kSceneData | kAnimated)
        .field("raycastTarget", &Graphic::raycastTarget, kSceneData);
}

void CanvasGroup::describe(FieldList<CanvasGroup>& f) {
    f.field("alpha", &CanvasGroup::alpha, kSceneData | kAnimated)
        .field("interactable", &CanvasGroup::interactable, kSceneData)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts, kSceneData)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, kSceneData);
}

} // namespace engine::ui
