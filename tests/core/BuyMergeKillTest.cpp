// The real game buying and merging, killed with SIGKILL at random moments: whatever moment the
// process dies, the save it leaves holds the bank and the roster of one moment between operations.
// KILLTEST_RUNS sets the number of kills (40 here; `make killtest` runs hundreds), KILLTEST_SEED the
// moments drawn.
#include "CoreFixture.h"

#include "core/SaveRecord.h"

#include "engine/core/Calendar.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kClock = "2026-12-22T12:00:00";

// (total, whites, blacks, yellows): what the bank and the roster must agree on.
using State = std::tuple<int64_t, int, int, int>;

int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

// Twenty full-star whites and a fortune: every tap on the store's buttons buys or merges.
void prepare(const fs::path& data) {
    fs::create_directories(data);
    tovrel::SaveRecord r;
    auto now = engine::DateTime::parse(kClock);
    r.isOnePlay = 0;
    r.growUp = 1;
    r.ziyuan = 100000;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes());
    r.停止移动 = 1;
    r.counts[0] = {0, 20, 0};
    r.exp[0].assign(20, {2, 0});
    coretest::spit(data / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(r.toJson())));
}

// Buy a white, merge two into a black, over and over; `dumps` adds a dump after each operation.
std::string script(const fs::path& dumps) {
    std::string s = "wait 60\n";
    int op = 0;
    for (int i = 0; i < 24; ++i)
        for (const char* button : {"115 1760", "284 1760"}) {
            s += "tap " + std::string(button) + "\nwait 3\n";
            if (!dumps.empty())
                s += "dump " + (dumps / ("op" + std::to_string(op++) + ".json")).string() + "\n";
            s += "wait 9\n";
        }
    return s + "wait 400\n";
}

State fromDump(const nlohmann::json& d) {
    const auto& mj = d["Main_Jumao"];
    return {mj["mZhi"]["ziyuan"].get<int64_t>(), static_cast<int>(mj["baimao"][1].get<double>()),
            static_cast<int>(mj["heimao"][1].get<double>()),
            static_cast<int>(mj["huangmao"][1].get<double>())};
}

std::optional<State> fromSave(const fs::path& data) {
    auto r = tovrel::SaveFile::read(engine::DataFolder(data), "MaoXinxi");
    if (r.state != tovrel::SaveFile::State::Fine) return std::nullopt;
    tovrel::SaveRecord rec;
    if (!rec.read(r.doc).present) return std::nullopt;
    return State{rec.ziyuan, rec.counts[0].y, rec.counts[1].y, rec.counts[4].y};
}

pid_t launch(const fs::path& data, const fs::path& input) {
    // KILLTEST_EXE runs another build of the game, an older one for instance.
    const char* exe = std::getenv("KILLTEST_EXE");
    std::vector<std::string> args = {exe && *exe ? exe : TOVREL_EXE,
                                     "--headless",
                                     "--data-dir",
                                     data.string(),
                                     "--clock",
                                     kClock,
                                     "--seed",
                                     "1",
                                     "--script",
                                     input.string()};
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

TEST(KillTest, ASaveLeftByAKilledBuyAndMergeRunAlwaysAgreesWithItself) {
    fs::path root = coretest::freshFolder("killtest");
    fs::path dumps = root / "dumps";
    fs::create_directories(dumps);
    coretest::spit(root / "ref.txt", script(dumps));
    coretest::spit(root / "kill.txt", script({}));

    // The uninterrupted run gives every state between operations, and how long a run takes.
    prepare(root / "ref");
    auto t0 = std::chrono::steady_clock::now();
    pid_t ref = launch(root / "ref", root / "ref.txt");
    int status = 0;
    ASSERT_EQ(waitpid(ref, &status, 0), ref);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto runTime = std::chrono::steady_clock::now() - t0;
    auto last = fromSave(root / "ref");
    ASSERT_TRUE(last);
    std::set<State> between = {*last, {100000, 20, 0, 0}};
    for (const auto& f : fs::directory_iterator(dumps))
        between.insert(fromDump(nlohmann::json::parse(coretest::slurp(f.path()))));
    ASSERT_GE(between.size(), 10u) << "the script buys and merges";

    int runs = envInt("KILLTEST_RUNS", 40);
    std::mt19937 rng(static_cast<unsigned>(envInt("KILLTEST_SEED", 1)));
    auto span = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
    std::uniform_int_distribution<int64_t> when(0, span);
    int killed = 0, changed = 0, bad = 0;
    std::set<State> seen;
    for (int i = 0; i < runs; ++i) {
        fs::path data = root / ("k" + std::to_string(i));
        prepare(data);
        pid_t pid = launch(data, root / "kill.txt");
        std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
        bool running = waitpid(pid, &status, WNOHANG) == 0;
        if (running) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        killed += running;
        auto left = fromSave(data);
        ASSERT_TRUE(left) << "run " << i << ": the save is whole";
        seen.insert(*left);
        changed += *left != State{100000, 20, 0, 0};
        if (!between.count(*left)) {
            ++bad;
            auto [total, w, b, y] = *left;
            ADD_FAILURE() << "run " << i << ": total " << total << " with " << w << " whites, " << b
                          << " blacks, " << y << " yellows is no state between operations";
        }
        fs::remove_all(data);
    }
    std::printf("kill test: %d runs, %d killed mid-run, %d saves past the first operation, %zu distinct "
                "saved states, %d inconsistent (run of %.2f s)\n",
                runs, killed, changed, seen.size(), bad, std::chrono::duration<double>(runTime).count());
    EXPECT_EQ(bad, 0);
    fs::remove_all(root);
}

} // namespace
