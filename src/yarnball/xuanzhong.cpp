/*
 * Keeps a board tile covered, lit or uncovered and redraws its two children to match. 选中() and
 * 退出() check the current state first, so neither affects an uncovered tile. Each change ends in
 * 显示(), the one place that touches the child nodes. Dealing a reward changes the icon but not the
 * state, so a tile already uncovered also needs 盖上() for a new deal.
 */
#include "yarnball/xuanzhong.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {
namespace {

engine::render::SpriteRenderer* spriteOf(engine::Node* n) {
    return n ? n->getComponent<engine::render::SpriteRenderer>() : nullptr;
}

} // namespace

void xuanzhong::describe(engine::FieldList<xuanzhong>& f) {
    f.field("id", &xuanzhong::id, engine::kDumped)
        .field("奖励id", &xuanzhong::奖励id, engine::kDumped)
        .field("奖励类型", &xuanzhong::奖励类型, engine::kDumped)
        .field("是否选中", &xuanzhong::是否选中, engine::kDumped)
        .field("图片", &xuanzhong::图片, engine::kSceneData);
}

void xuanzhong::start() {
    图片.resize(3);
    显示();
}

void xuanzhong::选中() {
    if (是否选中 != 盖住) return;
    是否选中 = 点亮;
    显示();
}

void xuanzhong::退出() {
    if (是否选中 != 点亮) return;
    是否选中 = 盖住;
    显示();
}

bool xuanzhong::结算() {
    if (是否选中 == 揭开) return false;
    是否选中 = 揭开;
    显示();
    return true;
}

void xuanzhong::盖上() {
    是否选中 = 盖住;
    显示();
}

void xuanzhong::设置奖励(const 弹球数据& d, const std::string& icon) {
    奖励 = d;
    奖励id = d.sid;
    奖励类型 = d.type;
    // Slot 2 must exist before the icon goes in, however short the scene's list was.
    图片.resize(3);
    图片[2] = icon;
    显示();
}

void xuanzhong::显示() {
    engine::Node* cover = node().findChild("掩盖");
    engine::Node* picture = node().findChild("地面");
    if (cover) cover->setActive(是否选中 != 揭开);
    if (auto* s = spriteOf(cover); s && 图片.size() >= 2) s->setSprite(是否选中 == 点亮 ? 图片[0] : 图片[1]);
    // A tile dealt no reward shows its empty plate.
    bool shows = 是否选中 == 揭开 && 图片.size() >= 3 && !图片[2].empty();
    if (picture) picture->setActive(shows);
    if (auto* s = spriteOf(picture); s && shows) s->setSprite(图片[2]);
}

} // namespace tovrel
