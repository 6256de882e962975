// Name → operation registry, so scene data can wire buttons and animation events to code. A name that
// nobody registered is warned about once per registry, so a misspelt button shows without flooding the log.
#pragma once

#include "engine/core/BoundCall.h"
#include "engine/core/Node.h"
#include "engine/core/NodeRef.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

template <class V>
requires(!std::is_same_v<std::remove_cvref_t<V>, CallArg>) CallArg::CallArg(V&& value)
    : value_(std::make_shared<const nlohmann::json>(std::forward<V>(value))) {}

class Bindings {
public:
    using Fn = std::function<void(Node& target, const nlohmann::json& arg)>;

    void add(const std::string& name, Fn fn) { ops_[name] = std::move(fn); }
    // Registers "Type.op", called on the target node's component of that type.
    template <class T>
    void addMethod(const std::string& op, std::function<void(T&, const nlohmann::json&)> fn) {
        add(std::string(T::kTypeName) + "." + op, [fn = std::move(fn)](Node& n, const nlohmann::json& a) {
            if (T* c = n.getComponent<T>())
                fn(*c, a);
            else
                throw std::runtime_error(std::string("no ") + T::kTypeName + " on \"" + n.name() + "\"");
        });
    }
    template <class T> void addMethod(const std::string& op, void (T::*method)()) {
        addMethod<T>(op, std::function<void(T&, const nlohmann::json&)>(
                             [method](T& c, const nlohmann::json&) { (c.*method)(); }));
    }
    bool has(const std::string& name) const { return ops_.count(name) != 0; }
    // Every registered name, in no particular order.
    std::vector<std::string> names() const;
    // Runs the call; a missing target, unknown name or an error inside is logged and swallowed.
    // When it fails, *error (if given) says why: the unknown name, the missing target or the error's text.
    bool invoke(const BoundCall& call, std::string* error = nullptr) const;
    void invokeAll(const std::vector<BoundCall>& calls) const {
        for (const auto& c : calls)
            invoke(c);
    }

private:
    std::unordered_map<std::string, Fn> ops_;
    mutable std::unordered_set<std::string> warned_;
};

} // namespace engine
