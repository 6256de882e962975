// An award item flying from a returning cat or a tapped parcel into the resource counter; it pays
// its value into the bank on arrival and goes.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tovrel {

class ItemMove : public engine::ComponentOf<ItemMove> {
public:
    static constexpr const char* kTypeName = "ItemMove";
    // The arrival test's bound on the offsets to the destination.
    static constexpr float kArrive = 0.003f;

    bool isMove = false;
    engine::Vec3 terget;
    // The two landing points at the counter: its icon and its middle (world units).
    engine::Vec3 terget1{-0.7f, 2.8f, 0};
    engine::Vec3 terget2{-1.36f, 2.03f, 0};
    float speedUp = 0.1f;
    bool targetinit = false;
    float starttime = 0;
    int32_t awardNum = 0;
    // The scale it flies at; a cat's item keeps the size it had above the cat.
    engine::Vec3 飞行尺寸{0.3f, 0.3f, 0};

    static void describe(engine::FieldList<ItemMove>& f);
    void start() override;
    void fixedUpdate() override;

private:
    // The counter as it shows on this screen, when the scene has one.
    void 找计数器();
};

} // namespace tovrel
