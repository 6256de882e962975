// The sign-in and age-check accounts' settings, read at start from "account.json" in the data
// folder (never shipped, never logged), and how the local stand-ins answer.
#pragma once

#include "platform/FcmService.h"
#include "platform/TapSdk.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DataFolder;
}

namespace tovrel {

// How the stand-in's sign-in answers.
enum class SignInOutcome {
    Dialog,  // the TapTap dialog shows; the player signs in or cancels
    Succeed, // signed in at once
    Cancel,  // cancelled at once (80002)
    Fail,    // another TapTap error
};

// How the stand-in's real-name step answers for a player it does not know yet.
enum class AgeOutcome { Ask, Adult, Minor };

struct AccountStandIn {
    SignInOutcome signIn = SignInOutcome::Dialog;
    AgeOutcome age = AgeOutcome::Ask;
    // Seconds the minor's notice stays before the 4399 service ends the game.
    float graceSeconds = 5.0f;
};

struct AccountSettings {
    static constexpr const char* kFile = "account.json";

    TapConfig tap;
    FcmParams fcm;
    bool debug = false;
    // Headless and scripted runs (tests, bug reports) skip sign-in unless this is set.
    bool headless = false;
    AccountStandIn standIn;

    bool hasTapKeys() const { return !tap.clientId.empty() && !tap.clientToken.empty(); }

    // Problems go to *problems in words that never quote a value (the token is a secret).
    static AccountSettings parse(std::string_view text, std::vector<std::string>* problems);
    static AccountSettings load(const engine::DataFolder* data);
};

} // namespace tovrel
