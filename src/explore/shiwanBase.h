// A host that plays puzzle levels without the main screen (the playground, the editor's play-test):
// it stands in for the main UI the level manager reports to, and opens and closes the level copy.
#pragma once

#include "core/mUIScriptBase.h"

namespace tovrel {

class LevelManager;

class shiwanBase : public mUIScriptBase {
public:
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

protected:
    // A fresh copy of the scene's "关卡模板" as "关卡", reporting here; null when the scene has none.
    LevelManager* 打开关卡(int 游戏类型);
    void 关闭关卡();
    LevelManager* 关卡() const;
    engine::NodeRef 关卡_;
};

} // namespace tovrel
