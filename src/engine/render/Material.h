// Materials: a shader name and float parameters ("_CenterX", "_Width" …). Renderers that name the same
// material share one instance, so code that changes a parameter changes every user of it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine::render {

struct Material {
    // The dark overlay with an elliptical hole (see drawEllipseHole).
    static constexpr const char* kEllipseHole = "ellipseHole";

    std::string name;
    std::string shader;
    std::map<std::string, float> floats;

    float getFloat(const std::string& key, float def = 0.0f) const {
        auto it = floats.find(key);
        return it == floats.end() ? def : it->second;
    }
    void setFloat(const std::string& key, float v) { floats[key] = v; }
    bool hasFloat(const std::string& key) const { return floats.count(key) != 0; }
};

// The scene's named materials (a scene service).
class Materials {
public:
    // The material of that name, made empty on first use.
    std::shared_ptr<Material> get(const std::string& name);
    // Scene data: a name, or {"name", "shader", "floats": {…}}; a named object fills in the shared
    // material, an unnamed one makes a private material. Null for anything else.
    std::shared_ptr<Material> fromJson(const nlohmann::json& j);

private:
    std::map<std::string, std::shared_ptr<Material>> named_;
};

} // namespace engine::render
