/*
 * Plays the video by the clock: each frame adds its time to 已播放, and pose() works out the picture
 * from that one number, keeping no state between frames. The run ends once, either in update() at
 * full length or in 关闭() before it. ended_ lets whichever comes first win, so at most one of
 * onFinished and onClosed is called.
 */
#include "platform/LocalVideoOverlay.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tovrel {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFadeIn = 0.25f;  // seconds the dim panel takes to come up
constexpr float kPlayIcon = 0.8f; // seconds the play mark shows at the start
// The chase: the ball rolls from off the left edge of the picture to off the right once a video,
// the cat a little behind it.
constexpr float kStartX = -520, kTravel = 1360, kCatBehind = 280, kBallRadius = 56;
constexpr float kGroundY = -150; // the cat's feet, in the picture's units

} // namespace

void LocalVideoOverlay::describe(engine::FieldList<LocalVideoOverlay>& f) {
    f.field("seconds", &LocalVideoOverlay::时长, engine::kSceneData)
        .field("时长", &LocalVideoOverlay::时长, engine::kDumped)
        .field("已播放", &LocalVideoOverlay::已播放, engine::kDumped);
}

engine::Node* LocalVideoOverlay::part(const char* path) const {
    return node().find(path);
}

engine::ui::Image* LocalVideoOverlay::image(const char* path) const {
    engine::Node* n = part(path);
    return n ? n->getComponent<engine::ui::Image>() : nullptr;
}

void LocalVideoOverlay::start() {
    if (engine::Node* close = part("关闭"))
        if (auto* button = close->getComponent<engine::ui::Button>())
            button->listeners.add([this] { 关闭(); });
    pose(已播放);
}

void LocalVideoOverlay::update() {
    if (ended_) return;
    已播放 += node().scene().time().deltaTime;
    // The last frame usually overshoots, so t is clamped: 5.02 of 5 seconds is posed as 5, with a
    // full bar and 0 seconds left.
    pose(std::min(已播放, 时长));
    if (已播放 < 时长) return;
    // Set before the callback, so a callback that calls 关闭() finds the video already ended and
    // onClosed stays silent.
    ended_ = true;
    if (onFinished) onFinished();
}

void LocalVideoOverlay::关闭() {
    if (ended_) return;
    ended_ = true;
    if (onClosed) onClosed();
}

void LocalVideoOverlay::pose(float t) {
    // A length of 0 from scene data would divide by zero below. The floor applies to the drawing
    // only; update() ends by 时长 itself.
    float length = std::max(时长, 0.1f);
    if (auto* group = node().getComponent<engine::ui::CanvasGroup>())
        group->alpha = std::min(1.0f, t / kFadeIn);
    if (auto* fill = image("画框/进度条/进度")) fill->setFillAmount(t / length);
    if (engine::Node* n = part("倒计时"))
        if (auto* label = n->getComponent<engine::ui::Text>()) {
            // Rounded up, so a 5 second video shows 5 at t = 0; the small slack stops a float
            // error such as 4.00001 left from showing 5 again.
            int left = std::max(0, static_cast<int>(std::ceil(length - t - 1e-4f)));
            std::string text = "剩余 " + std::to_string(left) + " 秒";
            if (label->text() != text) label->setText(text);
        }

    float u = std::fmod(t / length, 1.0f);
    float ballX = kStartX + kTravel * u;
    if (engine::Node* ball = part("画框/画面/毛线球")) {
        float hop = std::abs(std::sin(u * kPi * 7)) * 70;
        ball->setLocalPosition({ballX, kGroundY + kBallRadius + hop, 0});
        // Rolling without slipping: distance over radius is the angle in radians, 1360 / 56 ≈ 24.3
        // for a crossing, nearly four turns.
        ball->setLocalRotationDeg(-kTravel * u / kBallRadius * 180 / kPi);
    }
    if (engine::Node* cat = part("画框/画面/猫")) {
        // Runs on t, not u: four bounds a second whatever the video's length, while the ball's
        // seven hops stretch with it.
        float bound = std::abs(std::sin(t * kPi * 4)) * 16;
        cat->setLocalPosition({ballX - kCatBehind, kGroundY + bound, 0});
        if (auto* body = cat->getComponent<engine::ui::Image>()) {
            const char* frame =
                std::fmod(t, 0.24f) < 0.12f ? "sprites/cats/white_walk1" : "sprites/cats/white_walk2";
            if (body->sprite() != frame) body->setSprite(frame);
        }
    }
    if (engine::Node* heart = part("画框/画面/猫/爱心")) {
        float s = 0.8f + 0.35f * std::abs(std::sin(t * kPi * 2));
        heart->setLocalScale({s, s, 1});
    }
    if (engine::Node* play = part("画框/画面/播放")) {
        play->setActive(t < kPlayIcon);
        float k = std::min(1.0f, t / kPlayIcon);
        play->setLocalScale({1 + 0.4f * k, 1 + 0.4f * k, 1});
        if (auto* icon = play->getComponent<engine::ui::Image>()) icon->color.a = 1 - k;
    }
}

} // namespace tovrel
