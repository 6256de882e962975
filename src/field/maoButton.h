// The touch handler of a small cat: a hold halts the other cats, shows the cat's experience bar and
// flies food into it (each bit buys a point), the cat follows the finger; a double tap on a full-star
// cat opens its evolution window.
#pragma once

#include "core/maoButtonBase.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>

namespace tovrel {

class GameMain;
class Main_Jumao;
class MaoMove;

class maoButton : public engine::ComponentOf<maoButton, maoButtonBase> {
public:
    static constexpr const char* kTypeName = "maoButton";
    // The tip when the bank holds exactly one bit's price, which is not enough.
    static constexpr const char* kJustThePrice = "资源要比价格多一点才能喂哦~";
    // How far from the cat's feet a press may land and still start a hold.
    static constexpr float kHoldReach = 0.5f;
    static constexpr float kFollowSpeed = 10.0f; // units per second
    static constexpr float kFeedGap = 0.0185f;   // seconds between two bits of food
    static constexpr float kDoubleTapGap = 1.0f;
    static constexpr float kEatSoundGap = 0.12f;

    engine::NodeRef jumao;
    engine::CompRef<GameMain> GMmanager;
    bool type = true;
    bool 是否持续 = false;
    bool 终结 = false;
    bool 是否自动点击 = false;
    float pre = 0;
    engine::Vec2 initScale{1, 1};
    engine::NodeRef 经验条;
    engine::NodeRef m经验条;
    engine::NodeRef 食用效果;
    bool bianxiao = false;
    engine::Vec3 点击位置;
    int16_t 双击计数 = 0;
    float 双击计数时间 = 0;
    float maobuttonbgm = 0;

    // "经验条", "食用效果": template paths (found by their scene paths when absent)
    static void describe(engine::FieldList<maoButton>& f);
    void start() override;
    void fixedUpdate() override;
    void update() override;

    void 鼠标抬起();
    void jieshu() override;
    void 消失() override;
    void 回调();
    void 看广告();
    void 增加2星();
    void rotateSet();
    static engine::Vec2 WorldToUGUIPosition(engine::Node& canvasRect, engine::Node& camera,
                                            engine::Vec3 worldPosition);

    // The price of one bit of food for this cat (the roster's price of a point); none when the level
    // table lacks its "exp".
    std::optional<int32_t> 单价() const;
    // The level table's "exp" for this cat's kind.
    std::optional<int32_t> 表经验() const;
    // Where the press point lands for a pointer at these window pixels (depth negated).
    engine::Vec3 按下点(engine::Vec2 px) const;
    // The point of the cat that presses, taps and the finger go by: the middle of its body (its touch
    // area's centre), since the node itself stands at the cat's feet.
    engine::Vec3 触点() const;

private:
    bool 跳过() const;
    bool 指针在猫上() const;
    void 按住();
    void 点击();
    void 跟随();
    void 喂食();
    void 变大();
    void 变小();
    void 放置经验条();
    bool 窗口挡住() const;
    void 结束按住(bool 是否猫button);
    void 拿着(bool on);
    float now() const;
    Main_Jumao* roster() const;
    MaoMove* move() const;
    int 猫类型() const;
};

} // namespace tovrel
