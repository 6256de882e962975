// A component class says once what each of its fields is for: set by scene data, shown in the state
// dump, a reference to re-point when a subtree is copied. Reading and writing JSON for them lives in
// engine/io/FieldsJson.h, so this header (and every component's) stays free of the JSON library.
#pragma once

#include "engine/core/BoundCall.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class ConfigContext;

// Re-points handles while a copied subtree is wired up: a handle into the original subtree
// becomes a handle to the matching copy; handles elsewhere stay as they are.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visit(NodeRef& ref) = 0;
    template <class T> void visit(CompRef<T>& ref);
    virtual Component* mapComponent(Component* c) = 0;
};

// Which uses a field takes part in.
enum FieldUse : unsigned {
    kSceneData = 1, // read from the component's scene data, under its name
    kDumped = 2,    // written to the state dump, under its name
    kAnimated = 4,  // driven by clips and tweens by name: floats, and colours as .r .g .b .a
};

enum class FieldKind {
    Custom,
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Color,
    Strings,
    Node,
    Calls
};

// One entry of a description: a plain member, or a step of the component's own.
struct FieldEntry {
    const char* name = "";
    FieldKind kind = FieldKind::Custom;
    unsigned uses = 0;
    std::function<void*(Component&)> member;
    std::function<void(Component&, const nlohmann::json&, ConfigContext&)> read;
    std::function<void(const Component&, nlohmann::ordered_json&)> write;
    std::function<void(Component&, RefVisitor&)> visit;
    // Animated values that go through the component's own getter and setter.
    std::function<float(const Component&)> getFloat;
    std::function<void(Component&, float)> setFloat;
    std::function<std::string(const Component&)> getText;
    std::function<void(Component&, const std::string&)> setText;
};

using FieldTable = std::vector<FieldEntry>;

namespace fields {

template <class M> constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<M, int64_t>)
        return FieldKind::Int64;
    else if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        return FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return FieldKind::Strings;
    else if constexpr (std::is_same_v<M, NodeRef>)
        return FieldKind::Node;
    else if constexpr (std::is_same_v<M, std::vector<BoundCall>>)
        return FieldKind::Calls;
    else
        static_assert(sizeof(M) == 0, "no plain reading or writing for this field type");
}

// Every handle a field holds, in a single handle or any container of them.
inline void visitAll(RefVisitor& v, NodeRef& r) {
    v.visit(r);
}
template <class U> void visitAll(RefVisitor& v, CompRef<U>& r) {
    v.visit(r);
}
void visitAll(RefVisitor& v, BoundCall& c);
template <class C>
requires requires(C& c) {
    c.begin();
}
void visitAll(RefVisitor& v, C& items) {
    for (auto& item : items)
        visitAll(v, item);
}

} // namespace fields

// The builder a class's `static void describe(FieldList<T>&)` fills, in scene-data and dump order.
template <class T> class FieldList {
public:
    explicit FieldList(FieldTable& table) : table_(table) {}

    // A plain member; ints, enums stored as ints, floats, strings, vectors, colours, string lists,
    // node handles and wired calls. Handles and calls are re-pointed on copy whatever the uses.
    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldList& field(const char* name, M B::*m, unsigned uses) {
        FieldEntry e;
        e.name = name;
        e.kind = fields::kindOf<M>();
        e.uses = uses;
        e.member = [m](Component& c) -> void* { return &(static_cast<T&>(c).*m); };
        if constexpr (std::is_same_v<M, NodeRef> || std::is_same_v<M, std::vector<BoundCall>>)
            e.visit = [m](Component& c, RefVisitor& v) { fields::visitAll(v, static_cast<T&>(c).*m); };
        table_.push_back(std::move(e));
        return *this;
    }
    // A handle, or a container of handles or calls, that only needs re-pointing on copy.
    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldList& ref(M B::*m) {
        return visit([m](T& c, RefVisitor& v) { fields::visitAll(v, c.*m); });
    }
    // Steps the plain description cannot say, run in their place among the others.
    FieldList& read(std::function<void(T&, const nlohmann::json&, ConfigContext&)> fn) {
        FieldEntry e;
        e.uses = kSceneData;
        e.read = [fn = std::move(fn)](Component& c, const nlohmann::json& j, ConfigContext& ctx) {
            fn(static_cast<T&>(c), j, ctx);
        };
        table_.push_back(std::move(e));
        return *this;
    }
    FieldList& write(const char* name, std::function<void(const T&, nlohmann::ordered_json&)> fn) {
        FieldEntry e;
        e.name = name;
        e.uses = kDumped;
        e.write = [fn = std::move(fn)](const Component& c, nlohmann::ordered_json& out) {
            fn(static_cast<const T&>(c), out);
        };
        table_.push_back(std::move(e));
        return *this;
    }
    // An animated float or text reached through the component's accessors.
    FieldList& animate(const char* name, std::function<float(const T&)> get,
                       std::function<void(T&, float)> set) {
        FieldEntry e;
        e.name = name;
        e.kind = FieldKind::Float;
        e.uses = kAnimated;
        e.getFloat = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        e.setFloat = [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); };
        table_.push_back(std::move(e));
        return *this;
    }
    FieldList& animateText(const char* name, std::function<std::string(const T&)> get,
                           std::function<void(T&, const std::string&)> set) {
        FieldEntry e;
        e.name = name;
        e.kind = FieldKind::String;
        e.uses = kAnimated;
        e.getText = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        e.setText = [set = std::move(set)](Component& c, const std::string& v) {
            set(static_cast<T&>(c), v);
        };
        table_.push_back(std::move(e));
        return *this;
    }
    // Members added to the dump itself, for values that are there only sometimes.
    FieldList& extend(std::function<void(const T&, nlohmann::ordered_json&)> fn) {
        return write("", std::move(fn));
    }
    FieldList& visit(std::function<void(T&, RefVisitor&)> fn) {
        FieldEntry e;
        e.visit = [fn = std::move(fn)](Component& c, RefVisitor& v) { fn(static_cast<T&>(c), v); };
        table_.push_back(std::move(e));
        return *this;
    }
    // The base class's description, here in the order.
    template <class B> FieldList& inherit();

private:
    FieldTable& table_;
};

template <class T>
concept Described = requires(FieldList<T>& f) {
    T::describe(f);
};

// Built once per class on first use.
template <class T> const FieldTable& fieldTableOf() {
    static const FieldTable table = [] {
        FieldTable t;
        FieldList<T> list(t);
        T::describe(list);
        return t;
    }();
    return table;
}

template <class T> template <class B> FieldList<T>& FieldList<T>::inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const FieldTable& base = fieldTableOf<B>();
    table_.insert(table_.end(), base.begin(), base.end());
    return *this;
}

// Re-points every handle the component's description names.
void visitRefs(Component& c, RefVisitor& v);

} // namespace engine
