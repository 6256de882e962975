// Reading one of the data folder's settings files: a missing file means the defaults, and a file
// that cannot be read, or holds values of the wrong form, is logged and never stops the game.
#pragma once

#include "engine/io/Files.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

// Members of a settings document; a member present in the wrong form becomes a problem that names the
// file and the member, never the value (some are secrets).
struct SettingsReader {
    const nlohmann::json& doc;
    std::vector<std::string>* problems;
    const char* file;

    void problem(std::string text) const {
        if (problems) problems->push_back(std::string(file) + ": " + std::move(text));
    }
    // A string member of the form check, or nothing.
    std::string text(const char* key, bool (*form)(std::string_view), const char* formName) const {
        auto it = doc.find(key);
        if (it == doc.end()) return {};
        if (!it->is_string() || !form(it->get_ref<const std::string&>())) {
            problem(std::string("\"") + key + "\" is not " + formName);
            return {};
        }
        return it->get<std::string>();
    }
    // `where` names the object holding the member when it is not the document.
    void flag(const nlohmann::json& obj, const char* key, bool& out, const char* where = "") const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            problem(std::string(where) + "\"" + key + "\" must be true or false");
    }
};

// Settings is parsed with `Settings::parse(text, &problems)` from its file `Settings::kFile`;
// `fallback` says what the game does instead when the file cannot be read.
template <class Settings>
Settings loadSettingsFile(const engine::DataFolder* data, std::string_view fallback) {
    if (!data || !data->exists(Settings::kFile)) return {};
    auto text = engine::readFile(data->path(Settings::kFile));
    if (!text) {
        spdlog::warn("{} cannot be read; {}", Settings::kFile, fallback);
        return {};
    }
    std::vector<std::string> problems;
    Settings s = Settings::parse(*text, &problems);
    for (const auto& p : problems)
        spdlog::warn("{}", p);
    return s;
}

} // namespace tovrel
