// What a component's configure() may ask of the scene being loaded: node paths and wired calls.
#pragma once

#include "engine/core/Bindings.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class ConfigContext {
public:
    ConfigContext(Scene& scene, Node& self) : scene_(scene), self_(self) {}
    Scene& scene() const { return scene_; }
    Node& self() const { return self_; }

    // "a/b/c" from the top of the scene; "./x" or "../x" from the configured node;
    // "." is the node itself. Logs and returns null when nothing is there.
    Node* node(const std::string& path) const;
    NodeRef nodeRef(const nlohmann::json& j, const char* key) const;
    template <class T> CompRef<T> component(const nlohmann::json& j, const char* key) const {
        Node* n = nodeRef(j, key).get();
        return n ? CompRef<T>(n->getComponent<T>()) : CompRef<T>();
    }
    // A list of {"target": path, "op": name, "arg": value}; the target defaults to self.
    std::vector<BoundCall> calls(const nlohmann::json& j, const char* key) const;
    BoundCall call(const nlohmann::json& entry) const;

private:
    Scene& scene_;
    Node& self_;
};

} // namespace engine
