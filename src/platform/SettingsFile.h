// Reading one of the data folder's settings files: a missing file means the defaults, and a file
// that cannot be read, or holds values of the wrong form, is logged and never stops the game.
#pragma once

#include "engine/io/Files.h"

#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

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
