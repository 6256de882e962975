// A food parcel that piled up on the map while the game was closed; a touch sends its food flying
// into the counter, and the parcel is gone until the next start.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tovrel {

class timeOverAward : public engine::ComponentOf<timeOverAward> {
public:
    static constexpr const char* kTypeName = "timeOverAward";

    int size = 5;
    engine::NodeRef jumao;
    engine::NodeRef daoju;

    // "size", "daoju"
    static void describe(engine::FieldList<timeOverAward>& f);
    void start() override;
    void onPointerDown(const engine::PointerEvent&) override;

    // What this parcel pays now, at the orange cat's level.
    int32_t 奖励数() const;
    void 领取();
};

} // namespace tovrel
