/*
 * Clones the scene's level template under the same parent, activates the copy and links its level
 * manager back to this host. The kept node reference is how later calls find or destroy that copy.
 */
#include "explore/shiwanBase.h"

#include "core/SceneLinks.h"
#include "explore/LevelManager.h"

#include "engine/core/Scene.h"

namespace tovrel {

LevelManager* shiwanBase::打开关卡(int 游戏类型) {
    engine::Node* tmpl = findNode(scene(), "关卡模板");
    if (!tmpl) return nullptr;
    engine::Node& copy = scene().instantiate(*tmpl, tmpl->parent());
    copy.setName("关卡");
    copy.setActive(true);
    // Stored before the manager check, so 关闭关卡 can also remove a copy without a LevelManager.
    关卡_ = engine::NodeRef(&copy);
    auto* lm = copy.getComponent<LevelManager>();
    if (!lm) return nullptr;
    lm->主UI = engine::CompRef<mUIScriptBase>(this);
    lm->游戏类型 = 游戏类型;
    return lm;
}

void shiwanBase::关闭关卡() {
    if (关卡_) scene().destroy(*关卡_);
    关卡_ = {};
}

LevelManager* shiwanBase::关卡() const {
    return 关卡_ ? 关卡_->getComponent<LevelManager>() : nullptr;
}

} // namespace tovrel
