/*
 * Finds asset files by a path relative to a list of root folders, and reads or lists them. The
 * order in which roots were added is their priority, and locate() applies it: it refuses paths
 * that leave the root, looks for an exact match, and then tries again with folder case ignored.
 * text() is built on locate(), while list() walks the roots itself and merges what it finds.
 */
#include "engine/io/Resources.h"

#include "engine/io/Base64.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <spdlog/spdlog.h>

#ifndef TOVREL_ASSET_DIR
// A relative fallback, resolved against the working directory when the build defines no folder.
#define TOVREL_ASSET_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

// Order matters, as earlier roots win: the environment variable overrides the folder beside the
// executable, which overrides the compiled-in one.
Resources Resources::standard(const fs::path& exeDir) {
    Resources r;
    if (const char* env = std::getenv("TOVREL_ASSETS")) r.addRoot(env);
    r.addRoot(exeDir / "assets");
    r.addRoot(TOVREL_ASSET_DIR);
    return r;
}

namespace {

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char are needed because tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Folder names are matched without regard to ASCII case, so "config/x" finds "Config/x" as it
// would on a case-insensitive store; file names stay exact.
std::optional<fs::path> foldCaseFolders(const fs::path& root, std::string_view path) {
    fs::path dir = root;
    std::error_code ec;
    while (true) {
        size_t slash = path.find('/');
        if (slash == std::string_view::npos) break;
        std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash + 1);
        // An exact folder name is taken first, so the directory is scanned only when that fails.
        // If several folders differ only by case, the first one the iterator yields is used.
        if (fs::is_directory(dir / fs::path(std::string(part)), ec)) {
            dir /= fs::path(std::string(part));
            continue;
        }
        bool found = false;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_directory(ec) && sameIgnoringAsciiCase(e.path().filename().string(), part)) {
                dir = e.path();
                found = true;
                break;
            }
        if (!found) return std::nullopt;
    }
    // The last part is appended without checking that it exists; locate() still has to add an
    // extension and test for the file.
    return dir / fs::path(std::string(path));
}

} // namespace

std::optional<fs::path> Resources::locate(std::string_view path, const std::vector<std::string>& exts) const {
    // Paths come from scene, prefab and clip files: none may reach a file outside the assets.
    auto refuse = [path](const std::string& why) {
        spdlog::error("resource path \"{}\" {}: refused, resources are read from the assets folder only",
                      path, why);
        return false;
    };
    if (auto why = leavesFolder(path)) {
        refuse(*why);
        return std::nullopt;
    }
    std::error_code ec;
    auto inside = [&](const fs::path& root, const fs::path& p) {
        std::string why;
        return confinedPath(root, p.lexically_relative(root).string(), &why) || refuse(why);
    };
    // Roots are the outer loop, so a ".txt" in an earlier root beats a ".json" in a later one. A
    // file that fails the inside() check ends the search instead of passing on to the next root.
    for (const auto& root : roots_)
        for (const auto& ext : exts) {
            fs::path p = root / fs::path(std::string(path) + ext);
            if (fs::is_regular_file(p, ec)) return inside(root, p) ? std::optional(p) : std::nullopt;
        }
    // Runs only after every root has failed the exact match, so an exact hit in a later root beats
    // a case-folded one in an earlier root.
    for (const auto& root : roots_) {
        auto base = foldCaseFolders(root, path);
        if (!base) continue;
        for (const auto& ext : exts) {
            fs::path p = *base;
            p += ext;
            if (fs::is_regular_file(p, ec)) return inside(root, p) ? std::optional(p) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view path) const {
    // The empty extension comes last and lets a caller give the full file name.
    auto p = locate(path, {".json", ".txt", ""});
    if (!p) return std::nullopt;
    auto bytes = readFile(*p);
    if (!bytes) return std::nullopt;
    return std::string(stripBom(*bytes));
}

std::vector<std::string> Resources::list(std::string_view folder) const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& root : roots_) {
        fs::path dir = root / fs::path(folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (!e.is_regular_file(ec) || e.path().extension() == ".meta") continue;
            // stem() drops only the last extension, so "a.b.json" is listed as "a.b". The set
            // merges equal names, whether from several roots or from "x.png" and "x.json" in one
            // folder.
            names.insert(e.path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

} // namespace engine
