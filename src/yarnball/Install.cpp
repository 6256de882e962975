#include "yarnball/Install.h"

#include "yarnball/deepButtonshoot.h"
#include "yarnball/lizi.h"
#include "yarnball/liziSystem.h"
#include "yarnball/newLizi.h"
#include "yarnball/qiuButton.h"
#include "yarnball/qiuCollision.h"
#include "yarnball/shooterSystem.h"
#include "yarnball/zhizhen.h"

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
}

} // namespace tovrel
