// What the roster and the save record read and steer of a small cat. The cat's behaviour component
// (field layer) derives from this, so the economy reaches it without depending on that layer.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class MaoMoveBase : public engine::Component {
public:
    int 经验 = 0;
    int 最大经验 = 35;
    int 星级 = 0;
    // Non-zero for a catgirl.
    int 拟态 = 0;
    int style = 0;
    int isExe = 0;
    // Serial number in the roster, unique within a run.
    int index = 0;
    float xianzhiPoi = 0;
    // x = −100: no destination.
    engine::Vec3 terget;
    bool 最高级别控制 = false;
    bool 控制键 = false;
    // x < 0: no assigned place.
    engine::Vec2 指定位置{-100, -100};
    bool 指定位置暂停 = false;
    bool kill = false;

    // Kind code 1–5 (the cat's award carrier holds it); 0 when unknown.
    virtual int 猫类型() const { return 0; }
    virtual void 重置目标(bool 取消指定) {}
    virtual void 停止移动(bool 指定位置1) {}
    virtual void setTerget(engine::Vec2 poi) { terget = {poi.x, poi.y, 0}; }
    virtual void 检测拟态() {}
    virtual void 同步身体大小() {}
    virtual void shengjixiaoguo() {}
    virtual void addStar() {}
    virtual void 增加经验(int exp) { 经验 += exp; }
};

} // namespace tovrel
