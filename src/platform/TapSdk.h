// What the TapTap sign-in SDK and its anti-addiction kit offer the game. Every answer is a
// continuation; TapControl wraps each one so that it runs on the main thread whatever thread the
// SDK answers from.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tovrel {

struct TapConfig {
    std::string clientId;
    std::string clientToken; // a secret: never logged
    std::string serverUrl;
    bool regionCN = true;
};

struct TapUser {
    std::string objectId; // the account's id, the same on every sign-in
    std::string openId;   // the id TapTap gives this game for the player's profile
};

struct TapError {
    static constexpr int kCancelled = 80002;
    int code = 0;
    std::string message;
};

struct KitConfig {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
};

struct KitMessage {
    static constexpr int kMayPlay = 500;
    static constexpr int kMinorNotice = 1030;
    static constexpr int kVerifyAgain = 9002;
    int code = 0;
    std::string title;
    std::string description;
};

class TapSdk {
public:
    using UserDone = std::function<void(std::optional<TapUser>)>;
    using LoginDone = std::function<void(std::optional<TapUser>, TapError)>;
    using ProfileDone = std::function<void(bool fetched)>;
    using OnMessage = std::function<void(KitMessage)>;
    using OnException = std::function<void(std::string)>;

    virtual ~TapSdk() = default;
    virtual void init(const TapConfig& config) = 0;
    virtual void currentUser(UserDone done) = 0;
    // The profile stays inside the SDK: the game needs none of it (it is personal data).
    virtual void fetchProfile(ProfileDone done) = 0;
    virtual void loginWithTapTap(LoginDone done) = 0;

    // The anti-addiction kit. A failing init reports through onException or throws; both are ignored.
    virtual void kitInit(const KitConfig& config, OnMessage onMessage, OnException onException) = 0;
    virtual void kitStartup(bool useTapLogin, const std::string& userIdentifier) = 0;
    virtual void kitEnterGame() = 0;
};

} // namespace tovrel
