// The editor's play-test: opens the painted grid in a fresh copy of the level template, as the main
// screen opens a level, and brings the designer back to the editor when the level is left.
#pragma once

#include "core/mUIScriptBase.h"
#include "explore/LevelFile.h"

#include <optional>

namespace tovrel {

class bianjiShiwan : public engine::ComponentOf<bianjiShiwan, mUIScriptBase> {
public:
    static constexpr const char* kTypeName = "bianjiShiwan";

    int 游戏类型 = 1;
    std::optional<LevelFile> 文件;

    static void describe(engine::FieldList<bianjiShiwan>& f);
    void 打开(const LevelFile& file, int 类型);

    void 探索返回转场() override;
    void 继续下一关() override;
    void gengxinJiemian() override {}
    void 刷新界面() override {}
    void 抽奖直接进行() override {}
    void 打开升阶(int) override {}
    void closeGuanyuwomen() override {}
    void 退出升阶() override {}
    void 关闭立绘() override {}
    void 退出抽奖界面() override {}
    void cloceStore() override {}
    void closeShezhi() override {}
    bool 挡住猫() const override { return false; }

private:
    void 开关卡();
    void 关关卡();
    engine::NodeRef 关卡_;
};

} // namespace tovrel
