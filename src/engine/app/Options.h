// The `tovrel` command line.
#pragma once

#include "engine/core/Calendar.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    // The title screen: shown unless told otherwise, except headless, where runs start on the game.
    std::optional<bool> title;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> frames;
    std::optional<DateTime> clock;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    bool showTitle() const { return title.value_or(!headless); }
    // Not options: what the embedding program chooses.
    std::string scenePath = "scenes/main";
    int width = 1080, height = 1920;
};

struct ParsedCommandLine {
    std::optional<AppOptions> options; // empty: exit with exitCode
    int exitCode = 0;
};

// Parses argv; --help and --version print and exit 0; a wrong value prints one line and exits 2.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                   const std::string& extraHelp = {});

} // namespace engine
