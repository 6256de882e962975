/*
 * Turns a list button's node name into a level number and hands it to the editor.
 */
#include "explore/lvChange.h"

#include "core/SceneLinks.h"
#include "explore/Mapdir.h"

#include "engine/core/Node.h"

#include <charconv>
#include <spdlog/spdlog.h>

namespace tovrel {

void lvChange::选择关卡() {
    const std::string& name = node().name();
    int id = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    auto* editor = componentOn<Mapdir>(findNode(scene(), "中心"));
    // The whole name must be a number from 1 up: "12" passes, while "12a", "0" and an empty name
    // are logged and ignored.
    if (ec != std::errc{} || end != name.data() + name.size() || id < 1) {
        spdlog::warn("level list button \"{}\" is not a level number", name);
        return;
    }
    if (editor) editor->选择关卡(id, true);
}

} // namespace tovrel
