// The puzzle-level playground of the developers' scene "scenes/level": stands in for the main UI,
// opening a copy of the level template the way the main screen does and keeping its own progress.
// TOVREL_LEVEL=<type>/<file> (for example 3/4) picks the first level; the default is 1/1.
#pragma once

#include "core/RosterRecords.h"
#include "core/mUIScriptBase.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace tovrel {

class LevelManager;

class tansuoShiwan : public engine::ComponentOf<tansuoShiwan, mUIScriptBase> {
public:
    static constexpr const char* kTypeName = "tansuoShiwan";

    int 游戏类型 = 1;
    探索关卡信息 关卡进度{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The main screen's count, shown in the level's display.
    int64_t 资源 = 0;

    static void describe(engine::FieldList<tansuoShiwan>& f);
    // "<type>/<file>" with a rules type of 0 to 11 and a file number of 1 to 999.
    static std::optional<std::pair<int, int>> 解析(std::string_view text);

    void start() override;
    void 打开探索();
    int& 计数(int 类型);

    // No video service here: an offer pays at once, as a watched video would.
    void 播放广告(int 类型, LevelManager& level);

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
    // Through the curtain when the scene has one.
    void 进入(std::function<void()> load);
    void 关闭探索();
    engine::NodeRef 关卡_;
};

} // namespace tovrel
