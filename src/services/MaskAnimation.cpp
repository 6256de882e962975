/*
 * Drives one float of a mask material between two limits, a step per fixed update, until the limit
 * is reached. The start methods set a flag and the starting value, and fixedUpdate() does the
 * moving, clears the flag and reports the end of leaving through leavingEnded().
 */
#include "services/MaskAnimation.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/Material.h"

namespace tovrel {

namespace {
constexpr const char* kRate = "_LengthRate";
}

void MaskAnimation::describe(engine::FieldList<MaskAnimation>& f) {
    f.read([](MaskAnimation& m, const nlohmann::json& j, engine::ConfigContext&) {
        if (auto it = j.find("mat"); it != j.end())
            if (auto* lib = m.scene().service<engine::render::Materials>()) m.mat = lib->fromJson(*it);
    });
    f.field("b", &MaskAnimation::b, engine::kSceneData)
        .field("初始值", &MaskAnimation::初始值, engine::kSceneData)
        .field("最大值", &MaskAnimation::最大值, engine::kSceneData);
}

void MaskAnimation::开始进入动画() {
    进入动画 = true;
    if (mat) mat->setFloat(kRate, 最大值);
}

void MaskAnimation::开始退出动画() {
    退出动画 = true;
    if (mat && mat->getFloat(kRate) > 初始值) mat->setFloat(kRate, 初始值);
}

void MaskAnimation::fixedUpdate() {
    if (!mat) return;
    float v = mat->getFloat(kRate);
    if (进入动画) {
        // With b 0.5 the step is 0.25, so from 1 to 0 the rate goes 0.75, 0.5, 0.25 and then lands
        // on 0. b must exceed 0.25, or entering never gets nearer its end.
        float in = b - 0.25f;
        if (初始值 < v - in) {
            v -= in;
        } else {
            v = 初始值;
            进入动画 = false;
        }
        mat->setFloat(kRate, v);
    }
    if (退出动画) {
        bool ended = !(最大值 > v + b);
        v = ended ? 最大值 : v + b;
        mat->setFloat(kRate, v);
        if (ended) {
            // Cleared before the hook, so leavingEnded() may start a new animation.
            退出动画 = false;
            leavingEnded();
        }
    }
}

} // namespace tovrel
