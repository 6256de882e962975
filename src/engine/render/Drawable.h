// What the renderer draws: world renderers sorted by layer, order and group, and screen layers
// (UI canvases) that draw their own subtree over every camera's view.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine::render {

struct DrawContext;

// A world renderer. Draw order: sorting layer, then order in layer, then the farther first, then
// scene order. Renderers under a SortingGroup sort among themselves and go out as one item.
class Drawable : public Component {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    virtual void draw(DrawContext& ctx) = 0;
    // "sortingOrder" wins over its older name "orderInLayer".
    static void describe(FieldList<Drawable>& f);
};

// Sorts a subtree as one item at its own layer and order.
class SortingGroup : public ComponentOf<SortingGroup> {
public:
    static constexpr const char* kTypeName = "SortingGroup";
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    static void describe(FieldList<SortingGroup>& f);
};

// Draws its whole subtree after the cameras (a screen-space canvas); the world pass skips the subtree.
class ScreenLayer : public Component {
public:
    virtual int screenOrder() const = 0;
    virtual void drawScreen(DrawContext& ctx) = 0;
};

// The scene's sorting layer names, back to front. Unknown names sort as "Default".
class SortingLayers : public ComponentOf<SortingLayers> {
public:
    static constexpr const char* kTypeName = "SortingLayers";
    std::vector<std::string> layers{"Background", "Default", "Foreground", "Effects"};
    static void describe(FieldList<SortingLayers>& f);
    int indexOf(const std::string& name) const;
};

} // namespace engine::render
