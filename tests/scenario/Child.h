// A `tovrel` run as a child process, so that a test can signal or kill it mid-run and watch its
// resident memory; one that is still running when its owner goes is killed and reaped.
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace scenario {

class Child {
public:
    // argv[0] is the program; its output goes to log. Nullopt with a reason when it cannot start.
    static std::optional<Child> start(const std::vector<std::string>& argv, const std::filesystem::path& log,
                                      std::string* error) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, args[0], &io, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&io);
        if (rc != 0) {
            if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
            return std::nullopt;
        }
        return Child(pid);
    }

    Child(Child&& o) noexcept : pid_(std::exchange(o.pid_, -1)), status_(o.status_) {}
    Child& operator=(Child&&) = delete;
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    bool signal(int sig) const { return !status_ && ::kill(pid_, sig) == 0; }

    // The wait status once it has ended, nullopt while it runs.
    std::optional<int> poll() {
        if (status_) return status_;
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
        return status_;
    }
    // Waits for the end at most timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!poll() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return status_;
    }

    // Resident memory in KiB, nullopt once it has ended.
    std::optional<long> residentKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return std::nullopt;
    }

    static std::string describe(int status) {
        if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
        return "stopped";
    }

private:
    explicit Child(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Waits until path exists or the child ends, at most timeout.
inline bool waitForFile(Child& child, const std::filesystem::path& path, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::exists(path)) return true;
        if (child.poll()) return std::filesystem::exists(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace scenario
