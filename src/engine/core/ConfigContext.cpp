/*
 * Resolves the node paths and wired calls in a component's scene data against the scene and the
 * node being configured. calls() passes each entry to call(), which uses node() to find an
 * explicit target.
 */
#include "engine/core/ConfigContext.h"

#include <spdlog/spdlog.h>

namespace engine {

Node* ConfigContext::node(const std::string& path) const {
    Node* n = nullptr;
    if (path == ".")
        n = &self_;
    else if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)
        n = self_.find(path);
    else
        n = scene_.findPath(path);
    if (!n) spdlog::warn("\"{}\": no node at \"{}\"", self_.name(), path);
    return n;
}

// A missing or non-string key gives an empty handle without the warning that a failed path logs.
NodeRef ConfigContext::nodeRef(const nlohmann::json& j, const char* key) const {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return {};
    return NodeRef(node(it->get<std::string>()));
}

BoundCall ConfigContext::call(const nlohmann::json& e) const {
    BoundCall c;
    // A bare string is shorthand for an operation on the configured node, with no argument.
    if (e.is_string()) {
        c.op = e.get<std::string>();
        c.target = NodeRef(&self_);
        return c;
    }
    if (!e.is_object()) return c;
    if (auto op = e.find("op"); op != e.end() && op->is_string()) c.op = op->get<std::string>();
    auto t = e.find("target");
    // Only an absent or non-string target falls back to self; a path that finds nothing leaves the
    // target null.
    c.target = NodeRef(t != e.end() && t->is_string() ? node(t->get<std::string>()) : &self_);
    if (auto a = e.find("arg"); a != e.end()) c.arg = *a;
    return c;
}

std::vector<BoundCall> ConfigContext::calls(const nlohmann::json& j, const char* key) const {
    std::vector<BoundCall> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (it->is_array())
        for (const auto& e : *it)
            out.push_back(call(e));
    else
        out.push_back(call(*it));
    return out;
}

} // namespace engine
