// One wired call from scene data: an operation name, the node it acts on, and an optional argument.
#pragma once

#include "engine/core/NodeRef.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

namespace engine {

// A call's argument, held through a pointer so the many headers that keep calls need no JSON library.
// It is made from any JSON value where engine/core/Bindings.h is included; none reads as null.
class CallArg {
public:
    CallArg() = default;
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, CallArg>)
        CallArg(V&& value); // NOLINT: written as the plain value in calls and tests
    const nlohmann::json* get() const { return value_.get(); }

private:
    std::shared_ptr<const nlohmann::json> value_;
};

struct BoundCall {
    NodeRef target;
    std::string op;
    CallArg arg;
};

} // namespace engine
