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

// Operations the main screen already calls on what is not built yet (the expedition awards, the
// yarn-ball entry and its lock). Until a module registers one, a call to it does nothing and says so
// in the debug log.
constexpr const char* kNotBuiltYet[] = {
    "MaoAward.setAwardState",
    "otherGameLock.setLockState",
    "GameMain.gamePlay",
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
