// The game's lazily made services: a component found on a named node, or added there when the
// node has none. Nothing is kept outside the scene, so a new scene gets new services.
#pragma once

#include "engine/core/Scene.h"

#include <string_view>

namespace tovrel {

// Null only when the scene has no node of that name (active first, then inactive top-level).
template <class T> T* serviceOn(engine::Scene& scene, std::string_view nodeName) {
    engine::Node* host = scene.find(nodeName);
    if (!host) host = scene.findPath(nodeName);
    if (!host) return nullptr;
    if (T* live = host->getComponent<T>()) return live;
    return &host->addComponent<T>();
}

} // namespace tovrel
