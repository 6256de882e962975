// Builds nodes and their configured components from scene and prefab JSON files.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Scene file: {"nodes": [node…]}. Node: {"name", "active", "tag", "position": [x, y, z],
// "rotation": degrees, "scale": [x, y, z], "components": [{"type": name, …fields}],
// "children": [node…], "prefab": "prefabs/…"}; a prefab node takes the prefab file's node and
// lets its own members win.
class SceneLoader {
public:
    SceneLoader(Scene& scene, const ComponentRegistry& registry, const Resources& resources)
        : scene_(scene), registry_(registry), resources_(resources) {}

    // Loads a scene file ("scenes/main") at the top level; false with a message when it fails.
    bool loadScene(const std::string& path, std::string* error);
    bool loadSceneJson(const nlohmann::json& doc, std::string* error);
    // Loads one prefab under parent and returns its root, or null.
    Node* loadPrefab(const std::string& path, Node* parent, std::string* error);
    Node* loadNodes(const nlohmann::json& nodes, Node* parent, std::string* error);

private:
    struct Pending {
        Component* component;
        const nlohmann::json* fields;
    };
    Node* build(const nlohmann::json& j, Node* parent, std::vector<Pending>& pending, std::string& error,
                int depth);

    Scene& scene_;
    const ComponentRegistry& registry_;
    const Resources& resources_;
    // Merged prefab documents must outlive build(): fields are read once the tree exists.
    std::deque<nlohmann::json> docs_;
    bool topActive_ = true;
    std::vector<NodeRef> created_;
};

} // namespace engine
