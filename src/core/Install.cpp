/*
 * Makes the components usable by the engine and lets their methods be called by name. installCore
 * first registers the component types, then binds method names for GameMain and Main_Jumao, and
 * last offers the binding table to the scene as a service. Methods without parameters are bound
 * directly from lists; the others go through small lambdas that turn a JSON argument into the C++
 * type and replace an unfit one with a fixed default. startupError stands apart: it is asked after
 * start-up and reads the result that JsonConfig left behind.
 */
#include "core/Install.h"

#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"

#include "engine/io/Json.h"

namespace tovrel {
namespace {

// The form of a bound method that takes an argument: the target component and the JSON value sent
// with the call.
template <class T> using Op = std::function<void(T&, const nlohmann::json&)>;

// Binds by signature: each list holds member pointers of one type, so a method with another
// parameter list needs its own list or lambda. The string is the name used for the call, and
// renaming the C++ method alone does not change it.
void bindGameMain(engine::Bindings& b) {
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (GameMain::*)()>>{
             {"saveData", &GameMain::saveData},
             {"addGameSize", &GameMain::addGameSize},
             {"qingsuan", &GameMain::qingsuan},
             {"initCloseAnima", &GameMain::initCloseAnima},
             {"openMaojiao", &GameMain::openMaojiao},
             {"cloceMaojiao", &GameMain::cloceMaojiao},
             {"关闭所有窗口", &GameMain::关闭所有窗口},
             {"jianshaoCZsize", &GameMain::jianshaoCZsize},
             {"加载广告", &GameMain::加载广告},
             {"JianceTimeOver", &GameMain::JianceTimeOver},
             {"同步自动", &GameMain::同步自动},
             {"增加自动出征1天", &GameMain::增加自动出征1天},
             {"确认开启", &GameMain::确认开启},
             {"看广告开启自动", &GameMain::看广告开启自动},
             {"qingzishangchang", &GameMain::qingzishangchang},
             {"gamePlay", &GameMain::gamePlay},
             {"xiaohaojinru", &GameMain::xiaohaojinru},
             {"确认加次数", &GameMain::确认加次数},
             {"看广告出征", &GameMain::看广告出征},
             {"看广告加次数", &GameMain::看广告加次数},
         })
        b.addMethod<GameMain>(name, fn);
    // The board buttons send by hand (false), the automatic dispatch with true.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (GameMain::*)(bool)>>{
             {"chuzhengzuoshang", &GameMain::chuzhengzuoshang},
             {"chuzhengyouxia", &GameMain::chuzhengyouxia},
             {"chuzhengzuoxia", &GameMain::chuzhengzuoxia},
             {"chuzhengyou", &GameMain::chuzhengyou},
             {"chuzhengzuo", &GameMain::chuzhengzuo},
         })
        b.addMethod<GameMain>(name, Op<GameMain>([fn = fn](GameMain& g, const nlohmann::json& a) {
                                  (g.*fn)(a.is_boolean() && a.get<bool>());
                              }));
    // An argument that is no whole number becomes 0, which is no board, so 开启自动 logs a warning and
    // toggles nothing.
    b.addMethod<GameMain>("开启自动", Op<GameMain>([](GameMain& g, const nlohmann::json& a) {
                              g.开启自动(engine::json::asInt(a).value_or(0));
                          }));
    // Anything but a JSON true counts as false, including a missing value or the number 1, as with
    // the board buttons above.
    b.addMethod<GameMain>("setBiSaiInfo", Op<GameMain>([](GameMain& g, const nlohmann::json& a) {
                              g.setBiSaiInfo(a.is_boolean() && a.get<bool>());
                          }));
    // Wrapped in a lambda that ignores its argument, and calls the method as a statement, so
    // nothing is handed back to the caller.
    b.addMethod<GameMain>("getJSbeishu",
                          Op<GameMain>([](GameMain& g, const nlohmann::json&) { g.getJSbeishu(); }));
    // {"type": 1, "isCZ": true}
    b.addMethod<GameMain>("jiazaijiemian", Op<GameMain>([](GameMain& g, const nlohmann::json& a) {
                              // Each member has its own default, so {"type": 2} alone still gives
                              // isCZ true, and an argument without either member means type 1 with
                              // isCZ true.
                              g.jiazaijiemian(engine::json::readInt(a, "type", 1),
                                              engine::json::readBool(a, "isCZ", true));
                          }));
    // The type is tested before get, because get<std::string> throws on a value that is not a
    // string; such a value becomes an empty text.
    b.addMethod<GameMain>("systemHint", Op<GameMain>([](GameMain& g, const nlohmann::json& a) {
                              g.systemHint(a.is_string() ? a.get<std::string>() : std::string());
                          }));
    // The rewarded-video type travels as the argument, a whole number.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (GameMain::*)(int)>>{
             {"播放广告", &GameMain::播放广告},
             {"广告处理", &GameMain::广告处理},
         })
        b.addMethod<GameMain>(name, Op<GameMain>([fn = fn](GameMain& g, const nlohmann::json& a) {
                                  (g.*fn)(engine::json::asInt(a).value_or(0));
                              }));
    // Whole numbers and fractions both pass is_number; anything else sets the value to 0.
    b.addMethod<GameMain>("setMusicValue", Op<GameMain>([](GameMain& g, const nlohmann::json& a) {
                              g.setMusicValue(a.is_number() ? a.get<float>() : 0.0f);
                          }));
}

// Does for the roster what bindGameMain does for the controller. The methods in the list take no
// argument; xieRuTishi is the exception and is bound after it.
void bindRoster(engine::Bindings& b) {
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (Main_Jumao::*)()>>{
             {"syncBiaoti", &Main_Jumao::syncBiaoti},
             {"syncStoreShow", &Main_Jumao::syncStoreShow},
             {"计算满星拟态猫", &Main_Jumao::计算满星拟态猫},
             {"确认停止移动", &Main_Jumao::确认停止移动},
             {"tishichuangkouguanbi", &Main_Jumao::tishichuangkouguanbi},
             {"addBaimao", &Main_Jumao::addBaimao},
             {"addHeimao", &Main_Jumao::addHeimao},
             {"addLanmao", &Main_Jumao::addLanmao},
             {"addHongmao", &Main_Jumao::addHongmao},
             {"initLayout", &Main_Jumao::initLayout},
             {"Big", &Main_Jumao::Big},
             {"longBig", &Main_Jumao::longBig},
             {"newLongBig", &Main_Jumao::newLongBig},
             {"exitBig", &Main_Jumao::exitBig},
             {"big获取资源", &Main_Jumao::big获取资源},
             {"ceshiAddGrow", &Main_Jumao::ceshiAddGrow},
             {"ceshiAddFood", &Main_Jumao::ceshiAddFood},
             {"白猫升级看广告", &Main_Jumao::白猫升级看广告},
             {"黑猫升级看广告", &Main_Jumao::黑猫升级看广告},
             {"蓝猫升级看广告", &Main_Jumao::蓝猫升级看广告},
             {"红猫升级看广告", &Main_Jumao::红猫升级看广告},
             {"clickBeizi", &Main_Jumao::clickBeizi},
             {"clickPutong", &Main_Jumao::clickPutong},
             {"奖励窗口点击", &Main_Jumao::奖励窗口点击},
             {"奖励窗口关闭", &Main_Jumao::奖励窗口关闭},
             {"tishichuangkoudianji", &Main_Jumao::tishichuangkoudianji},
             {"closeJiangli", &Main_Jumao::closeJiangli},
             {"增益窗口打开", &Main_Jumao::增益窗口打开},
             {"增益窗口关闭", &Main_Jumao::增益窗口关闭},
             {"kanGuanggao", &Main_Jumao::kanGuanggao},
             {"kanguanggao2", &Main_Jumao::kanguanggao2},
             {"看广告增加倍数", &Main_Jumao::看广告增加倍数},
             {"确定增加倍数", &Main_Jumao::确定增加倍数},
             {"确定停止移动", &Main_Jumao::确定停止移动},
             {"赠送奖励", &Main_Jumao::赠送奖励},
             {"每日赠送发送", &Main_Jumao::每日赠送发送},
             {"取消所有猫碰撞", &Main_Jumao::取消所有猫碰撞},
             {"打开所有猫碰撞", &Main_Jumao::打开所有猫碰撞},
             {"停止所有猫行动", &Main_Jumao::停止所有猫行动},
             {"开始所有猫行动", &Main_Jumao::开始所有猫行动},
             {"停止猫移动功能", &Main_Jumao::停止猫移动功能},
             {"关闭所有猫的动画", &Main_Jumao::关闭所有猫的动画},
             {"打开所有猫的动画", &Main_Jumao::打开所有猫的动画},
         })
        b.addMethod<Main_Jumao>(name, fn);
    // A text is passed on as it is, and any other kind of value as an empty string.
    b.addMethod<Main_Jumao>("xieRuTishi", Op<Main_Jumao>([](Main_Jumao& m, const nlohmann::json& a) {
                                m.xieRuTishi(a.is_string() ? a.get<std::string>() : std::string());
                            }));
}

} // namespace

// Call it while the setup is being built, with the registry, bindings and scene of the same
// EngineSetup.
void installCore(engine::EngineSetup& setup) {
    setup.registry.add<GameMain>();
    setup.registry.add<JsonConfig>();
    setup.registry.add<Main_Jumao>();
    bindGameMain(setup.bindings);
    bindRoster(setup.bindings);
    // A binding service already on the scene is left in place. Otherwise the scene gets a pointer
    // to setup.bindings, not a copy, so that object has to outlive the scene's use of it.
    if (!setup.scene.service<engine::Bindings>()) setup.scene.setService<engine::Bindings>(&setup.bindings);
}

// Reads the outcome of JsonConfig::initJson without running it. Before start-up the error text is
// still empty, so an early call gives nullopt just as a good start does.
std::optional<std::string> startupError(engine::Scene& scene) {
    engine::Node* bg = findNode(scene, "bg_map");
    JsonConfig* config = bg ? bg->getComponent<JsonConfig>() : nullptr;
    // isInit is tested as well as the text, so a loader that has its tables never reports an
    // error.
    if (!config || config->isInit || config->加载错误.empty()) return std::nullopt;
    return config->加载错误;
}

} // namespace tovrel
