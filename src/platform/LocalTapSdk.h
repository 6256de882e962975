// TapTap sign-in and its anti-addiction kit on the desktop: a sign-in dialog and a real-name step of
// our own (prefabs/platform/tap_login), the account kept in LocalAccountRecord, and the kit's
// messages by MinorRules on the game's calendar. Answers come a frame later, never inside a call.
#pragma once

#include "platform/TapSdk.h"

#include "engine/core/NodeRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace tovrel {

class AccountSystem;

class LocalTapSdk final : public TapSdk {
public:
    static constexpr const char* kDialogPrefab = "prefabs/platform/tap_login";

    LocalTapSdk(engine::Scene& scene, AccountSystem& system) : scene_(scene), system_(system) {}

    void init(const TapConfig& config) override;
    void currentUser(UserDone done) override;
    void fetchProfile(ProfileDone done) override;
    void loginWithTapTap(LoginDone done) override;
    void kitInit(const KitConfig& config, OnMessage onMessage, OnException onException) override;
    void kitStartup(bool useTapLogin, const std::string& userIdentifier) override;
    void kitEnterGame() override;

    // The dialog showing ("登录", "实名认证"), or empty.
    std::string dialogStep() const;
    bool started() const { return started_; }
    bool playing() const { return playing_; }
    int startups = 0;
    void tick();

private:
    void soon(std::function<void()> fn);
    bool showDialog(const char* step);
    void closeDialog();
    void onButton(const char* path, std::function<void()> fn);
    void signIn(const LoginDone& done);
    void setAge(bool adult);
    // Sends 500 or the minor's notice for the time now.
    void judge();

    engine::Scene& scene_;
    AccountSystem& system_;
    std::vector<std::function<void()>> soon_;
    engine::NodeRef dialog_;
    OnMessage onMessage_;
    bool started_ = false;
    bool playing_ = false;
    bool noticed_ = false;
    int64_t lastMinute_ = -1;
};

} // namespace tovrel
