#include "engine/core/Bindings.h"

#include <spdlog/spdlog.h>

namespace engine {

bool Bindings::invoke(const BoundCall& call) const {
    auto it = ops_.find(call.op);
    if (it == ops_.end()) {
        spdlog::warn("unbound operation \"{}\"", call.op);
        return false;
    }
    Node* target = call.target.get();
    if (!target) {
        spdlog::warn("operation \"{}\" has no target", call.op);
        return false;
    }
    try {
        it->second(*target, call.arg);
        return true;
    } catch (const std::exception& e) {
        spdlog::error("operation \"{}\" on \"{}\" failed: {}", call.op, target->name(), e.what());
        return false;
    }
}

} // namespace engine
