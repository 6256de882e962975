/*
 * Plays a painted grid as a level and keeps a copy of it. Moving on closes the level and opens the
 * same grid again; leaving closes it first and then tells the editor that the play-test is over.
 */
#include "explore/bianjiShiwan.h"

#include "core/SceneLinks.h"
#include "explore/LevelManager.h"
#include "explore/Mapdir.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace tovrel {

void bianjiShiwan::describe(engine::FieldList<bianjiShiwan>& f) {
    f.field("游戏类型", &bianjiShiwan::游戏类型, engine::kDumped).ref(&bianjiShiwan::关卡_);
}

void bianjiShiwan::打开(const LevelFile& file, int 类型) {
    文件 = file;
    游戏类型 = 类型;
    开关卡();
}

void bianjiShiwan::开关卡() {
    LevelManager* lm = 文件 ? 打开关卡(游戏类型) : nullptr;
    if (!lm) return;
    lm->试玩文件 = 文件;
    lm->加载关卡();
}

void bianjiShiwan::继续下一关() {
    关闭关卡();
    开关卡();
}

void bianjiShiwan::探索返回转场() {
    关闭关卡();
    if (auto* editor = componentOn<Mapdir>(findNode(scene(), "中心"))) editor->试玩结束();
}

} // namespace tovrel
