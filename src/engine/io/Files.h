// Whole-file reads and atomic writes (temporary file, fsync, rename), and the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes beside the target, syncs, then renames over it: a crash leaves the old or the new file.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// Moves an unreadable file aside as "<name>.unreadable-<stamp>" so nothing is overwritten unread.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string_view stamp);

// The persistent data folder: SDL's pref path for "tovrel", or the folder given on the command line.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    static DataFolder prefPath();
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(std::string_view name) const { return root_ / std::filesystem::path(name); }
    bool exists(std::string_view name) const;
    bool remove(std::string_view name) const;
    // Creates the folder if needed; false (with a reason) when it cannot be made or written.
    bool ensure(std::string* error = nullptr) const;

private:
    std::filesystem::path root_;
};

} // namespace engine
