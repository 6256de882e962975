#include "engine/io/Resources.h"

#include "engine/io/Base64.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#ifndef TOVREL_ASSET_DIR
#define TOVREL_ASSET_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

Resources Resources::standard(const fs::path& exeDir) {
    Resources r;
    if (const char* env = std::getenv("TOVREL_ASSETS")) r.addRoot(env);
    r.addRoot(exeDir / "assets");
    r.addRoot(TOVREL_ASSET_DIR);
    return r;
}

std::optional<fs::path> Resources::locate(std::string_view path, const std::vector<std::string>& exts) const {
    if (path.find("..") != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    for (const auto& root : roots_)
        for (const auto& ext : exts) {
            fs::path p = root / fs::path(std::string(path) + ext);
            if (fs::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view path) const {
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
            names.insert(e.path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

} // namespace engine
