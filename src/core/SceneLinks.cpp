/*
 * Small helpers for reaching scene nodes and acting on their components. A missing node, component
 * or service makes them do nothing or return null or false, so callers need not check first.
 */
#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/Bindings.h"
#include "engine/ui/Text.h"
#include "services/SoundManager.h"

#include <spdlog/spdlog.h>

namespace tovrel {

engine::Node* findNode(engine::Scene& scene, std::string_view path) {
    if (engine::Node* n = scene.findPath(path)) return n;
    size_t slash = path.find('/');
    // Second try: "a/b" looks up "a" through the scene's own search, then "b" beneath that node.
    // Without a slash the first search is the whole answer, null included.
    engine::Node* first = scene.find(path.substr(0, slash));
    if (!first || slash == std::string_view::npos) return first;
    return first->find(path.substr(slash + 1));
}

bool callBound(engine::Scene& scene, engine::Node* target, const std::string& op, const nlohmann::json& arg) {
    auto* b = scene.service<engine::Bindings>();
    if (!b || !target) return false;
    return b->invoke({engine::NodeRef(target), op, arg});
}

void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = node ? node->getComponent<engine::ui::Text>() : nullptr) label->setText(text);
}

void disableAnimator(engine::Node* node) {
    if (auto* animator = node ? node->getComponent<engine::anim::Animator>() : nullptr)
        animator->setEnabled(false);
}

void playWindowClip(engine::Node* node, const std::string& state) {
    auto* animator = node ? node->getComponent<engine::anim::Animator>() : nullptr;
    if (!animator) return;
    // Enabled before playing, because disableAnimator may have switched it off. If the state is
    // unknown, the animator still stays enabled.
    animator->setEnabled(true);
    if (animator->hasState(state)) animator->playFromStart(state);
}

void playEffect(engine::Scene& scene, const std::string& member) {
    if (SoundManager* sound = SoundManager::Instance(scene)) sound->PlayEffect(member);
}

} // namespace tovrel
