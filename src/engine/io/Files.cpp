#include "engine/io/Files.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
        return false;
    };
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot sync");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace");
    }
    // Make the rename itself durable.
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<fs::path> moveAside(const fs::path& path, std::string_view stamp) {
    fs::path aside = path;
    aside += ".unreadable-" + std::string(stamp);
    for (int i = 1; fs::exists(aside); ++i) {
        aside = path;
        aside += ".unreadable-" + std::string(stamp) + "-" + std::to_string(i);
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

DataFolder DataFolder::prefPath() {
    char* p = SDL_GetPrefPath("", "tovrel");
    if (!p) return DataFolder(fs::current_path() / "tovrel-data");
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
    return fs::remove(path(name), ec);
}

bool DataFolder::ensure(std::string* error) const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec || !fs::is_directory(root_)) {
        if (error) *error = "cannot use data folder " + root_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace engine
