/*
 * Passes the ball's contacts on to tiles and obstacles and ends the shot through the board. Its
 * reactions wait on 飞行中, so a ball still held in the slingshot lights nothing and does no damage.
 */
#include "yarnball/jiangqiu.h"

#include "yarnball/gacha.h"
#include "yarnball/xuanzhong.h"
#include "yarnball/zhangai.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include <cmath>

namespace tovrel {

void jiangqiu::describe(engine::FieldList<jiangqiu>& f) {
    f.read([](jiangqiu& q, const nlohmann::json& j, engine::ConfigContext& ctx) {
         q.板 = ctx.component<gacha>(j, "板");
     })
        .ref(&jiangqiu::板)
        .field("已发射", &jiangqiu::已发射, engine::kDumped);
}

bool jiangqiu::飞行中() const {
    gacha* g = 板.get();
    return 已发射 && g && g->同步 == gacha::飞行;
}

// The ball flies first as a trigger and can turn solid later, so both kinds of contact lead to the
// same tile handling.
void jiangqiu::onTriggerEnter(const engine::Contact2D& c) {
    碰到(c);
}

void jiangqiu::onCollisionEnter(const engine::Contact2D& c) {
    碰到(c);
    if (!飞行中() || c.otherTag != "道具") return;
    if (auto* z = c.other ? c.other->getComponent<zhangai>() : nullptr) z->减少血量(1);
}

void jiangqiu::onTriggerExit(const engine::Contact2D& c) {
    if (飞行中() && c.otherTag == "障碍")
        if (auto* col = node().getComponent<engine::physics::CircleCollider2D>()) col->setTrigger(false);
    离开(c);
}

void jiangqiu::onCollisionExit(const engine::Contact2D& c) {
    离开(c);
}

void jiangqiu::碰到(const engine::Contact2D& c) {
    if (!飞行中() || c.otherTag != "地面") return;
    if (auto* t = c.other ? c.other->getComponent<xuanzhong>() : nullptr) t->选中();
}

void jiangqiu::离开(const engine::Contact2D& c) {
    if (!飞行中() || c.otherTag != "地面") return;
    if (auto* t = c.other ? c.other->getComponent<xuanzhong>() : nullptr) t->退出();
}

void jiangqiu::lateUpdate() {
    if (!飞行中()) return;
    // 飞行中 has already checked that the board exists.
    gacha& g = *板.get();
    engine::Vec2 p = node().worldPosition().xy();
    // A lost ball ends the shot without uncovering a tile.
    if (std::abs(p.x) > kBoundX || std::abs(p.y) > kBoundY) {
        g.回到空闲();
        return;
    }
    auto* rb = node().getComponent<engine::physics::RigidBody2D>();
    if (!rb) return;
    engine::Vec2 v = rb->velocity();
    if (std::abs(v.x) >= kRestSpeed || std::abs(v.y) >= kRestSpeed) return;
    double now = scene().time().time;
    // Set at the first rest and kept if the ball moves again: first resting at 10 s, it settles no
    // earlier than 11 s.
    if (静止时刻 < 0) 静止时刻 = now + 1.0;
    if (now < 静止时刻) return;
    // Settling comes first, since 回到空闲 calls 退出 on the tiles and destroys this ball.
    g.结算(p);
    g.回到空闲();
}

} // namespace tovrel
