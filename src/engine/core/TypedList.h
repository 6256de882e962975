// A scene's active, enabled components of one type in scene order, sorted out again only when the
// scene's structure changes instead of a scan of every component each frame. Not re-entrant: a
// caller whose loop may come back to the same list walks it by index.
#pragma once

#include "engine/core/Scene.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class T> class TypedList {
public:
    const std::vector<T*>& of(const Scene& scene) {
        if (version_ != scene.structureVersion()) {
            items_.clear();
            for (Component* c : scene.activeInOrder())
                if (T* t = componentCast<T>(c)) items_.push_back(t);
            version_ = scene.structureVersion();
        }
        return items_;
    }

private:
    uint64_t version_ = 0;
    std::vector<T*> items_;
};

} // namespace engine
