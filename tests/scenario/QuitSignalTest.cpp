// A logout (SIGHUP), Ctrl-C (SIGINT) or `kill` (SIGTERM) ends the game the way quitting does, in a
// window and headless: the run stops, leaves its dump, and the save holds a purchase that was still
// waiting for the save window when the signal came.
#include "Agreement.h"
#include "Child.h"
#include "ScenarioFixture.h"

namespace {

using namespace scenario;
using namespace std::chrono_literals;

struct Case {
    const char* name;
    int sig;
    bool headless;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class QuitSignal : public Run, public ::testing::WithParamInterface<Case> {};

int catsOf(const nlohmann::json& persistent) {
    return persistent["mZhi"]["mao"].get<int>();
}

TEST_P(QuitSignal, EndsTheGameWithTheSaveWritten) {
    const Case& c = GetParam();
    tovrel::SaveRecord r = gameInProgress(1'000'000);
    r.counts[0] = {0, 2, 0};
    r.exp[0] = {{1, 0}, {1, 0}};
    writeSave(r);
    fs::path bought = dir / "bought.json", end = dir / "end.json", script = dir / "buy.txt";
    // The first purchase is saved at once; the second falls inside the save window and waits.
    std::ofstream(script) << "wait 30\ntap 115 1766\nwait 20\ntap 115 1766\nwait 2\ndump " << bought.string()
                          << "\n";
    std::vector<std::string> argv = {TOVREL_EXE,
                                     "--seed",
                                     "7",
                                     "--clock",
                                     kClock,
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--script",
                                     script.string(),
                                     "--frames",
                                     "100000000",
                                     "--dump-state",
                                     end.string()};
    // The window starts on the game, as headless runs do, so the script's taps reach the store.
    argv.push_back(c.headless ? "--headless" : "--no-title");
    std::string err;
    auto child = Child::start(argv, dir / "run.log", &err);
    ASSERT_TRUE(child) << err;
    ASSERT_TRUE(waitForFile(*child, bought, 180s)) << "the purchases never happened";
    ASSERT_TRUE(child->signal(c.sig));
    auto status = child->wait(60s);
    ASSERT_TRUE(status) << "still running a minute after " << strsignal(c.sig);
    EXPECT_EQ(Child::describe(*status), "exited with 0");

    nlohmann::json before = readJson(bought);
    EXPECT_EQ(before["GameMain"]["待保存"], true) << "the second purchase should wait for the save window";
    EXPECT_EQ(catsOf(persistentOf(before)), 4);
    ASSERT_TRUE(fs::exists(end)) << "the run ended without its dump";
    SaveOnDisk saved = readSave(dir / "data");
    for (const auto& f : saved.faults)
        ADD_FAILURE() << f;
    for (const auto& f :
         differences(persistentOf(readJson(end)), persistentOf(saved.record), "the last dump", "the save"))
        ADD_FAILURE() << f;
    EXPECT_GE(catsOf(persistentOf(saved.record)), 4) << "the second purchase is lost";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, QuitSignal,
    ::testing::Values(Case{"headless_SIGTERM", SIGTERM, true}, Case{"headless_SIGINT", SIGINT, true},
                      Case{"headless_SIGHUP", SIGHUP, true}, Case{"window_SIGTERM", SIGTERM, false},
                      Case{"window_SIGINT", SIGINT, false}, Case{"window_SIGHUP", SIGHUP, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
