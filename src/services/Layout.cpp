/*
 * Recomputes the drawing order of the cats on every fixed update. fenPei() rebuilds the two lists
 * from maoObj, splitting at diPoi and sorting by depth, and setLayer() then turns list positions
 * into sorting orders around this node's own, so it must run second.
 */
#include "services/Layout.h"

#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"

#include <algorithm>
#include <cmath>

namespace tovrel {
namespace {

int sortingOrderOf(const engine::Node& n) {
    if (auto* g = n.getComponent<engine::render::SortingGroup>()) return g->sortingOrder;
    if (auto* d = n.getComponent<engine::render::Drawable>()) return d->sortingOrder;
    return 0;
}

// A cat with a sorting group sorts as one piece; otherwise its own renderers take the order.
void setSortingOrder(engine::Node& n, int order) {
    if (auto* g = n.getComponent<engine::render::SortingGroup>()) {
        g->sortingOrder = order;
        return;
    }
    for (auto* d : n.getComponents<engine::render::Drawable>())
        d->sortingOrder = order;
}

} // namespace

// Slots should be filled without gaps: growing the list leaves empty ones in between, and fenPei()
// stops at the first empty slot.
void Layout::setMao(size_t index, engine::NodeRef cat) {
    if (index >= maoObj.size()) maoObj.resize(index + 1);
    maoObj[index] = cat;
}

void Layout::describe(engine::FieldList<Layout>& f) {
    f.field("diPoi", &Layout::diPoi, engine::kSceneData).ref(&Layout::maoObj);
    f.visit([](Layout& l, engine::RefVisitor& v) {
        for (auto* list : {&l.maoUpList, &l.maoDownList})
            for (auto& item : *list)
                v.visit(item.mao);
    });
}

void Layout::fixedUpdate() {
    fenPei();
    setLayer();
}

void Layout::fenPei() {
    maoUpList.clear();
    maoDownList.clear();
    for (const engine::NodeRef& ref : maoObj) {
        engine::Node* cat = ref.get();
        if (!cat) break;
        engine::Vec3 scale = cat->localScale();
        // Scale shifts the depth: local y 2 with scale.y 1.3 gives 2 − 0.1 = 1.9. The side test
        // below uses the world height and scale.x instead, because diPoi is compared in world
        // space.
        float di = cat->localPosition().y + (scale.y - 0.8f) / -5.0f;
        // On the line counts as below it.
        bool up = cat->worldPosition().y + (scale.x - 0.5f) / -10.0f > diPoi;
        (up ? maoUpList : maoDownList).push_back({ref, di});
    }
    // The lowest cat comes first above the line. Stable sorting keeps cats of equal depth in
    // maoObj order, so they do not swap places between steps.
    std::stable_sort(maoUpList.begin(), maoUpList.end(), [](auto& a, auto& b) { return a.di < b.di; });
    // Ordered by distance from zero: depths −1 and −3 stay in that order, and −3 ends up farther
    // in front.
    std::stable_sort(maoDownList.begin(), maoDownList.end(),
                     [](auto& a, auto& b) { return std::abs(a.di) < std::abs(b.di); });
}

// With an own order of 10, cats above get 9, 8, … and cats below get 11, 12, …
void Layout::setLayer() {
    int o = sortingOrderOf(node());
    for (size_t i = 0; i < maoUpList.size(); ++i)
        if (engine::Node* cat = maoUpList[i].mao.get()) setSortingOrder(*cat, o - 1 - static_cast<int>(i));
    for (size_t i = 0; i < maoDownList.size(); ++i)
        if (engine::Node* cat = maoDownList[i].mao.get()) setSortingOrder(*cat, o + 1 + static_cast<int>(i));
}

} // namespace tovrel
