// An obstacle on the reward board: hit points shown over it, a look that breaks up as they fall,
// and, once they are gone, the tiles beneath its bomb blocks uncovered.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/WorldText.h"

#include <string>
#include <vector>

namespace tovrel {

class zhangai : public engine::ComponentOf<zhangai> {
public:
    static constexpr const char* kTypeName = "zhangai";

    int 类型 = 0;
    int 血量 = 1;
    engine::CompRef<engine::render::WorldText> 显示;
    // Sprites from whole to nearly broken, picked by the share of hit points left.
    std::vector<std::string> 破损图;
    // Copied where the obstacle breaks (an effect that removes itself).
    engine::NodeRef 爆炸;
    int 满血 = 1;
    bool 已消失 = false;

    void 减少血量(int num);
    void 更改血量(int num);
    void 消失();
    void 删除();

    static void describe(engine::FieldList<zhangai>& f);
    void start() override;

private:
    void 刷新();
    void 播放(const char* state);
};

} // namespace tovrel
