// The slingshot reward board: covered tiles dealt from "config/弹球奖励", obstacles over some of
// them, a prize ball dragged down from its rest point and let go, the nearest lit tile uncovered
// where the ball comes to rest, five shots a board and a new deal after the last.
#pragma once

#include "core/BackQuit.h"
#include "yarnball/gachaData.h"

#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovrel {

namespace TimingTool {
class Timing;
}
class xuanzhong;

class gacha : public engine::ComponentOf<gacha> {
public:
    static constexpr const char* kTypeName = "gacha";
    static constexpr int kShots = 5;
    // Columns and rows of the grid that tiles and obstacle cells share.
    static constexpr int kColumns = 8, kRows = 10;
    enum { 空闲 = 0, 瞄准 = 1, 飞行 = 2 };

    engine::CompRef<TimingTool::Timing> timing;
    int 血量下限 = 1, 血量上限 = 4;
    engine::CompRef<engine::render::LineRenderer> 左边, 右边;
    engine::NodeRef 球;
    std::vector<engine::NodeRef> 炸弹;
    engine::NodeRef 新球;
    engine::Vec3 目标点1{0, -5, 0};
    engine::Vec3 鼠标;
    int 同步 = 空闲;
    engine::Vec3 当前向量;
    float 球力 = 330;
    std::vector<engine::NodeRef> 地面;
    std::vector<engine::NodeRef> 结算点;
    engine::NodeRef 障碍父级;
    std::vector<std::string> 奖励图标;
    gachaData 数据;
    std::vector<int> 奖励列表;
    int 持续次数 = kShots;

    // What the tally shows: every reward won, in order.
    std::vector<弹球数据> 奖励记录;
    // The ball resting in the slingshot while a shot can be taken.
    engine::NodeRef 待发球;
    // Copied over every tile as it is uncovered.
    engine::NodeRef 揭开效果;
    int 局数 = 0;
    int 发射次数 = 0; // launches on this board
    bool 发放中 = false;

    void 初始化();
    void 随机奖励();
    // Uncovers the lit tile nearest to the position; false when none is lit.
    bool 结算(engine::Vec2 位置);
    void 奖励发放();
    // Uncovers a tile and records its reward, once per tile whoever asks.
    bool 翻开(xuanzhong& tile);
    // The shot is over (the ball rested or was lost): the slingshot is free again.
    void 回到空闲();
    bool 可以发射() const { return 持续次数 > 0 && !发放中; }

    static void describe(engine::FieldList<gacha>& f);
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void 加载();
    void 放障碍(xuanzhong& tile, int template_);
    bool 指针位置(engine::Vec3& out) const;
    void 发射();
    void 取消();
    void 刷新待发球();
    // A bomb uncovers several tiles in one step: they share one sound.
    uint64_t 揭开音效帧_ = UINT64_MAX;
    BackQuit 退出_;
};

} // namespace tovrel
