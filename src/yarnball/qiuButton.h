// A ball button of the guide: a tap plays its own little ball animation (buttons "1" … "7").
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class qiuButton : public engine::ComponentOf<qiuButton> {
public:
    static constexpr const char* kTypeName = "qiuButton";

    static void describe(engine::FieldList<qiuButton>& f);
    void start() override;
    void onPointerClick(const engine::PointerEvent&) override;
};

} // namespace tovrel
