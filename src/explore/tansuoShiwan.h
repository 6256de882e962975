// The puzzle-level playground of the developers' scene "scenes/level": stands in for the main UI,
// opening a copy of the level template the way the main screen does and keeping its own progress.
// TOVREL_LEVEL=<type>/<file> (for example 3/4) picks the first level; the default is 1/1.
#pragma once

#include "core/RosterRecords.h"
#include "explore/shiwanBase.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace tovrel {

class LevelManager;

class tansuoShiwan : public engine::ComponentOf<tansuoShiwan, shiwanBase> {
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

private:
    // Through the curtain when the scene has one.
    void 进入(std::function<void()> load);
};

} // namespace tovrel
