// Reading "account.json": values of the forms the services take and the stand-ins' answers;
// messages name members, never their values.
#include "platform/AccountSettings.h"

#include "platform/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace tovrel {
namespace {

using J = nlohmann::json;

// The characters are taken as unsigned char because the cctype functions are undefined for
// negative values, which a plain char above 127 can have.
template <class Pred> bool every(std::string_view s, Pred p) {
    return std::all_of(s.begin(), s.end(), [&](unsigned char c) { return p(c); });
}
bool isClientId(std::string_view s) {
    return s.size() == 18 && every(s, [](unsigned char c) { return std::islower(c) || std::isdigit(c); });
}
bool isToken(std::string_view s) {
    return s.size() == 40 && every(s, [](unsigned char c) { return std::isalnum(c) != 0; });
}
bool isServer(std::string_view s) {
    return s.starts_with("https://") && s.size() > 8 && every(s, [](unsigned char c) { return c > ' '; });
}
bool isGameId(std::string_view s) {
    return s.size() == 5 && every(s, [](unsigned char c) { return std::isdigit(c) != 0; });
}
bool isPassword(std::string_view s) {
    return s.size() == 4 && every(s, [](unsigned char c) { return std::isdigit(c) != 0; });
}
bool isContact(std::string_view s) {
    // Exactly one '@' with at least one character on each side: "a@b" passes, while "@b", "a@" and
    // "a@@b" do not. It is a check of form only.
    auto at = s.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < s.size() && s.find('@', at + 1) == s.npos &&
           every(s, [](unsigned char c) { return c > ' '; });
}

// Ties a word in the settings file to its enum value. The same table serves for matching and for
// listing the allowed words in a problem message.
template <class E> struct Choice {
    const char* name;
    E value;
};

struct Reader : SettingsReader {
    template <class E, size_t N>
    void choice(const J& obj, const char* key, E& out, const Choice<E> (&choices)[N]) const {
        // A missing key is no problem and leaves out at its default. A wrong word, or a value that
        // is not a string, also leaves it unchanged but is reported, for instance as "must be one
        // of ask, adult, minor".
        auto it = obj.find(key);
        if (it == obj.end()) return;
        for (const auto& c : choices)
            if (it->is_string() && *it == c.name) return void(out = c.value);
        std::string names;
        for (const auto& c : choices)
            names += std::string(names.empty() ? "" : ", ") + c.name;
        problem("\"standIn\".\"" + std::string(key) + "\" must be one of " + names);
    }
};

constexpr Choice<SignInOutcome> kSignIn[] = {{"dialog", SignInOutcome::Dialog},
                                             {"succeed", SignInOutcome::Succeed},
                                             {"cancel", SignInOutcome::Cancel},
                                             {"fail", SignInOutcome::Fail}};
constexpr Choice<AgeOutcome> kAge[] = {
    {"ask", AgeOutcome::Ask}, {"adult", AgeOutcome::Adult}, {"minor", AgeOutcome::Minor}};

} // namespace

AccountSettings AccountSettings::parse(std::string_view text, std::vector<std::string>* problems) {
    AccountSettings s;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test handles together with valid JSON that is not an object, such as a list.
    J doc = J::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (problems)
            problems->push_back("account.json is not a JSON object; sign-in uses the local stand-in");
        return s;
    }
    Reader r{{doc, problems, kFile}};
    s.tap.clientId = r.text("clientId", isClientId, "18 lowercase letters and digits");
    s.tap.clientToken = r.text("clientToken", isToken, "40 letters and digits");
    s.tap.serverUrl = r.text("serverUrl", isServer, "an https:// address");
    // The two sides differ when exactly one key is present. Clearing both makes hasTapKeys false,
    // so half a pair never selects the platform's service.
    if (s.tap.clientId.empty() != s.tap.clientToken.empty()) {
        r.problem("needs both \"clientId\" and \"clientToken\"; sign-in uses the local stand-in");
        s.tap.clientId.clear(), s.tap.clientToken.clear();
    }
    // The game id is replaced only by a non-empty result, so the default in FcmParams survives;
    // the password and contact take the result even when it is empty.
    if (std::string id = r.text("gameId", isGameId, "5 digits"); !id.empty()) s.fcm.gameId = id;
    s.fcm.defaultPassword = r.text("defaultPassword", isPassword, "4 digits");
    s.fcm.contact = r.text("contact", isContact, "an e-mail address");
    r.flag(doc, "debug", s.debug);
    r.flag(doc, "headless", s.headless);
    if (auto it = doc.find("standIn"); it != doc.end()) {
        if (!it->is_object()) {
            r.problem("\"standIn\" must be an object");
        } else {
            r.choice(*it, "signIn", s.standIn.signIn, kSignIn);
            r.choice(*it, "age", s.standIn.age, kAge);
            if (auto g = it->find("graceSeconds"); g != it->end()) {
                // is_number comes first because get<double> throws on other types. Both ends
                // count: 0 and 60 are accepted, 61 is reported and the default stays.
                if (g->is_number() && g->get<double>() >= 0 && g->get<double>() <= 60)
                    s.standIn.graceSeconds = g->get<float>();
                else
                    r.problem("\"standIn\".\"graceSeconds\" must be seconds from 0 to 60");
            }
        }
    }
    return s;
}

AccountSettings AccountSettings::load(const engine::DataFolder* data) {
    return loadSettingsFile<AccountSettings>(data, "sign-in uses the local stand-in");
}

} // namespace tovrel
