// An effect that removes its node 1.5 s after it starts.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class dingshiShanchu : public engine::ComponentOf<dingshiShanchu> {
public:
    static constexpr const char* kTypeName = "dingshiShanchu";
    static constexpr double kLife = 1.5;

    double time = 0; // engine time at the start

    static void describe(engine::FieldList<dingshiShanchu>& f);
    void start() override;
    void update() override;
};

} // namespace tovrel
