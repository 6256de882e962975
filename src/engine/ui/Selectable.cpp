/*
 * Decides whether a widget may react, tints its graphic to match, and runs the calls bound to it.
 * Lookups up the tree and of the graphic are cached against the scene's structure version, while
 * flags are read afresh on each use. A click on a Button passes the interactable check, then runs
 * the calls from scene data, then the listeners added by code.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Bindings.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    if (uint64_t v = scene().structureVersion(); groupsAt_ != v) {
        groups_.clear();
        for (const Node* n = &node(); n; n = n->parent())
            if (auto* g = n->getComponent<CanvasGroup>()) groups_.push_back(g);
        groupsAt_ = v;
    }
    // Groups run from the nearest upward. A disabled or inactive group has no say, not even
    // through ignoreParentGroups, which otherwise ends the walk before the outer groups.
    for (const CanvasGroup* g : groups_)
        if (g->isActiveAndEnabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

void Selectable::describe(FieldList<Selectable>& f) {
    f.field("interactable", &Selectable::interactable, kSceneData)
        .field("targetGraphic", &Selectable::targetGraphic, kSceneData)
        .field("normalColor", &Selectable::normalColor, kSceneData)
        .field("pressedColor", &Selectable::pressedColor, kSceneData)
        .field("disabledColor", &Selectable::disabledColor, kSceneData);
}

void Selectable::lateUpdate() {
    Node* n = targetGraphic ? targetGraphic.get() : &node();
    // The target is compared too, since pointing targetGraphic at another node need not change the
    // structure version.
    if (uint64_t v = scene().structureVersion(); graphicAt_ != v || graphicOf_ != n) {
        graphic_ = n->getComponent<Graphic>();
        graphicAt_ = v, graphicOf_ = n;
    }
    Graphic* g = graphic_;
    if (!g) return;
    g->tint = !isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
}

// A null value means there is nothing to hand over, so each call runs exactly as written.
void Selectable::invoke(const std::vector<BoundCall>& calls) {
    invoke(calls, nullptr);
}

void Selectable::invoke(const std::vector<BoundCall>& calls, const nlohmann::json& value) {
    auto* b = scene().service<Bindings>();
    if (!b) return;
    for (const BoundCall& c : calls) {
        if ((!c.arg.get() || c.arg.get()->is_null()) && !value.is_null()) {
            // The value goes into a copy. Stored in the call itself, it would count as the call's
            // own argument next time and later values would be ignored.
            BoundCall withValue = c;
            withValue.arg = value;
            b->invoke(withValue);
        } else {
            b->invoke(c);
        }
    }
}

void Button::click() {
    // Checked here and not only in pointer routing, as bound calls and code can also call click.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    invoke(onClick);
    listeners.call();
}

void Button::describe(FieldList<Button>& f) {
    f.inherit<Selectable>().field("onClick", &Button::onClick, kSceneData);
}

} // namespace engine::ui
