#include "engine/ui/Selectable.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

namespace engine::ui {

void visitCalls(RefVisitor& v, std::vector<BoundCall>& calls) {
    for (auto& c : calls)
        v.visit(c.target);
}

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (const Node* n = &node(); n; n = n->parent())
        if (auto* g = n->getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

void Selectable::configureSelectable(const nlohmann::json& j, ConfigContext& ctx) {
    interactable = json::readBool(j, "interactable", interactable);
    if (j.contains("targetGraphic")) targetGraphic = ctx.nodeRef(j, "targetGraphic");
    normalColor = json::readColor(j, "normalColor", normalColor);
    pressedColor = json::readColor(j, "pressedColor", pressedColor);
    disabledColor = json::readColor(j, "disabledColor", disabledColor);
}

void Selectable::visitRefs(RefVisitor& v) {
    v.visit(targetGraphic);
}

void Selectable::lateUpdate() {
    Node* n = targetGraphic ? targetGraphic.get() : &node();
    Graphic* g = n->getComponent<Graphic>();
    if (!g) return;
    g->tint = !isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
}

void Selectable::invoke(const std::vector<BoundCall>& calls, const nlohmann::json& value) {
    auto* b = scene().service<Bindings>();
    if (!b) return;
    for (const BoundCall& c : calls) {
        if (c.arg.is_null() && !value.is_null()) {
            BoundCall withValue = c;
            withValue.arg = value;
            b->invoke(withValue);
        } else {
            b->invoke(c);
        }
    }
}

void Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    invoke(onClick);
    listeners.call();
}

void Button::configure(const nlohmann::json& j, ConfigContext& ctx) {
    configureSelectable(j, ctx);
    onClick = ctx.calls(j, "onClick");
}

void Button::visitRefs(RefVisitor& v) {
    Selectable::visitRefs(v);
    visitCalls(v, onClick);
}

} // namespace engine::ui
