#include "services/Timing.h"

#include "engine/core/Scene.h"

#include <cmath>
#include <spdlog/spdlog.h>
#include <string>

namespace tovrel::TimingTool {

void Timing::初始化() {
    委托池.assign(static_cast<size_t>(std::max(数量, 0)), TimeData{});
}

void Timing::start() {
    if (委托池.empty()) 初始化();
}

int Timing::使用中() const {
    int n = 0;
    for (const TimeData& d : 委托池)
        n += d.是否使用;
    return n;
}

bool Timing::开始携程(Action 回调, float 持续时间, engine::ui::Text* text) {
    if (委托池.empty()) 初始化();
    for (TimeData& d : 委托池) {
        if (d.是否使用) continue;
        d = TimeData{true,
                     next_++,
                     std::move(回调),
                     engine::CompRef<engine::ui::Text>(text),
                     持续时间,
                     scene().time().time};
        return true;
    }
    return false;
}

void Timing::fixedUpdate() {
    // The real step length: a fixed 1/60-ish guess would stretch every countdown at other rates.
    double step = scene().time().fixedDeltaTime;
    for (size_t i = 0; i < 委托池.size(); ++i)
        if (委托池[i].是否使用) tick(i, step);
}

void Timing::tick(size_t slot, double step) {
    TimeData& d = 委托池[slot];
    // Started during this step (or by a callback just now): it counts from the next one.
    if (scene().time().time <= d.开始时间) return;
    d.剩余 -= step;
    // Steps summed in floating point land a hair off whole seconds.
    if (std::abs(d.剩余) < 1e-6) d.剩余 = 0;
    if (d.剩余 >= 0) {
        if (engine::ui::Text* label = d.text.get()) label->setText(std::to_string(std::lround(d.剩余)) + "s");
        return;
    }
    uint64_t id = d.倒计时携程;
    Action callback = d.回调;
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            spdlog::error("countdown callback failed: {}", e.what());
        } catch (...) {
            spdlog::error("countdown callback failed");
        }
    }
    // The callback may have reset the pool or refilled this slot; only this countdown is cleared.
    if (slot < 委托池.size() && 委托池[slot].倒计时携程 == id) 委托池[slot] = TimeData{};
}

void Timing::describe(engine::FieldList<Timing>& f) {
    f.visit([](Timing& t, engine::RefVisitor& v) {
        for (TimeData& d : t.委托池)
            v.visit(d.text);
    });
}

} // namespace tovrel::TimingTool
