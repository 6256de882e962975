/*
 * Plays a merge effect once: either a windmill instantiated on fuduixiang or a ring of kuai copies
 * sent outward. start plays it directly; a kept node is replayed through again, which only arms
 * it, so that the next fixedUpdate does the work. After playing, the node hides if keep was called
 * and is destroyed otherwise, so keep has to come before start.
 */
#include "field/hebing.h"

#include "field/hebingMove.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace tovrel {

void hebing::describe(engine::FieldList<hebing>& f) {
    f.field("kuai", &hebing::kuai, engine::kSceneData)
        .field("fengche", &hebing::fengche, engine::kSceneData)
        .field("fuduixiang", &hebing::fuduixiang, engine::kSceneData)
        .field("angle", &hebing::angle, engine::kSceneData)
        .field("beishu", &hebing::beishu, engine::kSceneData);
}

void hebing::start() {
    播放();
}

void hebing::again() {
    armed_ = true;
    node().setActive(true);
}

void hebing::fixedUpdate() {
    if (!armed_) return;
    armed_ = false;
    播放();
}

void hebing::播放() {
    // 4 chances in 30 of a windmill, when there is a ball to carry it.
    if (scene().random().range(0, 29) <= 3 && fuduixiang) {
        // Without a windmill template nothing is shown; the draw does not fall back to the pieces.
        if (fengche) {
            engine::Node& mill = scene().instantiate(*fengche, fuduixiang.get(), node().worldPosition(),
                                                     node().worldRotation());
            mill.setActive(true);
        }
    } else {
        飞散();
    }
    if (keep_)
        node().setActive(false);
    else
        scene().destroy(node());
}

void hebing::飞散() {
    if (!kuai) return;
    for (int i = 0; i < kPieces; ++i) {
        engine::Node& piece = scene().instantiate(*kuai, node().parent());
        piece.setLocalPosition(node().localPosition());
        piece.setActive(true);
        // With angle 0 and beishu 100, piece 0 heads for (0, 100), straight up, and piece 1 for
        // (50, 86.6), so the ring runs clockwise.
        float a = (angle + 30.0f * static_cast<float>(i)) * engine::kDegToRad;
        if (auto* fly = piece.getComponent<hebingMove>())
            fly->poi = {std::sin(a) * beishu, std::cos(a) * beishu, 0};
        变暗(piece);
    }
}

void hebing::变暗(engine::Node& piece) {
    auto* sprite = piece.getComponent<engine::render::SpriteRenderer>();
    if (!sprite) {
        auto all = piece.getComponentsInChildren<engine::render::SpriteRenderer>();
        sprite = all.empty() ? nullptr : all.front();
    }
    engine::Random& rnd = scene().random();
    float r = rnd.rangeF(0, 0.2f), g = rnd.rangeF(0, 0.2f), b = rnd.rangeF(0, 0.2f);
    if (rnd.range(0, 9) == 0) {
        // One of four tints: the random amounts, or one colour kept while the others darken.
        static constexpr float kTints[4][3] = {
            {0, 0, 0}, {0.1f, 0.4f, 0.4f}, {0.4f, 0.1f, 0.4f}, {0.4f, 0.4f, 0.1f}};
        int t = rnd.range(0, 3);
        // Tint 1 takes 0.1 off red and 0.4 off green and blue: white becomes (0.9, 0.6, 0.6).
        if (t != 0) r = kTints[t][0], g = kTints[t][1], b = kTints[t][2];
    }
    // Checked after the draws, so a piece without a sprite uses up the same random numbers.
    if (!sprite) return;
    engine::Color& c = sprite->color;
    c.r = std::max(c.r - r, 0.0f);
    c.g = std::max(c.g - g, 0.0f);
    c.b = std::max(c.b - b, 0.0f);
}

} // namespace tovrel
