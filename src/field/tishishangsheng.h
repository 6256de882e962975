// The floating +N/−N tip over the resource counter: a copy of "增加提示" that rises and fades over
// about 40 physics steps, then removes itself.
#pragma once

#include "engine/core/Component.h"

#include <array>

namespace tovrel {

class tishishangsheng : public engine::ComponentOf<tishishangsheng> {
public:
    static constexpr const char* kTypeName = "tishishangsheng";

    bool type = false;
    std::array<engine::Color, 4> cl{};
    float alpha = 0;

    void fixedUpdate() override;
    // Prepares a copy for showing: a palette colour the first time, full opacity, a random spot.
    void 重置();
};

} // namespace tovrel
