#include "services/MaskAnimation.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/Material.h"

namespace tovrel {

namespace {
constexpr const char* kRate = "_LengthRate";
}

void MaskAnimation::configure(const nlohmann::json& j, engine::ConfigContext&) {
    if (auto m = j.find("mat"); m != j.end())
        if (auto* lib = scene().service<engine::render::Materials>()) mat = lib->fromJson(*m);
    b = engine::json::readFloat(j, "b", b);
    初始值 = engine::json::readFloat(j, "初始值", 初始值);
    最大值 = engine::json::readFloat(j, "最大值", 最大值);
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
            退出动画 = false;
            leavingEnded();
        }
    }
}

} // namespace tovrel
