#include "engine/render/Drawable.h"

#include "engine/io/Json.h"

#include <algorithm>

namespace engine::render {

void Drawable::configureSorting(const nlohmann::json& j) {
    sortingLayer = json::readString(j, "sortingLayer", sortingLayer);
    sortingOrder = json::readInt(j, "orderInLayer", sortingOrder);
    sortingOrder = json::readInt(j, "sortingOrder", sortingOrder);
}

void SortingGroup::configure(const nlohmann::json& j, ConfigContext&) {
    sortingLayer = json::readString(j, "sortingLayer", sortingLayer);
    sortingOrder = json::readInt(j, "sortingOrder", sortingOrder);
}

void SortingLayers::configure(const nlohmann::json& j, ConfigContext&) {
    if (auto it = j.find("layers"); it != j.end() && it->is_array()) {
        layers.clear();
        for (const auto& l : *it)
            if (l.is_string()) layers.push_back(l.get<std::string>());
    }
}

int SortingLayers::indexOf(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    auto def = std::find(layers.begin(), layers.end(), "Default");
    return def == layers.end() ? 0 : static_cast<int>(def - layers.begin());
}

} // namespace engine::render
