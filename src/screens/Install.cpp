/*
 * Makes the screen components known to the engine and publishes their methods under string names,
 * so that callers need only the name. installScreens is the entry: it adds the types to the
 * registry and fills the bindings, leaving the main UI controller to bindPanel and the task pages
 * to bindTasks. Methods without parameters are mostly bound as plain member pointers; those that
 * take a value go through a lambda that reads the JSON argument and settles what a missing or
 * mistyped one means.
 */
#include "screens/Install.h"

#include "screens/details.h"
#include "screens/mUIScript.h"
#include "screens/musicB.h"
#include "screens/newUI.h"
#include "screens/taskSystem.h"

#include <initializer_list>
#include <utility>

namespace tovrel {
namespace {

// The shape of a handler that sees the JSON argument: the component first, then the argument as
// passed.
template <class T> using Op = std::function<void(T&, const nlohmann::json&)>;

// Anything but a JSON integer becomes 0, so a missing argument or a string does not throw here: 3
// gives 3, while 3.0 is held as a float and gives 0.
int intArg(const nlohmann::json& a) {
    return a.is_number_integer() ? a.get<int>() : 0;
}

void bindPanel(engine::Bindings& b) {
    // The strings are lookup keys and must keep their spelling, cloceStore and clocePinglun
    // included; the back key's table reaches closeTishiban and closeGuanyuwomen through them. The
    // pointer type admits only void methods without parameters.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (mUIScript::*)()>>{
             {"openShezhi", &mUIScript::openShezhi},
             {"closeShezhi", &mUIScript::closeShezhi},
             {"gengxinJiemian", &mUIScript::gengxinJiemian},
             {"gengxinPkSize", &mUIScript::gengxinPkSize},
             {"openStore", &mUIScript::openStore},
             {"打开探索转场", &mUIScript::打开探索转场},
             {"cloceStore", &mUIScript::cloceStore},
             {"getBaimao", &mUIScript::getBaimao},
             {"getHeimao", &mUIScript::getHeimao},
             {"getLanmao", &mUIScript::getLanmao},
             {"getHongmao", &mUIScript::getHongmao},
             {"打开立绘面板", &mUIScript::打开立绘面板},
             {"退出立绘面板", &mUIScript::退出立绘面板},
             {"打开白猫立绘", &mUIScript::打开白猫立绘},
             {"打开黑猫立绘", &mUIScript::打开黑猫立绘},
             {"打开蓝猫立绘", &mUIScript::打开蓝猫立绘},
             {"打开红猫立绘", &mUIScript::打开红猫立绘},
             {"打开黄猫立绘", &mUIScript::打开黄猫立绘},
             {"关闭立绘", &mUIScript::关闭立绘},
             {"openGuanyuwomen", &mUIScript::openGuanyuwomen},
             {"closeGuanyuwomen", &mUIScript::closeGuanyuwomen},
             {"pinglun", &mUIScript::pinglun},
             {"clocePinglun", &mUIScript::clocePinglun},
             {"clickAudio", &mUIScript::clickAudio},
             {"closeTishiban", &mUIScript::closeTishiban},
             {"打开人物信息", &mUIScript::打开人物信息},
             {"关闭人物信息", &mUIScript::关闭人物信息},
             {"天空一声巨响", &mUIScript::天空一声巨响},
             {"树屋", &mUIScript::树屋},
             {"刷新界面", &mUIScript::刷新界面},
         })
        b.addMethod<mUIScript>(name, fn);
    b.addMethod<mUIScript>("openTishiban", Op<mUIScript>([](mUIScript& m, const nlohmann::json& a) {
                               m.openTishiban(intArg(a));
                           }));
    // Only a JSON true passes true; a missing argument or a number counts as false.
    b.addMethod<mUIScript>("关闭所有猫立绘", Op<mUIScript>([](mUIScript& m, const nlohmann::json& a) {
                               m.关闭所有猫立绘(a.is_boolean() && a.get<bool>());
                           }));
    // The slider passes its value; a fixed "arg" may set one.
    b.addMethod<mUIScript>("musicValue", Op<mUIScript>([](mUIScript& m, const nlohmann::json& a) {
                               // A value that is not a number is ignored, where a default of 0
                               // would change the setting.
                               if (a.is_number()) m.musicValue(a.get<float>());
                           }));
}

void bindTasks(engine::Bindings& b) {
    using Task::newUI;
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (newUI::*)()>>{
             {"任务打开", &newUI::任务打开},
             {"任务关闭", &newUI::任务关闭},
             {"更新任务信息", &newUI::更新任务信息},
             {"任务描述退出", &newUI::任务描述退出},
             {"确定获得奖励", &newUI::确定获得奖励},
             {"关闭奖励界面", &newUI::关闭奖励界面},
             {"前往按钮点击", &newUI::前往按钮点击},
         })
        b.addMethod<newUI>(name, fn);
    b.addMethod<newUI>("打开完成界面", Op<newUI>([](newUI& u, const nlohmann::json&) { u.打开完成界面(); }));
    // The argument is the task number; anything but an integer asks for task 0.
    b.addMethod<newUI>("前往", Op<newUI>([](newUI& u, const nlohmann::json& a) { u.前往(intArg(a)); }));
    // Needs no argument: it reads the number from its row's name and passes it to newUI's 前往.
    b.addMethod<Task::details>("前往", &Task::details::前往);
}

} // namespace

void installScreens(engine::EngineSetup& setup) {
    setup.registry.add<mUIScript>();
    setup.registry.add<musicB>();
    setup.bindings.addMethod<musicB>("播放出现音效", &musicB::播放出现音效);
    setup.bindings.addMethod<musicB>("播放消失音效", &musicB::播放消失音效);
    setup.registry.add<Task::taskSystem>();
    setup.registry.add<Task::newUI>();
    setup.registry.add<Task::details>();
    bindPanel(setup.bindings);
    bindTasks(setup.bindings);
}

} // namespace tovrel
