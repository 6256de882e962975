// The marker of an expedition board's button: selected or not, with its pointer child "zhibiao".
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class chuzheng : public engine::ComponentOf<chuzheng> {
public:
    static constexpr const char* kTypeName = "chuzheng";

    bool isChuzheng = false;

    static void describe(engine::FieldList<chuzheng>& f);
    void xuanzhong();
    void quxiao();

private:
    void 刷新();
};

} // namespace tovrel
