/*
 * Makes the yarn-ball board's components known to the engine and binds four of their methods to
 * names.
 */
#include "yarnball/Install.h"

#include "yarnball/boomblock.h"
#include "yarnball/ded.h"
#include "yarnball/dingshiShanchu.h"
#include "yarnball/downXiaoshi.h"
#include "yarnball/gacha.h"
#include "yarnball/gachaTally.h"
#include "yarnball/jiangqiu.h"
#include "yarnball/weiqiang.h"
#include "yarnball/xuanzhong.h"
#include "yarnball/zhangai.h"
#include "yarnball/zidongxiaoshi.h"

namespace tovrel {

// boomblock looks up gacha and xuanzhong on other nodes, so those types belong in the same list.
void installYarnball(engine::EngineSetup& setup) {
    // The reward board and its obstacles and effects.
    setup.registry.add<gacha>();
    setup.registry.add<gachaTally>();
    setup.registry.add<xuanzhong>();
    setup.registry.add<jiangqiu>();
    setup.registry.add<zhangai>();
    setup.registry.add<boomblock>();
    setup.registry.add<dingshiShanchu>();
    setup.registry.add<zidongxiaoshi>();
    setup.registry.add<downXiaoshi>();
    setup.registry.add<ded>();
    setup.registry.add<weiqiang>();
    // The bound name is a separate string, so renaming the C++ method does not change it, and data
    // that uses the name keeps working.
    setup.bindings.addMethod<zhangai>("删除", &zhangai::删除);
    setup.bindings.addMethod<zhangai>("消失", &zhangai::消失);
    setup.bindings.addMethod<ded>("死亡", &ded::死亡);
    setup.bindings.addMethod<ded>("关闭", &ded::关闭);
}

} // namespace tovrel
