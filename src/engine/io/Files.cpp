/*
 * Reads whole files, replaces them atomically, sets unreadable ones aside and keeps relative paths
 * inside a folder. writeFileAtomic and copyAside share one route: a uniquely named temporary
 * beside the target is written, synced and closed, and only then given its final name. The
 * temporary's name carries the writer's process id, which lets DataFolder::ensure later delete
 * those whose writer has died. Failures come back as false or nullopt, with errno carried up from
 * the low-level helpers where a message is built.
 */
#include "engine/io/Files.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spdlog/spdlog.h>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a failure flag on ss only, so it comes back as an empty string and not as
    // nullopt.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {

// createTemporary writes this mark and temporaryOwner searches for it; a change to the name's
// layout must be made in both.
constexpr std::string_view kTempMark = ".tmp-";

// "<name>.tmp-<pid>-<six letters or digits>", unique to this write; never an existing name.
int createTemporary(const fs::path& path, fs::path& tmp) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 rng{std::random_device{}()};
    // The range is inclusive and sizeof counts the closing NUL: 62 characters give a size of 63,
    // so the last index is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = kChars[pick(rng)];
        tmp = path;
        tmp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + suffix;
        // O_EXCL also refuses a symbolic link planted at the name, dangling or not.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name collision is worth another try; other errors return at once with errno set
        // for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all of bytes and syncs them; the descriptor is closed either way, errno kept on failure.
bool writeAndClose(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next call starts at offset
        // 4 with 6 left.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

// The writer's process id when name is one of our temporaries ("<name>.tmp-<pid>", as older
// builds made them, or "<name>.tmp-<pid>-<suffix>").
std::optional<long> temporaryOwner(const std::string& name) {
    // The last mark counts, so a target whose own name holds ".tmp-" still parses:
    // "a.tmp-1.tmp-42-abc123" belongs to 42.
    size_t at = name.rfind(kTempMark);
    if (at == std::string::npos || at == 0) return std::nullopt;
    std::string_view rest = std::string_view(name).substr(at + kTempMark.size());
    size_t dash = rest.find('-');
    std::string_view pid = rest.substr(0, dash);
    // Nine digits at most keeps std::stol from overflowing and the later cast to pid_t in range.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    if (dash != std::string_view::npos) {
        std::string_view suffix = rest.substr(dash + 1);
        if (suffix.size() != 6 || !std::all_of(suffix.begin(), suffix.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c));
            }))
            return std::nullopt;
    }
    return std::stol(std::string(pid));
}

} // namespace

bool writeFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    // The folder is the caller's to name; the file name is enough to tell which write failed.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path.filename().string() + ": " + std::strerror(errno);
        return false;
    };
    fs::path tmp;
    auto discard = [&](const char* what) {
        // unlink may overwrite errno, and fail still needs the value from the step that went
        // wrong.
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(what);
    };
    int fd = createTemporary(path, tmp);
    if (fd < 0) return fail("cannot create");
    if (!writeAndClose(fd, bytes)) return discard("cannot write");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return discard("cannot replace");
    // Make the rename itself durable.
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::vector<fs::path> removeStaleTemporaries(const fs::path& dir) {
    std::vector<fs::path> removed;
    std::error_code ec;
    // A folder that cannot be opened gives an end iterator here, so the result is just empty.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        auto owner = temporaryOwner(e.path().filename().string());
        // Only plain files of writers that are gone: a live writer may be about to rename its own.
        if (!owner || !e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it
        // gone; a refusal such as EPERM means it is running under another user, so its file stays.
        if (*owner == ::getpid() || ::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) continue;
        if (fs::remove(e.path(), ec)) removed.push_back(e.path());
    }
    return removed;
}

namespace {

// "<name>.unreadable-<stamp>", then "-1", "-2" … for further copies the same second.
fs::path asideName(const fs::path& path, std::string_view stamp, int i) {
    fs::path aside = path;
    aside += ".unreadable-" + std::string(stamp) + (i > 0 ? "-" + std::to_string(i) : "");
    return aside;
}

} // namespace

std::optional<fs::path> moveAside(const fs::path& path, std::string_view stamp) {
    fs::path aside = asideName(path, stamp, 0);
    // symlink_status does not follow links, so a dangling link also counts as a taken name; rename
    // would otherwise replace it.
    for (int i = 1; fs::exists(fs::symlink_status(aside)); ++i)
        aside = asideName(path, stamp, i);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

std::optional<fs::path> copyAside(const fs::path& path, std::string_view bytes, std::string_view stamp) {
    fs::path tmp;
    int fd = createTemporary(path, tmp);
    if (fd < 0) return std::nullopt;
    if (!writeAndClose(fd, bytes)) {
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    // A hard link gives the finished copy its name in one step, and never replaces another copy.
    std::optional<fs::path> kept;
    // Tries the plain name, then "-1" up to "-999". Any error but a taken name ends the search,
    // and the caller gets nullopt.
    for (int i = 0; i < 1000 && !kept; ++i) {
        fs::path aside = asideName(path, stamp, i);
        if (::link(tmp.c_str(), aside.c_str()) == 0)
            kept = aside;
        else if (errno != EEXIST)
            break;
    }
    ::unlink(tmp.c_str());
    return kept;
}

// Returns the reason for refusal, so nullopt means the path is acceptable. It looks at the text
// alone, without touching the disk.
std::optional<std::string> leavesFolder(std::string_view relative) {
    if (relative.empty()) return "is empty";
    if (relative.find('\0') != std::string_view::npos) return "holds a NUL character";
    fs::path rel{std::string(relative)};
    if (rel.has_root_path()) return "is absolute";
    // Whole components are compared: "a..b" passes, while "a/../b" is refused even though it would
    // end up inside.
    for (const auto& part : rel)
        if (part == "..") return "climbs out with \"..\"";
    return std::nullopt;
}

std::optional<fs::path> confinedPath(const fs::path& root, std::string_view relative, std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<fs::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (auto reason = leavesFolder(relative)) return refuse(*reason);
    fs::path full = root / fs::path(std::string(relative));
    // A symbolic link inside the folder may still point out of it.
    std::error_code ec;
    fs::path base = fs::weakly_canonical(root, ec);
    // Skipped when the root failed to resolve, since a second call would reset ec and hide that
    // error. weakly_canonical accepts a file that does not exist yet, so paths for new files can
    // be checked too.
    fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (ec) return refuse("cannot be resolved");
    // Compares component by component, so with root /data the path /data2/x is refused, where a
    // plain text prefix would match.
    if (std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end())
        return refuse("leads out through a symbolic link");
    return full;
}

DataFolder DataFolder::prefPath() {
    char* p = SDL_GetPrefPath("", "tovrel");
    if (!p) return DataFolder(fs::current_path() / "tovrel-data");
    // The path copies the string, so SDL's buffer can be freed right after.
    DataFolder d{fs::path(p)};
    SDL_free(p);
    return d;
}

bool DataFolder::exists(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(path(name), ec);
}

bool DataFolder::remove(std::string_view name) const {
    std::error_code ec;
    // False covers both a file that was not there and one that could not be removed.
    return fs::remove(path(name), ec);
}

bool DataFolder::ensure(std::string* error) const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    // create_directories also returns false when the folder already exists, so the outcome is
    // judged by ec and by what is now at the path.
    if (ec || !fs::is_directory(root_)) {
        if (error) *error = "cannot use the data folder: " + ec.message();
        return false;
    }
    auto stale = removeStaleTemporaries(root_);
    if (!stale.empty())
        spdlog::info("removed {} temporary file(s) left in the data folder by interrupted writes",
                     stale.size());
    return true;
}

} // namespace engine
