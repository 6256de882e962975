// The real game on the engine runtime, headless, on a data folder of its own: a new game or a saved
// one with a given number of cats, on a fixed clock and seed so two stages play the same frames.
#pragma once

#include "core/SaveFile.h"
#include "core/SaveRecord.h"
#include "game/Install.h"

#include "engine/app/Runtime.h"
#include "engine/core/Calendar.h"
#include "engine/io/Json.h"

#include <SDL.h>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

constexpr int kStageW = 1080, kStageH = 1920;
constexpr const char* kStageClock = "2026-12-22T12:00:00";

// Cats of each of the five kinds; all zero is a new game (no save at all).
using CatsPerKind = std::array<int, 5>;

// A game saved 95 minutes ago with these cats, catgirls and stars among them.
inline void writeSave(const fs::path& dir, const CatsPerKind& perKind) {
    tovrel::SaveRecord r;
    auto now = engine::DateTime::parse(kStageClock);
    r.isOnePlay = 0;
    r.ziyuan = 123456;
    r.growUp = 40;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes()) - 95;
    r.停止移动 = 1;
    for (int k = 0; k < 5; ++k) {
        r.counts[k] = {perKind[k] / 3, perKind[k], 0};
        for (int i = 0; i < perKind[k]; ++i)
            r.exp[k].push_back({i % (k + 3), (i * 7) % 35});
    }
    tovrel::SaveFile::write(engine::DataFolder(dir), "MaoXinxi", engine::json::writeCompact(r.toJson()));
}

struct GameStage {
    fs::path dir;
    engine::Runtime runtime{engine::Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR})};

    GameStage(const std::string& tag, const CatsPerKind& cats, uint64_t seed = 11)
        : dir(fs::temp_directory_path() / ("tovrel-bench-" + std::to_string(::getpid()) + "-" + tag)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (cats != CatsPerKind{}) writeSave(dir, cats);
        std::string err;
        if (!runtime.useDataFolder(engine::DataFolder(dir), &err) ||
            !runtime.openRenderer(kStageW, kStageH, nullptr, &err))
            throw std::runtime_error(err);
        runtime.scene().random().seed(seed);
        runtime.scene().calendar().setFixed(*engine::DateTime::parse(kStageClock), 0);
        runtime.installEngine();
        runtime.install(tovrel::installGame);
        if (!runtime.loadScene("scenes/main", &err)) throw std::runtime_error(err);
    }
    ~GameStage() { fs::remove_all(dir); }
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    engine::Scene& scene() { return runtime.scene(); }
    int cats() {
        engine::Node* pen = scene().findPath("Main_t/Main/maoguanli");
        return pen ? static_cast<int>(pen->childCount()) : 0;
    }
};

// The main of a benchmark program that runs the game: headless video, no audio device.
inline int runHeadless(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_Init(SDL_INIT_VIDEO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}

} // namespace bench
