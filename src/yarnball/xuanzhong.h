// A reward tile of the board: covered, lit while the prize ball is over it, and uncovered once to
// show its reward. Its children are "掩盖" (the cover) and "地面" (the reward picture).
#pragma once

#include "yarnball/gachaData.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tovrel {

class xuanzhong : public engine::ComponentOf<xuanzhong> {
public:
    static constexpr const char* kTypeName = "xuanzhong";
    enum { 盖住 = 0, 点亮 = 1, 揭开 = 2 };

    int id = 0;
    int 奖励id = 0;
    int 奖励类型 = 0;
    int 是否选中 = 盖住;
    // [0] lit cover, [1] plain cover, [2] reward icon (empty: a tile that pays nothing)
    std::vector<std::string> 图片{"", "", ""};
    弹球数据 奖励;

    void 选中();
    void 退出();
    // False when the tile was uncovered already: a tile pays once.
    bool 结算();
    // Covered again for a new deal.
    void 盖上();
    void 设置奖励(const 弹球数据& d, const std::string& icon);

    static void describe(engine::FieldList<xuanzhong>& f);
    void start() override;

private:
    void 显示();
};

} // namespace tovrel
