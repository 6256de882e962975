#include "engine/ui/Graphic.h"

#include "engine/io/Json.h"

namespace engine::ui {

void Graphic::configureGraphic(const nlohmann::json& j) {
    color = json::readColor(j, "color", color);
    raycastTarget = json::readBool(j, "raycastTarget", raycastTarget);
}

void CanvasGroup::configure(const nlohmann::json& j, ConfigContext&) {
    alpha = json::readFloat(j, "alpha", alpha);
    interactable = json::readBool(j, "interactable", interactable);
    blocksRaycasts = json::readBool(j, "blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = json::readBool(j, "ignoreParentGroups", ignoreParentGroups);
}

} // namespace engine::ui
