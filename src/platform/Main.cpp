#include "platform/Main.h"

#include "platform/AccountSystem.h"

#include "engine/core/Scene.h"

#include <spdlog/spdlog.h>

namespace tovrel {

void Main::describe(engine::FieldList<Main>& f) {
    f.field("已启动", &Main::已启动, engine::kDumped).field("最后代码", &Main::最后代码, engine::kDumped);
}

void Main::start() {
    AccountSystem* account = AccountSystem::of(scene());
    if (!account || !account->begin()) return;
    engine::CompRef<Main> self(this);
    account->fcm().initSDK(account->settings().fcm,
                           account->onMain<int, std::string>([self](int code, std::string msg) {
                               if (self) self->onFcm(code, msg);
                           }));
    // The service's own debug output stays off in a shipped game.
    account->fcm().setDebug(account->settings().debug);
    已启动 = true;
}

void Main::onFcm(int code, const std::string& msg) {
    spdlog::info("code = {},msg = {}", code, msg);
    最后代码 = code;
    AccountSystem* account = AccountSystem::of(scene());
    if (!account) return;
    if (code == FcmService::kUserReady) {
        account->fcm().getUser();
    } else if (code == FcmService::kMustStop && !account->quitAsked) {
        // The desktop has no launch activity to finish: the game always quits, saving on the way out.
        spdlog::info("the age-check service ends the game");
        if (account->quit) account->quit();
    }
}

void Main::onDestroy() {
    if (!已启动) return;
    if (AccountSystem* account = AccountSystem::of(scene())) account->fcm().releaseSDK();
    spdlog::info("destroy : 游戏对象被销毁了");
}

} // namespace tovrel
