#include "platform/LocalAccountRecord.h"

#include "engine/io/Files.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// Unknown is written as an empty string, which load turns back into Unknown.
const char* ageName(LocalAccountRecord::Age a) {
    return a == LocalAccountRecord::Age::Adult ? "adult" : a == LocalAccountRecord::Age::Minor ? "minor" : "";
}

} // namespace

LocalAccountRecord LocalAccountRecord::load(const engine::DataFolder* data) {
    LocalAccountRecord r;
    if (!data || !data->exists(kFile)) return r;
    // Exceptions are off for the parse: empty or broken text gives a discarded value, which the
    // object test below catches.
    auto doc = nlohmann::json::parse(engine::readFile(data->path(kFile)).value_or(""), nullptr, false);
    if (!doc.is_object()) {
        // The stand-in's memory only: a fresh sign-in rebuilds it, so nothing of the game is lost.
        spdlog::warn("{} is not a JSON object; the sign-in stand-in starts signed out", kFile);
        return r;
    }
    r.signedIn = doc.value("signedIn", false);
    r.objectId = doc.value("objectId", "");
    r.openId = doc.value("openId", "");
    std::string age = doc.value("age", "");
    r.age = age == "adult" ? Age::Adult : age == "minor" ? Age::Minor : Age::Unknown;
    r.day = doc.value("day", int64_t{-1});
    // A negative count, say -5, would give a minor extra time, so it reads as 0.
    r.minutesToday = std::max(0, doc.value("minutesToday", 0));
    // Without an id there is no account to return, so the record counts as signed out.
    if (r.signedIn && r.objectId.empty()) r.signedIn = false;
    return r;
}

void LocalAccountRecord::save(const engine::DataFolder* data) const {
    if (!data) return;
    nlohmann::ordered_json doc{{"signedIn", signedIn}, {"objectId", objectId},
                               {"openId", openId},     {"age", ageName(age)},
                               {"day", day},           {"minutesToday", minutesToday}};
    std::string error;
    if (!engine::writeFileAtomic(data->path(kFile), doc.dump(1), &error))
        spdlog::warn("the sign-in stand-in cannot write {}: {}", kFile, error);
}

void LocalAccountRecord::newAccount(uint64_t seed) {
    // Room for 16 hex digits and the closing zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(seed));
    objectId = std::string("local-") + buf;
    // The multiplier is odd, so modulo 2^64 different seeds still give different openIds. Seed 1
    // gives local-0000000000000001 and open-9e3779b97f4a7c15.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(seed * 0x9e3779b97f4a7c15ull));
    openId = std::string("open-") + buf;
}

} // namespace tovrel
