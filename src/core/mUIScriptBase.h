// The main screen's panel controller on "shezhi" (screens layer) as the economy and the cats reach
// it. Until that layer puts one in the scene the calls find no panel and do nothing.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class mUIScriptBase : public engine::Component {
public:
    // Refresh the panel's figures after the roster or the bank changed.
    virtual void gengxinJiemian() = 0;
    virtual void 刷新界面() = 0;
    // The draw paid by its video.
    virtual void 抽奖直接进行() = 0;
    // The evolution window for the cat with this serial number.
    virtual void 打开升阶(int index) = 0;
    // What the lottery's "+10" video and the evolution's video pay; only the main panel has them.
    virtual void 抽奖增加() {}
    virtual void 升阶视频奖励() {}
    // Closers, in the order the main controller closes everything.
    virtual void closeGuanyuwomen() = 0;
    virtual void 退出升阶() = 0;
    virtual void 关闭立绘() = 0;
    virtual void 退出抽奖界面() = 0;
    virtual void cloceStore() = 0;
    virtual void closeShezhi() = 0;
    // True while the evolution window or a panel over the field is open, so a stray release on the
    // field does not wake the cats behind it.
    virtual bool 挡住猫() const = 0;
    // The yarn-ball PK entry's label of free plays left; a panel without one has nothing to show.
    virtual void gengxinPkSize() {}

    // The puzzle level's way back: the transition to the main screen, and the next (or the same)
    // level in a fresh level manager. Until the panel builds them they do nothing.
    virtual void 探索返回转场() {}
    virtual void 继续下一关() {}
    // The next level opened pays a tripled reward (a revive paid by video).
    bool 下一次3倍 = false;
};

} // namespace tovrel
