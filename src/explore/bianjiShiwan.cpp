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
    engine::Node* tmpl = findNode(scene(), "关卡模板");
    if (!tmpl || !文件) return;
    engine::Node& copy = scene().instantiate(*tmpl, tmpl->parent());
    copy.setName("关卡");
    copy.setActive(true);
    关卡_ = engine::NodeRef(&copy);
    auto* lm = copy.getComponent<LevelManager>();
    if (!lm) return;
    lm->主UI = engine::CompRef<mUIScriptBase>(this);
    lm->游戏类型 = 游戏类型;
    lm->试玩文件 = 文件;
    lm->加载关卡();
}

void bianjiShiwan::关关卡() {
    if (关卡_) scene().destroy(*关卡_);
    关卡_ = {};
}

void bianjiShiwan::继续下一关() {
    关关卡();
    开关卡();
}

void bianjiShiwan::探索返回转场() {
    关关卡();
    if (auto* editor = componentOn<Mapdir>(findNode(scene(), "中心"))) editor->试玩结束();
}

} // namespace tovrel
