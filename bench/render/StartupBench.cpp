// Start to first frame as a player waits for it: from starting the game's process to its first frame
// drawn (headless, a 33-cat save) or presented in a window (a new game: the title and sign-in), against
// a bare SDL program that starts, opens the same surface or window and presents one cleared frame.
// Medians of alternating runs; "ratio" is ours / bare. The window cases need DISPLAY.
#include "common/GameStage.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kShown = "first frame shown";
constexpr bench::CatsPerKind k33Cats{10, 8, 6, 5, 4}; // as the main-screen benchmark's

// Starts argv, waits for the line saying the first frame is shown, then kills the process. The time
// from the start to that line, or a negative one when the process ended without it.
double msToFirstFrame(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    auto start = Clock::now();
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string seen;
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            seen.append(buf, static_cast<size_t>(n));
            if (seen.find(kShown) != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string self() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void compare(benchmark::State& state, bool window, const bench::CatsPerKind& cats) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY for a window");
        return;
    }
    std::vector<double> ours, bare;
    auto dir = bench::fs::temp_directory_path() / ("tovrel-startup-" + std::to_string(getpid()));
    for (auto _ : state) {
        bench::fs::remove_all(dir);
        bench::fs::create_directories(dir);
        if (cats != bench::CatsPerKind{}) bench::writeSave(dir, cats);
        std::vector<std::string> game{TOVREL_EXE,         "--data-dir", dir.string(), "--clock",
                                      bench::kStageClock, "--seed",     "1"};
        if (!window)
            game.insert(game.end(),
                        {"--headless", "--frames", "1", "--screenshot", (dir / "s.png").string()});
        double b = msToFirstFrame({self(), "--bare", window ? "window" : "headless"});
        // The display server tears the last window down before the next process starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        double o = msToFirstFrame(game);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (b < 0 || o < 0) {
            state.SkipWithError("a process ended without showing a frame");
            break;
        }
        bare.push_back(b);
        ours.push_back(o);
        state.SetIterationTime(o / 1e3);
    }
    bench::fs::remove_all(dir);
    state.counters["bare_ms"] = median(bare);
    state.counters["ours_ms"] = median(ours);
    state.counters["ratio"] = median(ours) / median(bare);
}

void BM_StartToFirstFrameHeadless33Cats(benchmark::State& state) {
    compare(state, false, k33Cats);
    state.SetLabel("game process to its first frame drawn, 33-cat save, vs a bare SDL process's first frame");
}
BENCHMARK(BM_StartToFirstFrameHeadless33Cats)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_StartToFirstFrameWindow(benchmark::State& state) {
    compare(state, true, {});
    state.SetLabel("game process to its first frame presented in a window, new game, vs a bare SDL window's");
}
BENCHMARK(BM_StartToFirstFrameWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// The bare program: SDL started, the game's surface or window made, one cleared frame presented.
int bareStart(bool window) {
    if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* win = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (window) {
        win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 518, 921, 0);
        // The game's choice: without a graphics device, software straight onto the window.
        bool gpu = bench::fs::exists("/dev/dri");
        if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = win ? SDL_CreateRenderer(win, -1, gpu ? SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE)
                  : nullptr;
    } else {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, bench::kStageW, bench::kStageH, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    if (!sdl) return 1;
    SDL_SetRenderDrawColor(sdl, 126, 200, 227, 255);
    SDL_RenderClear(sdl);
    SDL_RenderPresent(sdl);
    std::string line = std::string(kShown) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    pause(); // until killed, as the game is
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return bareStart(std::strcmp(argv[2], "window") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
