/*
 * Resolves a component type and field name to a getter and setter pair. A search on a node tries
 * each component under its own type name and then under the other names namesOf gives it, and the
 * first one that has the field wins. Exact fields are looked up before prefix families, and a
 * family hit is stored as an exact field, so the next lookup of that name finds it directly.
 */
#include "engine/render/Properties.h"

namespace engine::render {
namespace {

// which picks the part: 0 position, 1 rotation, 2 scale. axis 0, 1, 2 means x, y, z and is ignored
// for rotation. Setting one axis reads the whole vector, changes that part and writes it back, so
// the other two keep their values.
FloatField transformField(int which, int axis) {
    auto get = [which, axis](Node& n, Component*) -> float {
        if (which == 1) return n.localRotationDeg();
        Vec3 v = which == 0 ? n.localPosition() : n.localScale();
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    auto set = [which, axis](Node& n, Component*, float f) {
        if (which == 1) return n.setLocalRotationDeg(f);
        Vec3 v = which == 0 ? n.localPosition() : n.localScale();
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = f;
        which == 0 ? n.setLocalPosition(v) : n.setLocalScale(v);
    };
    return {get, set};
}

} // namespace

Properties::Properties() {
    auto& t = floats_[kTransform];
    const char* axes[] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        t[std::string("position.") + axes[a]] = transformField(0, a);
        t[std::string("scale.") + axes[a]] = transformField(2, a);
    }
    t["rotation"] = transformField(1, 0);
}

const FloatField* Properties::floatOf(std::string_view type, const std::string& field) {
    auto it = floats_.find(type);
    if (it != floats_.end())
        if (auto f = it->second.find(field); f != it->second.end()) return &f->second;
    auto fam = families_.find(type);
    if (fam == families_.end()) return nullptr;
    for (auto& [prefix, family] : fam->second) {
        // rfind at position 0 matches only the start of the name. With the prefix "material.",
        // "material._Width" yields the key "_Width", while a bare "material." names nothing and is
        // passed over.
        if (field.rfind(prefix, 0) != 0 || field.size() == prefix.size()) continue;
        // Materialise the named field once so callers may keep the pointer.
        std::string key = field.substr(prefix.size());
        Family fn = family;
        // std::map does not move its elements, so pointers to earlier fields survive this
        // insertion.
        auto& slot = floats_[std::string(type)][field];
        slot.get = [fn, key](Node&, Component* c) { return fn.get(*c, key); };
        slot.set = [fn, key](Node&, Component* c, float v) { fn.set(*c, key, v); };
        return &slot;
    }
    return nullptr;
}

// Accepts the same names as floatOf but creates no slot for a family field, which lets it stay
// const.
bool Properties::hasFloat(std::string_view type, const std::string& field) const {
    auto it = floats_.find(type);
    if (it != floats_.end() && it->second.count(field)) return true;
    auto fam = families_.find(type);
    if (fam == families_.end()) return false;
    for (auto& [prefix, f] : fam->second)
        if (field.rfind(prefix, 0) == 0 && field.size() > prefix.size()) return true;
    return false;
}

std::vector<std::string_view> Properties::namesOf(const Component& c) const {
    std::vector<std::string_view> out{c.typeName()};
    // Matches after the component's own name come in the map's alphabetical order, not in order of
    // derivation.
    for (auto& [name, is] : types_)
        if (name != c.typeName() && is(&c)) out.push_back(name);
    return out;
}

FieldTarget<FloatField> Properties::findFloat(Node& node, std::string_view type, const std::string& field) {
    // The node itself holds these fields, so component stays null even on success; callers must
    // test the result or its field instead.
    if (type == kTransform) return {nullptr, floatOf(type, field)};
    for (Component* c : node.getComponents<Component>())
        for (std::string_view name : namesOf(*c)) {
            if (!type.empty() && name != type) continue;
            if (const FloatField* f = floatOf(name, field)) return {c, f};
        }
    return {};
}

FieldTarget<TextField> Properties::findText(Node& node, std::string_view type,
                                            const std::string& field) const {
    for (Component* c : node.getComponents<Component>())
        for (std::string_view name : namesOf(*c)) {
            if (!type.empty() && name != type) continue;
            auto it = texts_.find(name);
            if (it == texts_.end()) continue;
            if (auto f = it->second.find(field); f != it->second.end()) return {c, &f->second};
        }
    return {};
}

} // namespace engine::render
