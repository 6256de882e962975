/*
 * Looks up materials by name and builds them from scene JSON, merging parsed fields into whatever
 * the shared instance already holds.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

namespace engine::render {

std::shared_ptr<Material> Materials::get(const std::string& name) {
    auto& slot = named_[name];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = name;
    }
    return slot;
}

std::shared_ptr<Material> Materials::fromJson(const nlohmann::json& j) {
    if (j.is_string()) return get(j.get<std::string>());
    if (!j.is_object()) return nullptr;
    auto name = j.find("name");
    std::shared_ptr<Material> m =
        name != j.end() && name->is_string() ? get(name->get<std::string>()) : std::make_shared<Material>();
    if (auto s = j.find("shader"); s != j.end() && s->is_string()) m->shader = s->get<std::string>();
    // Entries merge into the existing map: a shared material holding "_Width" keeps it when the
    // JSON lists only "_CenterX", and values that are not numbers are skipped.
    if (auto f = j.find("floats"); f != j.end() && f->is_object())
        for (auto& [k, v] : f->items())
            if (v.is_number()) m->floats[k] = v.get<float>();
    return m;
}

} // namespace engine::render
