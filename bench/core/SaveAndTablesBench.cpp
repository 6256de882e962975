// The two costs of the economy's files, each against a bare baseline in the same run:
// writing both save files of a full roster (record built, encoded, written atomically) against
// a plain write of the same bytes that is as safe (temporary file, fsync, rename, fsync of the
// folder; the unsynced plain write is reported beside it), and loading the nine tables (read,
// parsed, checked) against a plain read and parse of the same files, every document of both sides
// freed outside the timing. "ratio" is ours / bare.
#include "core/ConfigTables.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoveBase.h"

#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Cat : engine::ComponentOf<Cat, tovrel::MaoMoveBase> {
    static constexpr const char* kTypeName = "Cat";
};

void plainWrite(const fs::path& p, const std::string& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The textbook crash-safe replace: the same syncs as the game's save.
void plainSafeWrite(const fs::path& p, const std::string& bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::rename(tmp.c_str(), p.c_str());
    int dir = ::open(p.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

void report(benchmark::State& state, Clock::duration bare, Clock::duration ours) {
    double b = std::chrono::duration<double, std::micro>(bare).count() / state.iterations();
    double o = std::chrono::duration<double, std::micro>(ours).count() / state.iterations();
    state.counters["bare_us"] = b;
    state.counters["ours_us"] = o;
    state.counters["ratio"] = o / b;
}

// A main scene's two controllers with a full roster of 30 cats, saving into a folder of its own.
struct SavingScene {
    engine::Scene scene;
    engine::Resources resources{{TOVREL_ASSET_DIR}};
    engine::DataFolder folder;
    tovrel::JsonConfig* config = nullptr;

    explicit SavingScene(const fs::path& dir) : folder(dir) {
        scene.setService(&resources);
        scene.setService(&folder);
        auto& bg = scene.createNode("bg_map");
        auto& gm = bg.addComponent<tovrel::GameMain>();
        config = &bg.addComponent<tovrel::JsonConfig>();
        auto& jumao = scene.createNode("jumao", &scene.createNode("Main", &scene.createNode("Main_t")));
        auto& mj = jumao.addComponent<tovrel::Main_Jumao>();
        gm.initMain();
        config->loadMaoXinxi();
        config->loadnewXinxi();
        for (int i = 0; i < 30; ++i) {
            int kind = i % 5 + 1;
            auto& n = scene.createNode("mao" + std::to_string(i), &jumao);
            auto& cat = n.addComponent<Cat>();
            cat.星级 = i % (kind + 2);
            cat.经验 = i;
            cat.拟态 = i % 4 == 0;
            mj.list(kind).push_back({kind, 0, &n, false});
            mj.counts(kind).y += 1;
            mj.counts(kind).x += cat.拟态;
        }
        mj.mZhi.ziyuan = 123'456'789'012;
    }
    void save() {
        config->writeMaoXinxi();
        config->writenewXinxi();
    }
};

void BM_WriteBothSaveFiles(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tovrel-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SavingScene game(dir);
    game.save();
    std::string record = *engine::readFile(dir / "MaoXinxi");
    std::string tasks = *engine::readFile(dir / "newComponent");
    Clock::duration bare{}, ours{}, unsynced{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        plainSafeWrite(dir / "plain-record", record);
        plainSafeWrite(dir / "plain-tasks", tasks);
        auto t1 = Clock::now();
        game.save();
        auto t2 = Clock::now();
        plainWrite(dir / "unsynced-record", record);
        plainWrite(dir / "unsynced-tasks", tasks);
        auto t3 = Clock::now();
        bare += t1 - t0;
        ours += t2 - t1;
        unsynced += t3 - t2;
    }
    report(state, bare, ours);
    state.counters["unsynced_plain_us"] =
        std::chrono::duration<double, std::micro>(unsynced).count() / state.iterations();
    state.counters["bytes"] = static_cast<double>(record.size() + tasks.size());
    state.SetLabel("both save files: ours vs a plain write with the same fsyncs");
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteBothSaveFiles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LoadNineTables(benchmark::State& state) {
    engine::Resources res({TOVREL_ASSET_DIR});
    std::vector<fs::path> files;
    for (const auto& p : tovrel::ConfigTables::paths())
        files.push_back(*res.locate(p, {".json"}));
    auto source = [&](const std::string& p) { return res.text(p); };
    Clock::duration bare{}, ours{};
    for (auto _ : state) {
        // Both sides' documents live to the end of the iteration, out of the timing.
        std::vector<nlohmann::json> docs;
        docs.reserve(files.size());
        tovrel::ConfigTables t;
        auto t0 = Clock::now();
        for (const auto& f : files)
            docs.push_back(nlohmann::json::parse(*engine::readFile(f)));
        benchmark::DoNotOptimize(docs.data());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(t.loadAll(source));
        auto t2 = Clock::now();
        bare += t1 - t0;
        ours += t2 - t1;
    }
    report(state, bare, ours);
    state.SetLabel("nine tables: ours vs a plain read and parse, both kept past the timing");
}
BENCHMARK(BM_LoadNineTables)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
