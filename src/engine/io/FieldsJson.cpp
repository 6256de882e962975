/*
 * Moves values between JSON and component members by walking the class's field table. configure
 * reads the entries marked kSceneData and dump writes those marked kDumped. Both switch on the
 * entry's kind, which picks the C++ type its member is accessed as, while Custom entries hand the
 * work to their own functions.
 */
#include "engine/io/FieldsJson.h"

#include "engine/core/Component.h"
#include "engine/core/ConfigContext.h"

namespace engine::json {
namespace {

// The cast is unchecked: e.kind must match the member's real type, or the read or write goes
// through a wrong pointer.
template <class M> M& at(const FieldEntry& e, Component& c) {
    return *static_cast<M*>(e.member(c));
}

void read(const FieldEntry& e, Component& c, const Json& j, ConfigContext& ctx) {
    const char* key = e.name;
    switch (e.kind) {
    case FieldKind::Custom:
        e.read(c, j, ctx);
        break;
    case FieldKind::Bool:
        // The member's current value goes in as the fallback; the other cases built on a read
        // function do the same.
        at<bool>(e, c) = readBool(j, key, at<bool>(e, c));
        break;
    case FieldKind::Int:
        at<int>(e, c) = readInt(j, key, at<int>(e, c));
        break;
    case FieldKind::Float:
        at<float>(e, c) = readFloat(j, key, at<float>(e, c));
        break;
    case FieldKind::String:
        at<std::string>(e, c) = readString(j, key, at<std::string>(e, c));
        break;
    case FieldKind::Vec2:
        at<Vec2>(e, c) = readVec2(j, key, at<Vec2>(e, c));
        break;
    case FieldKind::Vec3:
        at<Vec3>(e, c) = readVec3(j, key, at<Vec3>(e, c));
        break;
    case FieldKind::Color:
        at<Color>(e, c) = readColor(j, key, at<Color>(e, c));
        break;
    case FieldKind::Node:
        // Assigned only when the key is present, so a reference set earlier survives data that
        // omits it.
        if (j.contains(key)) at<NodeRef>(e, c) = ctx.nodeRef(j, key);
        break;
    case FieldKind::Calls:
        at<std::vector<BoundCall>>(e, c) = ctx.calls(j, key);
        break;
    case FieldKind::Strings:
        // A list replaces the one there; entries that are not text are left out.
        if (auto it = j.find(key); it != j.end() && it->is_array()) {
            auto& list = at<std::vector<std::string>>(e, c);
            list.clear();
            for (const auto& s : *it)
                if (s.is_string()) list.push_back(s.get<std::string>());
        }
        break;
    case FieldKind::Int64:
    case FieldKind::Double:
        // Double takes any JSON number, while Int64 ignores one like 2.5 and keeps its old value
        // rather than cutting it to 2.
        if (auto it = j.find(key); it != j.end() && it->is_number()) {
            if (e.kind == FieldKind::Double)
                at<double>(e, c) = it->get<double>();
            else if (it->is_number_integer())
                at<int64_t>(e, c) = it->get<int64_t>();
        }
        break;
    }
}

void write(const FieldEntry& e, const Component& cc, OrderedJson& out) {
    // Plain members are reached through the same accessor scene data writes through.
    Component& c = const_cast<Component&>(cc);
    switch (e.kind) {
    case FieldKind::Custom:
        e.write(cc, out);
        break;
    case FieldKind::Bool:
        out = at<bool>(e, c);
        break;
    case FieldKind::Int:
        out = at<int>(e, c);
        break;
    case FieldKind::Int64:
        out = at<int64_t>(e, c);
        break;
    case FieldKind::Float:
        out = at<float>(e, c);
        break;
    case FieldKind::Double:
        out = at<double>(e, c);
        break;
    case FieldKind::String:
        out = at<std::string>(e, c);
        break;
    case FieldKind::Vec2:
        // The braces build a JSON array, [x, y].
        out = {at<Vec2>(e, c).x, at<Vec2>(e, c).y};
        break;
    case FieldKind::Vec3:
        out = {at<Vec3>(e, c).x, at<Vec3>(e, c).y, at<Vec3>(e, c).z};
        break;
    case FieldKind::Color: {
        const Color& k = at<Color>(e, c);
        out = {k.r, k.g, k.b, k.a};
        break;
    }
    case FieldKind::Strings:
        out = at<std::vector<std::string>>(e, c);
        break;
    case FieldKind::Node: {
        // Only the node's name is dumped, and a reference that no longer resolves becomes null.
        Node* n = at<NodeRef>(e, c).get();
        out = n ? OrderedJson(n->name()) : OrderedJson();
        break;
    }
    case FieldKind::Calls: {
        // Set up front so that a field with no calls dumps as [] and not as null.
        out = OrderedJson::array();
        for (const BoundCall& call : at<std::vector<BoundCall>>(e, c))
            out.push_back(call.op);
        break;
    }
    }
}

} // namespace

void configure(Component& c, const Json& j, ConfigContext& ctx) {
    // Entries run in table order, so a Custom step can rely on the fields listed before it having
    // been read.
    for (const FieldEntry& e : c.fields())
        if (e.uses & kSceneData) read(e, c, j, ctx);
}

OrderedJson dump(const Component& c) {
    // Starts as null and becomes an object at the first named entry. An entry with an empty name
    // is given the whole dump instead of one key, so its write function can add several keys.
    OrderedJson out;
    for (const FieldEntry& e : c.fields())
        if (e.uses & kDumped) write(e, c, *e.name ? out[e.name] : out);
    return out;
}

} // namespace engine::json
