/*
 * Holds float and int settings in memory and moves them to and from one JSON file. Setters touch
 * only the maps, so nothing reaches the disk until save() is called. A key lives in at most one of
 * the two maps, and its JSON number type decides which one it returns to on load().
 */
#include "engine/io/Settings.h"

#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include <chrono>
#include <spdlog/spdlog.h>

namespace engine {

void Settings::load() {
    floats_.clear();
    ints_.clear();
    auto text = readFile(file_);
    // A missing file is not an error and leaves the store empty.
    if (!text) return;
    std::string err;
    auto doc = json::parse(*text, &err);
    if (!doc || !doc->is_object()) {
        // The clock's tick count goes into the name, to tell one set-aside copy from another.
        auto stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
        auto aside = moveAside(file_, stamp);
        std::string why = err.empty() ? "not an object" : err;
        // Named within the data folder: the log never shows the player's home path.
        spdlog::error("settings file \"{}\" is unreadable ({}); kept as \"{}\", starting with defaults",
                      file_.filename().string(), why, aside ? aside->filename().string() : "?");
        return;
    }
    for (auto& [k, v] : doc->items()) {
        if (v.is_number_integer()) {
            // An integer outside 32 bits is dropped, as are values that are not numbers, and the
            // next save() leaves them out of the file.
            if (auto i = json::asInt(v)) ints_[k] = *i;
        } else if (v.is_number_float()) {
            floats_[k] = v.get<float>();
        }
    }
}

bool Settings::save() const {
    json::OrderedJson doc = json::OrderedJson::object();
    for (auto& [k, v] : floats_)
        doc[k] = static_cast<double>(v);
    for (auto& [k, v] : ints_)
        doc[k] = v;
    std::string err;
    if (!writeFileAtomic(file_, json::writeCompact(doc), &err)) {
        spdlog::error("settings not saved: {}", err);
        return false;
    }
    return true;
}

// There is no conversion between types: a key stored with setInt() gives def here.
float Settings::getFloat(const std::string& key, float def) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? def : it->second;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

void Settings::setFloat(const std::string& key, float v) {
    // Removing the key from the other map keeps its type unique; otherwise save() would write the
    // old int over the new float.
    ints_.erase(key);
    floats_[key] = v;
}

void Settings::setInt(const std::string& key, int v) {
    floats_.erase(key);
    ints_[key] = v;
}

void Settings::deleteKey(const std::string& key) {
    floats_.erase(key);
    ints_.erase(key);
}

} // namespace engine
