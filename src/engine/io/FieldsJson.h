// Scene data into described fields and described fields into the state dump.
#pragma once

#include "engine/io/Json.h"

namespace engine {
class Component;
class ConfigContext;
} // namespace engine

namespace engine::json {

// The class's scene-data fields and steps in their order; a wrong or missing value keeps the field.
void configure(Component& c, const Json& j, ConfigContext& ctx);
// The class's dumped fields in their order; null when the class dumps nothing.
OrderedJson dump(const Component& c);

} // namespace engine::json
