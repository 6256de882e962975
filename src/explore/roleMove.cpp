#include "explore/roleMove.h"

#include "core/SceneLinks.h"
#include "explore/LevelManager.h"
#include "explore/glide.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <limits>

namespace tovrel {

void roleMove::describe(engine::FieldList<roleMove>& f) {
    f.field("速度", &roleMove::速度, engine::kSceneData)
        .field("met", &roleMove::met, engine::kSceneData)
        .field("资源数量", &roleMove::资源数量, engine::kSceneData)
        .field("剑", &roleMove::剑, engine::kSceneData)
        .field("方向", &roleMove::方向, engine::kDumped)
        .field("移动", &roleMove::移动, engine::kDumped)
        .field("资源", &roleMove::资源, engine::kDumped)
        .field("target", &roleMove::target, engine::kDumped);
    f.ref(&roleMove::关卡管理);
}

void roleMove::start() {
    if (!关卡管理)
        if (auto* lm = node().getComponentInParent<LevelManager>())
            关卡管理 = engine::CompRef<LevelManager>(lm);
}

void roleMove::update() {
    LevelManager* lm = 关卡管理.get();
    if (!lm || lm->游戏状态 != 1) return;
    auto* input = scene().service<engine::Input>();
    if (!input) return;
    // The clock waits while the goal is read, so the cat waits too; a touch that went down on the
    // goal (closing it, say) is no swipe either.
    engine::Node* popup = lm->ui("弹窗");
    bool reading = popup && popup->activeInHierarchy();
    if (input->pointerWentDown()) {
        按下的位置 = input->pointerPosition();
        按下可用_ = !reading;
    }
    if (reading) return;
    if (input->pointerWentUp() && 按下可用_) {
        engine::Vec2 e = input->pointerPosition();
        float dx = e.x - 按下的位置.x;
        // Canvas points grow downward; the angle is measured from "up the screen", clockwise.
        float dy = 按下的位置.y - e.y;
        if (std::hypot(dx, dy) < 10.f) return;
        double a =
            std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * 180.0 / 3.14159265358979323846;
        if (a < 0) a += 360;
        // A swipe along a diagonal is exactly on a border: rounding error must not pick a side for it.
        a = std::round(a * 1e6) / 1e6;
        if (!移动) {
            if (a > 315 || a < 45)
                上移();
            else if (a >= 45 && a < 135)
                右移();
            else if (a >= 135 && a < 225)
                下移();
            else if (a >= 225 && a < 315)
                左移();
        }
        playEffect(scene(), "移动");
    }
    static const std::pair<const char*, int> kKeys[] = {
        {"A", 左}, {"D", 右}, {"W", 上}, {"S", 下}, {"Left", 左}, {"Right", 右}, {"Up", 上}, {"Down", 下}};
    for (auto [name, d] : kKeys)
        if (!移动 && input->keyWentDown(engine::Input::keyFromName(name))) {
            开始(d);
            playEffect(scene(), "移动");
        }
}

void roleMove::开始(int d) {
    LevelManager* lm = 关卡管理.get();
    if (移动 || !lm || lm->游戏状态 != 1 || !lm->棋盘) return;
    lm->棋盘->开始滑行(d);
    方向 = d;
    移动 = true;
    lm->修改步数(lm->步数 - 1);
    改变朝向(d);
    下一格();
}

void roleMove::下一格() {
    LevelManager* lm = 关卡管理.get();
    if (!lm || !lm->棋盘) return;
    格 from = lm->棋盘->主角;
    当前步_ = lm->棋盘->前进();
    步时_ = 0;
    lm->显示其他();
    传送中_ = 当前步_->传送;
    if (传送中_) {
        engine::Vec2 door = lm->棋盘->格中心(LevelBoard::next(from, 方向));
        门口_ = {door.x, door.y, 0};
    }
}

void roleMove::fixedUpdate() {
    LevelManager* lm = 关卡管理.get();
    if (!当前步_ || !lm || !lm->棋盘) return;
    步时_ += static_cast<float>(engine::Time::kFixedStep);
    engine::Vec2 c = lm->棋盘->格中心(当前步_->到达);
    engine::Vec3 goal = 传送中_ ? 门口_ : engine::Vec3{c.x, c.y, 0};
    // The hero walks all the way to a portal's mouth, however far it is: no jump.
    float reach = 速度 * static_cast<float>(engine::Time::kFixedStep);
    if (!glide(node(), {goal.x, goal.y}, reach, std::numeric_limits<float>::infinity())) return;
    engine::Vec3 p = node().localPosition();
    node().setLocalPosition({c.x, c.y, p.z});
    if (传送中_) {
        // Through the portal: out of its partner at once, then on along the same direction.
        传送中_ = false;
        return;
    }
    // A step lasts one cell's time even when the hero waits, so the pieces still moving keep pace.
    if (步时_ * 速度 < 0.999f) return;
    LevelBoard::一步 step = *当前步_;
    当前步_.reset();
    lm->显示一步(step);
    lm->显示其他结果();
    if (!lm->棋盘->有移动())
        移动结束();
    else
        下一格();
}

void roleMove::移动结束() {
    移动 = false;
    当前步_.reset();
    传送中_ = false;
}

void roleMove::改变朝向(int dic) {
    engine::Node* body = node().findChild("主角");
    if (!body) return;
    engine::Vec3 s = body->localScale();
    if ((dic == 右 && s.x > 0) || (dic == 左 && s.x < 0)) body->setLocalScale({-s.x, s.y, s.z});
}

void roleMove::播放成功动画() {
    if (engine::Node* body = node().findChild("主角")) {
        engine::Vec3 s = body->localScale();
        body->setLocalScale({s.x * 1.15f, s.y * 1.15f, s.z});
    }
}

void roleMove::播放失败动画() {
    if (engine::Node* body = node().findChild("主角"))
        if (auto* sprite = body->getComponent<engine::render::SpriteRenderer>())
            sprite->color = {0.55f, 0.55f, 0.6f, 1};
}

} // namespace tovrel
