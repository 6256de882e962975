// Registers this folder's components, bindings and systems with the engine.
#pragma once

#include "engine/core/EngineSetup.h"

#include <optional>
#include <string>

namespace tovrel {

void installCore(engine::EngineSetup& setup);

// Why the main scene could not start (a missing or malformed table), once its start-up has run;
// nullopt when it started or has no table loader. The game exits with code 1 on it.
std::optional<std::string> startupError(engine::Scene& scene);

} // namespace tovrel
