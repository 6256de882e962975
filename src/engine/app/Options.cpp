/*
 * Turns the program's arguments into an AppOptions value or an exit code. parseCommandLine walks
 * the arguments once, left to right, and fills a local AppOptions that reaches the result only
 * after the last argument has been accepted. Empty options therefore mean that the caller has to
 * leave with exitCode. When an option is repeated, the later value replaces the earlier one.
 */
#include "engine/app/Options.h"

#include "engine/io/Json.h"

#include <charconv>
#include <filesystem>
#include <ostream>

#ifndef TOVREL_VERSION
#define TOVREL_VERSION "0"
#endif

namespace engine {
namespace {

constexpr const char* kUsage = R"(usage: tovrel [options]
  --headless                   no window and no audio device; same game, one step per frame
  --title, --no-title          show or skip the title screen (shown by default, skipped headless)
  --data-dir DIR               persistent data folder (default: SDL's pref path for "tovrel")
  --frames N                   stop after N frames
  --clock YYYY-MM-DDTHH:MM:SS  the local calendar at start
  --seed N                     seed of every random draw
  --script FILE                input script (see docs/script.md)
  --dump-state FILE            at exit, the game state as JSON
  --screenshot FILE            at exit, the last frame as PNG
  --scene PATH                 open another scene file (developers: scenes/showcase …)
  --help, --version
)";

// A scene is named by its resource path: relative, and never climbing out of the assets folder.
bool insideAssets(const std::string& path) {
    // The root name test matters on Windows, where "C:scenes" has a drive but is not absolute. The
    // loop compares whole path components, so "scenes/../x" is refused while "a..b" is accepted.
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The whole string has to be digits that fit 64 bits: "12x" leaves from_chars short of the end,
// and 18446744073709551616 is one too large, so both give nullopt.
std::optional<uint64_t> parseCount(const std::string& s) {
    uint64_t v = 0;
    if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                   const std::string& extraHelp) {
    ParsedCommandLine result;
    AppOptions o;
    // Returns a copy of result while its options are still empty, so "return fail(...)" ends the
    // parse with exit code 2.
    auto fail = [&](const std::string& msg) {
        err << "tovrel: " << msg << " (try --help)\n";
        result.exitCode = 2;
        return result;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--script --headless" reads
        // "--headless" as the file name. Advancing i keeps the loop from parsing the value as an
        // option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out << kUsage << extraHelp;
            // Options stay empty and exitCode stays 0. Arguments after this one are not looked at,
            // but a wrong one before it has already failed.
            return result;
        } else if (a == "--version") {
            out << "tovrel " << TOVREL_VERSION << "\n";
            return result;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--title" || a == "--no-title") {
            o.title = a == "--title";
        } else if (a == "--data-dir" || a == "--script" || a == "--dump-state" || a == "--screenshot" ||
                   a == "--scene") {
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--script") {
                std::error_code ec;
                // The error_code overload does not throw. A missing file is no folder and passes
                // here; ScriptPlayer::load reports it.
                if (std::filesystem::is_directory(v, ec))
                    return fail("--script expects a file, \"" + v + "\" is a folder");
                o.script = v;
            } else if (a == "--dump-state")
                o.dumpState = v;
            else if (a == "--screenshot")
                o.screenshot = v;
            else if (!insideAssets(v))
                return fail("--scene expects a scene of the assets folder, like scenes/showcase, got \"" + v +
                            "\"");
            else
                o.scenePath = v;
        } else if (a == "--frames" || a == "--seed") {
            if (!value(v)) return fail(a + " needs a number");
            auto n = parseCount(v);
            if (!n) return fail(a + " expects a whole number, got \"" + v + "\"");
            if (a == "--frames")
                o.frames = *n;
            else
                o.seed = *n;
        } else if (a == "--clock") {
            if (!value(v)) return fail("--clock needs a time like 2026-12-22T09:30:00");
            auto t = DateTime::parse(v);
            if (!t) return fail("--clock expects YYYY-MM-DDTHH:MM:SS, got \"" + v + "\"");
            o.clock = *t;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    result.options = o;
    return result;
}

} // namespace engine
