// Whole-file reads and atomic writes (temporary file, fsync, rename), and the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes a new temporary file beside the target, syncs, then renames over it: a crash leaves the
// old or the new file. The temporary's name is unique and never an existing file or link.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// Removes the temporaries that writers killed before their rename left in dir; returns them.
std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& dir);
// Moves an unreadable file aside as "<name>.unreadable-<stamp>" so nothing is overwritten unread.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string_view stamp);
// Copies a file's bytes to a new "<name>.unreadable-<stamp>", leaving the file itself in place.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& path, std::string_view bytes,
                                               std::string_view stamp);
// Why a relative path from data would leave the folder it names a file in (absolute, "..", empty).
std::optional<std::string> leavesFolder(std::string_view relative);
// The file at a relative path inside root, or nullopt with the reason when the path is absolute,
// climbs out with "..", or leads out through a symbolic link.
std::optional<std::filesystem::path> confinedPath(const std::filesystem::path& root,
                                                  std::string_view relative, std::string* why = nullptr);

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
    // Creates the folder if needed and clears out stale temporaries; false (with a reason) when it
    // cannot be made or written.
    bool ensure(std::string* error = nullptr) const;

private:
    std::filesystem::path root_;
};

} // namespace engine
