// One content package: a zip archive of named assets, read through libzip. Opening checks the
// archive whole, so a corrupt bundle is refused at load rather than when an asset is asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace tovrel {

class AssetBundle {
public:
    // The bundle at path, or null with the reason in *error (missing, not a zip, damaged).
    static std::shared_ptr<AssetBundle> open(const std::filesystem::path& path, std::string* error);

    std::optional<std::string> bytes(const std::string& assetName) const;
    std::vector<std::string> names() const;
    const std::filesystem::path& path() const { return path_; }

private:
    struct Close {
        void operator()(zip* z) const;
    };
    std::unique_ptr<zip, Close> archive_;
    std::filesystem::path path_;
    mutable std::mutex mutex_;
};

} // namespace tovrel
