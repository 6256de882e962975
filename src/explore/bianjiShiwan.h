// The editor's play-test: opens the painted grid in a fresh copy of the level template, as the main
// screen opens a level, and brings the designer back to the editor when the level is left.
#pragma once

#include "explore/LevelFile.h"
#include "explore/shiwanBase.h"

#include <optional>

namespace tovrel {

class bianjiShiwan : public engine::ComponentOf<bianjiShiwan, shiwanBase> {
public:
    static constexpr const char* kTypeName = "bianjiShiwan";

    int 游戏类型 = 1;
    std::optional<LevelFile> 文件;

    static void describe(engine::FieldList<bianjiShiwan>& f);
    void 打开(const LevelFile& file, int 类型);

    void 探索返回转场() override;
    void 继续下一关() override;

private:
    void 开关卡();
};

} // namespace tovrel
