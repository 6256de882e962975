#include "game/Install.h"

#include "core/Install.h"
#include "explore/Install.h"
#include "field/Install.h"
#include "platform/Install.h"
#include "screens/Install.h"
#include "services/Install.h"
#include "yarnball/Install.h"

namespace tovrel {

void installGame(engine::EngineSetup& setup) {
    installPlatform(setup);
    installServices(setup);
    installCore(setup);
    installField(setup);
    installScreens(setup);
    installYarnball(setup);
    installExplore(setup);
}

} // namespace tovrel
