// Type name → factory, so scene files can name the components a node carries.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Maps a type name to a factory. The templated add() stores one that default-constructs T under
// its kTypeName, and create() runs it and hands ownership to the caller. Adding a name again
// replaces its factory; an unknown name creates null.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T> void add() {
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    void add(const std::string& name, Factory f) { factories_[name] = std::move(f); }
    std::unique_ptr<Component> create(const std::string& name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }

private:
    std::map<std::string, Factory> factories_;
};

} // namespace engine
