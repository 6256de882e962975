// Component fields by name ("SpriteRenderer" + "color.a", "Image" + "fillAmount", "Transform" +
// "position.x"), so animation clips and tools can drive any float or text field of any component.
// Modules and the game register their fields at install; the registry is a scene service.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct FloatField {
    std::function<float(Node&, Component*)> get;
    std::function<void(Node&, Component*, float)> set;
};

struct TextField {
    std::function<std::string(Node&, Component*)> get;
    std::function<void(Node&, Component*, const std::string&)> set;
};

// A field found on a node: the component that holds it (null for the node's own transform).
template <class Field> struct FieldTarget {
    Component* component = nullptr;
    const Field* field = nullptr;
    explicit operator bool() const { return field != nullptr; }
};

class Properties {
public:
    // The node's own fields: position.x/y/z, rotation (degrees), scale.x/y/z.
    static constexpr const char* kTransform = "Transform";

    Properties();

    template <class T> void addFloat(const std::string& field, float T::*member) {
        addFloat<T>(
            field, [member](const T& c) { return c.*member; }, [member](T& c, float v) { c.*member = v; });
    }
    template <class T>
    void addFloat(const std::string& field, std::function<float(const T&)> get,
                  std::function<void(T&, float)> set) {
        floats_[T::kTypeName][field] =
            FloatField{[get](Node&, Component* c) { return get(static_cast<const T&>(*c)); },
                       [set](Node&, Component* c, float v) { set(static_cast<T&>(*c), v); }};
    }
    // Registers "<name>.r", ".g", ".b", ".a", and "alpha" for the first colour a type registers.
    template <class T> void addColor(const std::string& name, std::function<Color&(T&)> access) {
        const char* parts[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i)
            addFloat<T>(
                name + "." + parts[i],
                [access, i](const T& c) { return channel(access(const_cast<T&>(c)), i); },
                [access, i](T& c, float v) { channel(access(c), i) = v; });
        auto& fields = floats_[T::kTypeName];
        if (!fields.count("alpha")) fields["alpha"] = fields[name + ".a"];
    }
    template <class T> void addColor(const std::string& name, Color T::*member) {
        addColor<T>(name, std::function<Color&(T&)>([member](T& c) -> Color& { return c.*member; }));
    }
    // Every field T's description marks animated.
    template <class T> void addDescribed() {
        for (const FieldEntry& e : fieldTableOf<T>()) {
            if (!(e.uses & kAnimated)) continue;
            auto at = e.member;
            if (e.setFloat)
                floats_[T::kTypeName][e.name] =
                    FloatField{[get = e.getFloat](Node&, Component* c) { return get(*c); },
                               [set = e.setFloat](Node&, Component* c, float v) { set(*c, v); }};
            else if (e.setText)
                texts_[T::kTypeName][e.name] =
                    TextField{[get = e.getText](Node&, Component* c) { return get(*c); },
                              [set = e.setText](Node&, Component* c, const std::string& v) { set(*c, v); }};
            else if (e.kind == FieldKind::Float)
                addFloat<T>(
                    e.name, [at](const T& c) { return *static_cast<float*>(at(const_cast<T&>(c))); },
                    [at](T& c, float v) { *static_cast<float*>(at(c)) = v; });
            else if (e.kind == FieldKind::Color)
                addColor<T>(e.name, std::function<Color&(T&)>(
                                        [at](T& c) -> Color& { return *static_cast<Color*>(at(c)); }));
        }
    }
    template <class T>
    void addText(const std::string& field, std::function<std::string(const T&)> get,
                 std::function<void(T&, const std::string&)> set) {
        texts_[T::kTypeName][field] =
            TextField{[get](Node&, Component* c) { return get(static_cast<const T&>(*c)); },
                      [set](Node&, Component* c, const std::string& v) { set(static_cast<T&>(*c), v); }};
    }
    // Fields named at run time under a prefix: "material._CenterX" reaches get/set with "_CenterX".
    template <class T>
    void addFloatFamily(const std::string& prefix, std::function<float(const T&, const std::string&)> get,
                        std::function<void(T&, const std::string&, float)> set) {
        remember<T>();
        families_[T::kTypeName][prefix + "."] = Family{
            [get](const Component& c, const std::string& k) { return get(static_cast<const T&>(c), k); },
            [set](Component& c, const std::string& k, float v) { set(static_cast<T&>(c), k, v); }};
    }

    // type "Transform" is the node itself; an empty type takes the first component on the node
    // that has the field. A component of a class derived from a registered one (a game's own kind of
    // Image) has that class's fields too. Empty when nothing there has it.
    FieldTarget<FloatField> findFloat(Node& node, std::string_view type, const std::string& field);
    FieldTarget<TextField> findText(Node& node, std::string_view type, const std::string& field) const;
    bool hasFloat(std::string_view type, const std::string& field) const;

private:
    struct Family {
        std::function<float(const Component&, const std::string&)> get;
        std::function<void(Component&, const std::string&, float)> set;
    };
    template <class T> void remember() {
        types_.emplace(T::kTypeName, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    // The registered type names a component answers to: its own, then the classes it derives from.
    std::vector<std::string_view> namesOf(const Component& c) const;
    static float& channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
    const FloatField* floatOf(std::string_view type, const std::string& field);

    std::map<std::string, std::map<std::string, FloatField>, std::less<>> floats_;
    std::map<std::string, std::map<std::string, TextField>, std::less<>> texts_;
    std::map<std::string, std::map<std::string, Family>, std::less<>> families_;
    std::map<std::string, std::function<bool(const Component*)>, std::less<>> types_;
};

} // namespace engine::render
