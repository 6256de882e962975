/*
 * Registers the two boot components, then binds methods of theirs to text names; the strings stand
 * apart from the C++ names, so renaming a method does not change its bound name.
 */
#include "services/boot/Install.h"

#include "services/boot/jiazai.h"
#include "services/boot/startGame.h"

namespace tovrel {

void installBoot(engine::EngineSetup& setup) {
    setup.registry.add<startGame>();
    setup.registry.add<jiazai>();
    setup.bindings.addMethod<startGame>("startGames", &startGame::startGames);
    setup.bindings.addMethod<startGame>("关闭或开启动态", &startGame::关闭或开启动态);
    setup.bindings.addMethod<startGame>("startCloseStartWindow", &startGame::startCloseStartWindow);
    setup.bindings.addMethod<jiazai>("playWancheng", &jiazai::playWancheng);
}

} // namespace tovrel
