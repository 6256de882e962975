// Shipped assets by path without extension ("Config/level", "SE/meow1"), searched in order
// through the source assets and the build's generated assets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    Resources() = default;
    explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
    // The source tree's assets and the generated ones beside the executable.
    static Resources standard(const std::filesystem::path& exeDir);

    void addRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first file at path + one of exts (".json" and ".txt" for text). A path that is absolute,
    // climbs out with "..", or leads out of its root through a link is refused and logged.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                const std::vector<std::string>& exts) const;
    // Text with any byte-order mark removed.
    std::optional<std::string> text(std::string_view path) const;
    // Names (without extension, sorted, de-duplicated) of the files in a folder.
    std::vector<std::string> list(std::string_view folder) const;
    size_t count(std::string_view folder) const { return list(folder).size(); }

private:
    std::vector<std::filesystem::path> roots_;
};

} // namespace engine
