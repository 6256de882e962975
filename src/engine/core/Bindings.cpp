/*
 * Looks up a wired call's operation by name and runs it on the call's target node, turning
 * failures into a log line, a false result and an optional error text.
 */
#include "engine/core/Bindings.h"

#include <spdlog/spdlog.h>

namespace engine {

bool Bindings::invoke(const BoundCall& call, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    auto it = ops_.find(call.op);
    if (it == ops_.end()) {
        // insert() reports true only for a name not yet in the set, so repeats still fail but stay
        // quiet.
        if (warned_.insert(call.op).second) spdlog::warn("unbound operation \"{}\"", call.op);
        return fail("unbound operation " + call.op);
    }
    Node* target = call.target.get();
    if (!target) {
        spdlog::warn("operation \"{}\" has no target", call.op);
        return fail(call.op + " has no target");
    }
    static const nlohmann::json none;
    try {
        // A call without an argument passes JSON null, so operations can take a reference either
        // way.
        it->second(*target, call.arg.get() ? *call.arg.get() : none);
        return true;
    } catch (const std::exception& e) {
        spdlog::error("operation \"{}\" on \"{}\" failed: {}", call.op, target->name(), e.what());
        return fail(e.what());
    }
}

std::vector<std::string> Bindings::names() const {
    std::vector<std::string> out;
    out.reserve(ops_.size());
    for (const auto& [name, fn] : ops_)
        out.push_back(name);
    return out;
}

} // namespace engine
