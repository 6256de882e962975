// An effect that plays its "baozha" state once and removes its node after `time` seconds.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class zidongxiaoshi : public engine::ComponentOf<zidongxiaoshi> {
public:
    static constexpr const char* kTypeName = "zidongxiaoshi";

    float time = 1.5f;
    double startTime = 0;

    static void describe(engine::FieldList<zidongxiaoshi>& f);
    void start() override;
    void update() override;
};

} // namespace tovrel
