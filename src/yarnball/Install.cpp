#include "yarnball/Install.h"

#include "yarnball/boomblock.h"
#include "yarnball/ded.h"
#include "yarnball/deepButtonshoot.h"
#include "yarnball/dingshiShanchu.h"
#include "yarnball/downXiaoshi.h"
#include "yarnball/gacha.h"
#include "yarnball/gachaTally.h"
#include "yarnball/jiangqiu.h"
#include "yarnball/lizi.h"
#include "yarnball/liziSystem.h"
#include "yarnball/newLizi.h"
#include "yarnball/qiuButton.h"
#include "yarnball/qiuCollision.h"
#include "yarnball/shooterSystem.h"
#include "yarnball/weiqiang.h"
#include "yarnball/xuanzhong.h"
#include "yarnball/zhangai.h"
#include "yarnball/zhizhen.h"
#include "yarnball/zidongxiaoshi.h"

#include <nlohmann/json.hpp>

namespace tovrel {
namespace {

template <class T> using Op = std::function<void(T&, const nlohmann::json&)>;

void bindMatch(engine::Bindings& b) {
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (shooterSystem::*)()>>{
             {"initGameStyle", &shooterSystem::initGameStyle},
             {"shoot", &shooterSystem::shoot},
             {"openShezhi", &shooterSystem::openShezhi},
             {"closeShezhi", &shooterSystem::closeShezhi},
             {"yinlianggaibian", &shooterSystem::yinlianggaibian},
             {"hengping", &shooterSystem::hengping},
             {"shuping", &shooterSystem::shuping},
             {"backMain", &shooterSystem::backMain},
         })
        b.addMethod<shooterSystem>(name, fn);
    b.addMethod<shooterSystem>("效果控制", Op<shooterSystem>([](shooterSystem& s, const nlohmann::json& a) {
                                   s.效果控制(a.is_boolean() && a.get<bool>());
                               }));
    b.addMethod<shooterSystem>("openTishi2", Op<shooterSystem>([](shooterSystem& s, const nlohmann::json& a) {
                                   s.openTishi2(a.is_number_integer() ? a.get<int>() : 0);
                               }));
    auto seconds = [](const nlohmann::json& a) { return a.is_number() ? a.get<float>() : 0.0f; };
    b.addMethod<shooterSystem>(
        "setTime",
        Op<shooterSystem>([seconds](shooterSystem& s, const nlohmann::json& a) { s.setTime(seconds(a)); }));
    b.addMethod<shooterSystem>("setGameTime",
                               Op<shooterSystem>([seconds](shooterSystem& s, const nlohmann::json& a) {
                                   s.setGameTime(seconds(a));
                               }));
    b.addMethod<deepButtonshoot>("dianji", &deepButtonshoot::dianji);
}

} // namespace

void installYarnball(engine::EngineSetup& setup) {
    setup.registry.add<shooterSystem>();
    setup.registry.add<liziSystem>();
    setup.registry.add<zhizhen>();
    setup.registry.add<deepButtonshoot>();
    setup.registry.add<qiuCollision>();
    setup.registry.add<lizi>();
    setup.registry.add<newLizi>();
    setup.registry.add<qiuButton>();
    bindMatch(setup.bindings);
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
    setup.bindings.addMethod<zhangai>("删除", &zhangai::删除);
    setup.bindings.addMethod<zhangai>("消失", &zhangai::消失);
    setup.bindings.addMethod<ded>("死亡", &ded::死亡);
    setup.bindings.addMethod<ded>("关闭", &ded::关闭);
}

} // namespace tovrel
