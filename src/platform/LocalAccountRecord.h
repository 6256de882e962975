// What the local stand-ins' "servers" remember between runs, in "tap_local.json" in the data folder:
// whether this device has signed in, the account's ids, the age bracket chosen at the real-name
// step (never a name or an identity number) and a minor's minutes played today.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class DataFolder;
}

namespace tovrel {

struct LocalAccountRecord {
    static constexpr const char* kFile = "tap_local.json";
    enum class Age { Unknown, Adult, Minor };

    bool signedIn = false;
    std::string objectId;
    std::string openId;
    Age age = Age::Unknown;
    int64_t day = -1; // calendar day the minutes count for
    int minutesToday = 0;

    static LocalAccountRecord load(const engine::DataFolder* data);
    void save(const engine::DataFolder* data) const;
    // A new account's ids, different on every device.
    void newAccount(uint64_t seed);
    int played(int64_t today) const { return today == day ? minutesToday : 0; }
};

} // namespace tovrel
