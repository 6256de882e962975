// Animation clips: keyframe tracks on the animated node and its descendants (transform, tint and
// alpha, group alpha, active, sprite, fill amount, any named float field) and events at set times.
// Clip files are JSON (docs/rendering.md has the format).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::anim {

enum class Interp { Linear, Step, Smooth };

template <class V> struct Key {
    float time;
    V value;
};

// A float field: type "Transform" for the node's own transform, empty for the first component that has it.
struct FloatTrack {
    std::string path, type, field;
    Interp interp = Interp::Linear;
    std::vector<Key<float>> keys;
    float sample(float t) const;
};

// Fields that jump from key to key: the node's active flag, or a text field such as "sprite".
struct StepTrack {
    enum class Kind { Active, Text } kind = Kind::Active;
    std::string path, type, field;
    std::vector<Key<nlohmann::json>> keys;
    // The key in force at t (the first one before it starts); null when there are no keys.
    const nlohmann::json* at(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string op;
    std::string target; // below the animator's node; empty is the node itself
    nlohmann::json arg;
};

struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<FloatTrack> floats;
    std::vector<StepTrack> steps;
    std::vector<ClipEvent> events; // sorted by time

    // Nullopt with the reason in *error when the document is not a clip.
    static std::optional<Clip> fromJson(const nlohmann::json& j, const std::string& name, std::string* error);
};

// Clips by resource path ("anim/showcase/wave"), loaded once; clips made in code can be added by name.
class ClipLibrary {
public:
    explicit ClipLibrary(const Resources* resources = nullptr) : resources_(resources) {}
    void setResources(const Resources* r) { resources_ = r; }
    // Null (logged once) when the clip is missing or malformed.
    const Clip* get(const std::string& path);
    const Clip& add(const std::string& name, Clip clip);
    // True the first time a message key is seen, so repeated plays log a broken binding once.
    bool firstTime(const std::string& key) { return warned_.insert(key).second; }

private:
    const Resources* resources_;
    std::set<std::string> warned_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
};

} // namespace engine::anim
