#include "game/Install.h"

#include "core/Install.h"
#include "explore/Install.h"
#include "field/Install.h"
#include "platform/Install.h"
#include "screens/Install.h"
#include "services/Install.h"
#include "yarnball/Install.h"

#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// Operations the main screen already calls on what is not built yet: the menu and its windows, the
// loading screen, the cats' calls, the levels and expedition awards. Until a module registers one, a
// call to it does nothing and says so in the debug log.
constexpr const char* kNotBuiltYet[] = {
    "mUIScript.cloceStore",
    "mUIScript.closeGuanyuwomen",
    "mUIScript.closeShezhi",
    "mUIScript.gengxinJiemian",
    "mUIScript.关闭立绘",
    "mUIScript.刷新界面",
    "mUIScript.打开升阶",
    "mUIScript.抽奖直接进行",
    "mUIScript.退出升阶",
    "mUIScript.退出抽奖界面",
    "jiazai.initJiazai",
    "jiazai.setRukou",
    "jiazai.setType",
    "MaoJiao.cloce",
    "MaoJiao.initMaojiao",
    "MaoJiao.open",
    "MaoJiao.play",
    "LevelManager.三倍奖励发放",
    "LevelManager.确认复活并3倍",
    "LevelManager.确认跳关",
    "MaoAward.setAwardState",
};

} // namespace

void installGame(engine::EngineSetup& setup) {
    installPlatform(setup);
    installServices(setup);
    installCore(setup);
    installField(setup);
    installScreens(setup);
    installYarnball(setup);
    installExplore(setup);
    for (const char* name : kNotBuiltYet)
        if (!setup.bindings.has(name))
            setup.bindings.add(name, [name](engine::Node&, const nlohmann::json&) {
                spdlog::debug("{} is not built yet", name);
            });
}

} // namespace tovrel
