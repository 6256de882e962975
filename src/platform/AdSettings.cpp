// Reading "ads.json": ids of the forms the SDK takes, the stand-in's script, and messages that name
// members but never their values (the app key is a secret; parser messages would quote it).
#include "platform/AdSettings.h"

#include "platform/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace tovrel {
namespace {

using J = nlohmann::json;

// An empty string passes, so the callers check the length themselves. Capital A to F pass as well.
bool allHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// App and placement ids: a lowercase letter and 13 hexadecimal digits.
bool isId(std::string_view s) {
    // The length test comes first, so s[0] and the rest exist when they are read. The first letter
    // may be any from a to z, not just a hexadecimal one.
    return s.size() == 14 && s[0] >= 'a' && s[0] <= 'z' && allHex(s.substr(1));
}
bool isKey(std::string_view s) {
    return s.size() == 32 && allHex(s);
}

struct Reader : SettingsReader {
    void seconds(const J& obj, const char* key, float& out, float lo, float hi) const {
        // A missing key keeps the default silently; a wrong type or a number out of range keeps it
        // too, but is reported.
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Both bounds are allowed. The message prints them as whole numbers, which is exact for
        // the bounds used below.
        if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi)
            out = it->get<float>();
        else
            problem("\"standIn\".\"" + std::string(key) + "\" must be seconds from " +
                    std::to_string(int(lo)) + " to " + std::to_string(int(hi)));
    }
    void standIn(StandInScript& s) const {
        auto it = doc.find("standIn");
        if (it == doc.end()) return;
        if (!it->is_object()) return problem("\"standIn\" must be an object");
        // The string test must come first, since get_ref throws on another type. A failed parse
        // leaves s.outcome as it was.
        if (auto o = it->find("outcome"); o != it->end())
            if (!o->is_string() || !StandInScript::parse(o->get_ref<const std::string&>(), s.outcome))
                problem("\"standIn\".\"outcome\" must be one of watch, reward, close, showFails, loadFails, "
                        "delayedReward");
        // A video lasts at least 1 second, while the reward delay and the loading time may be 0.
        seconds(*it, "seconds", s.videoSeconds, 1, 60);
        seconds(*it, "rewardDelay", s.rewardDelay, 0, 60);
        seconds(*it, "loadSeconds", s.loadSeconds, 0, 60);
        flag(*it, "initFails", s.initFails, "\"standIn\".");
        flag(*it, "inEU", s.inEU, "\"standIn\".");
        flag(*it, "consentUndetermined", s.consentUndetermined, "\"standIn\".");
    }
};

} // namespace

// These words are also what parse accepts, so changing one changes the settings file's format.
const char* StandInScript::name(StandInOutcome o) {
    switch (o) {
    case StandInOutcome::Watch:
        return "watch";
    case StandInOutcome::Reward:
        return "reward";
    case StandInOutcome::Close:
        return "close";
    case StandInOutcome::ShowFails:
        return "showFails";
    case StandInOutcome::LoadFails:
        return "loadFails";
    case StandInOutcome::DelayedReward:
        return "delayedReward";
    }
    return "?";
}

bool StandInScript::parse(std::string_view text, StandInOutcome& out) {
    // Compares the text with each outcome's name, capitals included: "close" matches on the third
    // try, "Close" never. A new outcome must be added to this list as well as to name, or its word
    // is refused.
    for (auto o : {StandInOutcome::Watch, StandInOutcome::Reward, StandInOutcome::Close,
                   StandInOutcome::ShowFails, StandInOutcome::LoadFails, StandInOutcome::DelayedReward})
        if (text == name(o)) return out = o, true;
    // out is untouched here, so the caller keeps its earlier outcome.
    return false;
}

AdSettings AdSettings::parse(std::string_view text, std::vector<std::string>* problems) {
    AdSettings s;
    // Parsing without exceptions turns a syntax error into a discarded value, so the parser's own
    // message, which could quote the file, never arises.
    J doc = J::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (problems) problems->push_back("ads.json is not a JSON object; adverts use the local stand-in");
        return s;
    }
    Reader r{{doc, problems, kFile}};
    s.appId = r.text("appId", isId, "a lowercase letter and 13 hexadecimal digits");
    s.appKey = r.text("appKey", isKey, "32 hexadecimal digits");
    // True when just one of the two is present or valid. Both are then cleared, so no id is left
    // without its key.
    if (s.appId.empty() != s.appKey.empty()) {
        r.problem("needs both \"appId\" and \"appKey\"; adverts use the local stand-in");
        s.appId.clear(), s.appKey.clear();
    }
    const char* idForm = "a lowercase letter and 13 hexadecimal digits";
    s.customPlacementId = r.text("customPlacementId", isId, idForm);
    // Each pair holds a key and a pointer to its field, so one loop reads all three. An empty
    // result leaves the field's default in place, unlike customPlacementId above, which is
    // assigned either way.
    for (auto [key, field] : {std::pair{"rewardedPlacementId", &s.rewardedPlacementId},
                              std::pair{"interstitialPlacementId", &s.interstitialPlacementId},
                              std::pair{"showingScenario", &s.showingScenario}})
        if (std::string v = r.text(key, isId, idForm); !v.empty()) *field = std::move(v);
    r.flag(doc, "debugLog", s.debugLog, "");
    r.standIn(s.standIn);
    return s;
}

AdSettings AdSettings::load(const engine::DataFolder* data) {
    return loadSettingsFile<AdSettings>(data, "adverts use the local stand-in");
}

} // namespace tovrel
