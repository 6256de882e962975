// Countdowns on the physics step: up to 200 at once per component, each optionally showing its
// remaining whole seconds in a label ("3s") and calling back once it has run out.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tovrel::TimingTool {

struct TimeData {
    bool 是否使用 = false;
    uint64_t 倒计时携程 = 0; // which countdown holds the slot; 0 when free
    std::function<void()> 回调;
    engine::CompRef<engine::ui::Text> text;
    double 剩余 = 0;     // seconds left
    double 开始时间 = 0; // engine time at the start: steps up to then do not count
};

class Timing : public engine::ComponentOf<Timing> {
public:
    static constexpr const char* kTypeName = "Timing";
    using Action = std::function<void()>;

    std::vector<TimeData> 委托池; // by slot number
    int 数量 = 200;

    // Takes the lowest free slot; false, scheduling nothing, when every slot is in use.
    bool 开始携程(Action 回调, float 持续时间, engine::ui::Text* text = nullptr);
    // A fresh pool of free slots; running countdowns are dropped without calling back.
    void 初始化();
    int 使用中() const;

    void start() override;
    void fixedUpdate() override;
    static void describe(engine::FieldList<Timing>& f);

private:
    void tick(size_t slot, double step);
    uint64_t next_ = 1;
};

} // namespace tovrel::TimingTool
