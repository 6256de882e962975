// A small cat on the main map: wanders between random points with its nav agent and waits longer
// when the map is crowded, plays the idle or walking clip of its colour and form, shows its crown,
// blinks as a catgirl and grows with its stars.
#pragma once

#include "core/MaoMoveBase.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"

#include <string>
#include <vector>

namespace tovrel {

class RotationSelf;

class MaoMove : public engine::ComponentOf<MaoMove, MaoMoveBase>, public engine::nav::ArrivalListener {
public:
    static constexpr const char* kTypeName = "MaoMove";
    // The arrival test's bound on the offsets to the destination.
    static constexpr float kArrive = 0.08f;

    int countSize = 0;
    int MaxCountSize = 500;
    int fixationSize = 500;
    // Half width and half height of the wander box.
    float randNum = 1;
    float randNumY = 1.5f;
    int isRun = 1;
    int amimeRun = 0;
    bool standKey = false;
    bool isYidong = false;
    bool isQiehuan = false;
    std::string curClipName;
    // Crown sprites by star count (index = stars − 1).
    std::vector<std::string> 皇冠;
    std::string 名字;
    float 随机眨眼 = 0;
    float 随机眨眼pre = 0;
    engine::CompRef<engine::anim::Animator> amt;
    engine::NodeRef jumao;
    // The touch handler's experience bar, where the star marks are; none until it makes one.
    engine::NodeRef m经验条;

    // "最大经验", "MaxCountSize", "fixationSize", "皇冠": [sprite…]
    static void describe(engine::FieldList<MaoMove>& f);
    void start() override;
    void fixedUpdate() override;
    void onDestinationReached(engine::nav::NavAgent& agent) override;

    int 猫类型() const override;
    void 重置目标(bool 取消指定) override;
    void 停止移动(bool 指定位置1) override;
    void 设置当前点为目的地();
    void changeRunState(int num);
    void initPoi();
    void 增加经验(int exp) override;
    void addStar() override;
    void 刷新星级();
    void 检测皇冠();
    void 同步身体大小() override;
    void 检测拟态() override;
    void 检测animator();
    std::string 获取普通类型名字() const;
    void shengjixiaoguo() override;

    void startMove();
    void animeChange();

    // For scene binding.
    void initState();
    void setStyle(int s);
    int getState() const { return isExe; }
    void setState(int state) { isExe = state; }
    void setXianzhi(float num) { xianzhiPoi = num; }
    void checkPrder();

private:
    // On the cat's node, or on its plain body (turning the node itself would keep restarting its
    // nav agent, which takes any change of its node's transform for a move by hand).
    RotationSelf* sway() const;
    engine::nav::NavAgent* agent() const { return node().getComponent<engine::nav::NavAgent>(); }
    engine::Vec3 wanderPoint();
    void 眨眼();
    // Mirrors the cat to face the way it walks.
    void 朝向();
    int 朝向_ = 1;
};

} // namespace tovrel
