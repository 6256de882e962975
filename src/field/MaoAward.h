// What a cat carries home from an expedition, and its kind: `type` is the cat's kind code. Shows
// the item above the cat when its stay is over and, on its arrival at the delivery point, sends a
// copy flying into the resource counter with the award's value.
#pragma once

#include "core/MaoAwardBase.h"

#include "engine/core/Component.h"

#include <array>
#include <string>

namespace tovrel {

class MaoMove;

class MaoAward : public engine::ComponentOf<MaoAward, MaoAwardBase> {
public:
    static constexpr const char* kTypeName = "MaoAward";
    // Cats coming home together jostle at the delivery point and cannot all stand on it: one that
    // has stopped this close to it has arrived.
    static constexpr float kCrowded = 0.6f;

    int type = 0;
    int awardSize = 0;
    float startTime = 0;
    engine::NodeRef daoju;
    std::array<engine::NodeRef, 3> 拟态道具{};
    engine::NodeRef biaoqing;
    std::string chili;
    std::string putong;
    engine::CompRef<MaoMove> move;
    float 随机倍数 = 1;

    // "kind", "daoju", "拟态道具": [path…], "biaoqing", "chili"
    static void describe(engine::FieldList<MaoAward>& f);
    void start() override;
    void fixedUpdate() override;

    void setAwardState(bool isOpen, bool isAnima) override;
    void daodamudidi();
    void cloceAwardAndFafang() { setAwardState(false, true); }
    // 1: the carrying face, 0: the plain one.
    void gaibianbiaoqing(int type);
    // What the award shown now pays on arrival.
    int32_t 奖励数() const;

private:
    void 显示道具();
    // The item above the cat now: the kind item or one of the catgirl items.
    engine::NodeRef 当前道具_;
};

} // namespace tovrel
