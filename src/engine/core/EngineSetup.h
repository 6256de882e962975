// What an engine module or the game gets when it installs itself: the scene, the component
// and binding registries, and the ordered list of systems the app drives.
#pragma once

#include "engine/core/Bindings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

struct EngineSetup {
    Scene& scene;
    ComponentRegistry& registry;
    Bindings& bindings;
    std::vector<std::unique_ptr<System>>& systems;
    // Extra members for --dump-state ("cats", "open"…), added after the components' own dumps.
    std::vector<std::function<void(nlohmann::ordered_json&)>>& dumpHooks;
    bool headless = false;
};

} // namespace engine
