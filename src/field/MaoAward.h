// What a cat carries home from an expedition, and its kind: `type` is the cat's kind code. The
// cat's behaviour reads the kind here; showing and handing out awards comes with the collectibles.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string>

namespace tovrel {

class MaoAward : public engine::ComponentOf<MaoAward> {
public:
    static constexpr const char* kTypeName = "MaoAward";

    int type = 0;
    int awardSize = 0;
    bool isJIshi = false;
    float startTime = 0;
    engine::NodeRef daoju;
    std::array<engine::NodeRef, 3> 拟态道具{};
    engine::NodeRef biaoqing;
    std::string chili;
    std::string putong;
    bool 自动 = false;
    float 随机倍数 = 1;

    // "kind", "daoju", "拟态道具": [path…], "biaoqing", "chili"
    static void describe(engine::FieldList<MaoAward>& f);
    void start() override;
};

} // namespace tovrel
