// Keeps the cats on the main field drawn in the order of their height: cats above the orange
// cat's floor line go behind it, the higher the farther back; cats below go in front of it.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tovrel {

class Layout : public engine::ComponentOf<Layout> {
public:
    static constexpr const char* kTypeName = "Layout";
    static constexpr size_t kSlots = 61;

    struct 排序猫 {
        engine::NodeRef mao;
        float di = 0; // sorting depth
    };

    // Filled by the roster in its order; a free slot ends the list. Grows past 61 when more cats
    // than that are placed, so every cat is sorted.
    std::vector<engine::NodeRef> maoObj = std::vector<engine::NodeRef>(kSlots);
    float diPoi = 0;
    std::vector<排序猫> maoUpList, maoDownList;

    void setMao(size_t index, engine::NodeRef cat);

    // "diPoi"
    static void describe(engine::FieldList<Layout>& f);
    void fixedUpdate() override;

    // Splits the cats at the floor line and sorts each side.
    void fenPei();
    // Sorting orders around this node's own: O − 1, O − 2, … above; O + 1, O + 2, … below.
    void setLayer();
};

} // namespace tovrel
