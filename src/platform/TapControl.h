// TapTap sign-in and the anti-addiction kit at the start of play: an earlier sign-in is taken up,
// otherwise the player signs in; then the real-name step, and the kit's messages (play, the minor's
// notice on the "未成年" panel, verify again). A cancelled sign-in leaves the panel up with a way to
// sign in again. Skipped in headless runs unless account.json asks for it.
#pragma once

#include "platform/TapSdk.h"

#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"

#include <string>

namespace tovrel {

class TapControl : public engine::ComponentOf<TapControl> {
public:
    static constexpr const char* kTypeName = "TapControl";
    // Seconds between a fresh sign-in and the real-name step.
    static constexpr double kRealNameDelay = 1.0;

    bool profile = false;   // the profile was fetched (it stays in the SDK: personal data)
    bool 登录状态 = false;  // a previous sign-in was found
    engine::NodeRef 未成年; // the minor's notice panel, with the texts "头" and "描述"
    TapUser tdsUser;        // the user of a fresh sign-in
    bool login = false;     // signed in
    std::string id;         // the account's object id, on both paths: one player, one identity
    bool 可以游戏 = false;  // the kit said the player may play
    double 实名时刻 = -1;   // engine time the real-name step is due; −1 when none is

    static void describe(engine::FieldList<TapControl>& f);
    void start() override;
    void update() override;

    void 登录();
    void 实名认证();
    // The panel's button after a cancelled sign-in.
    void 重新登录();
    void onMessage(const KitMessage& m);

private:
    void freshSignIn();
    void showPanel(bool retry);
};

} // namespace tovrel
