/*
 * Declares the sorting fields that scene data can set and turns a sorting layer's name into its
 * rank in the list.
 */
#include "engine/render/Drawable.h"

#include <algorithm>

namespace engine::render {

void Drawable::describe(FieldList<Drawable>& f) {
    f.field("sortingLayer", &Drawable::sortingLayer, kSceneData)
        .field("orderInLayer", &Drawable::sortingOrder, kSceneData)
        .field("sortingOrder", &Drawable::sortingOrder, kSceneData);
}

void SortingGroup::describe(FieldList<SortingGroup>& f) {
    f.field("sortingLayer", &SortingGroup::sortingLayer, kSceneData)
        .field("sortingOrder", &SortingGroup::sortingOrder, kSceneData);
}

void SortingLayers::describe(FieldList<SortingLayers>& f) {
    f.field("layers", &SortingLayers::layers, kSceneData);
}

// The first match counts if a name is listed twice. With the built-in list "Effects" gives 3 and
// an unknown name gives 1, the place of "Default"; a list without "Default" gives 0.
int SortingLayers::indexOf(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    auto def = std::find(layers.begin(), layers.end(), "Default");
    return def == layers.end() ? 0 : static_cast<int>(def - layers.begin());
}

} // namespace engine::render
