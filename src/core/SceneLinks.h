// How the economy reaches the rest of the scene: nodes by the paths the game names them with, the
// components of the layers above it through the interfaces declared here in the core (a missing
// one is skipped), and operations by the names scene data uses (an unregistered one is warned about).
#pragma once

#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tovrel {

// "Main_t/Main/jumao" from the top of the scene, or below the first active node named like its
// first part, wherever that sits (a copy or a level root need not be at the top).
engine::Node* findNode(engine::Scene& scene, std::string_view path);
// The component of type T (often an interface a higher layer implements) on a node, or null.
template <class T> T* componentOn(engine::Node* n) {
    return n ? n->getComponent<T>() : nullptr;
}
// False when the target or the operation is missing or the operation failed.
bool callBound(engine::Scene& scene, engine::Node* target, const std::string& op,
               const nlohmann::json& arg = nullptr);
// Writes a label's text when the node carries one.
void setLabel(engine::Node* node, const std::string& text);
// Stops a node's animator where its clip left it; nothing without one.
void disableAnimator(engine::Node* node);
// Shows a window's clip from its animator, enabling it first; nothing without one.
void playWindowClip(engine::Node* node, const std::string& state);
// A one-shot effect by its sound name, through the sound service.
void playEffect(engine::Scene& scene, const std::string& member);

} // namespace tovrel
