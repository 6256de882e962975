// The small level-up effect: plays its "升级UP" clip from the start and removes itself when the
// clip's end calls back.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class uplvEf : public engine::ComponentOf<uplvEf> {
public:
    static constexpr const char* kTypeName = "uplvEf";

    void 开始();
    void 结束();
};

} // namespace tovrel
