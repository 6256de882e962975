// The command line: every option's value is checked and a wrong one is one line and exit code 2.
#include "engine/app/Options.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

// Adds the program name that parseCommandLine expects in front, and catches both streams so
// nothing reaches the test output. The error text is handed back only when asked for.
ParsedCommandLine parse(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "tovrel");
    std::ostringstream out, e;
    auto r = parseCommandLine(args, out, e);
    if (err) *err = e.str();
    return r;
}

TEST(Options, ReadsEveryOption) {
    auto r = parse({"--headless", "--data-dir", "/tmp/d", "--frames", "120", "--clock", "2026-12-25T08:00:00",
                    "--seed", "7", "--script", "s.txt", "--dump-state", "d.json", "--screenshot", "s.png"});
    // Has to stop the test on failure, since the next line dereferences the options.
    ASSERT_TRUE(r.options);
    const AppOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.clock->toString(), "2026-12-25T08:00:00");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dumpState, "d.json");
    EXPECT_EQ(o.screenshot, "s.png");
}

TEST(Options, WrongValuesExitTwoWithOneLine) {
    // Numbers must be used up to the last character and fit their type: 12x has a rest, and the
    // twenty nines exceed 64 bits. The 30th of February has the right shape but is no date. The
    // last scene path starts inside the assets folder and then climbs out of it.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "abc"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--frames"},
        {"--seed", "1.5"},
        {"--clock", "tomorrow"},
        {"--clock", "2026-02-30T00:00:00"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--bogus"},
        {"--frames", "99999999999999999999"},
        // A folder is no script; a scene is a resource path inside the assets folder.
        {"--script", "/tmp"},
        {"--scene", "/etc/passwd"},
        {"--scene", "../outside"},
        {"--scene", "scenes/../../outside"},
    };
    for (const auto& c : cases) {
        std::string err;
        auto r = parse(c, &err);
        EXPECT_FALSE(r.options) << c[0];
        EXPECT_EQ(r.exitCode, 2) << c[0];
        // One newline means one message, without a usage text behind it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Missing options alone do not mean an error; only the exit code tells these two from a wrong
// value.
TEST(Options, HelpAndVersionExitZero) {
    for (const char* a : {"--help", "--version"}) {
        auto r = parse({a});
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST(Options, TheTitleShowsInAWindowAndHeadlessOnlyWhenAsked) {
    // A window shows the title by default and a headless run does not. An explicit switch
    // overrides that default, and --no-title wins when it follows --title.
    struct Case {
        std::vector<std::string> args;
        bool shown;
    } cases[] = {{{}, true},
                 {{"--headless"}, false},
                 {{"--headless", "--title"}, true},
                 {{"--no-title"}, false},
                 {{"--title", "--no-title"}, false}};
    for (const Case& c : cases) {
        auto r = parse(c.args);
        ASSERT_TRUE(r.options);
        EXPECT_EQ(r.options->showTitle(), c.shown) << ::testing::PrintToString(c.args);
    }
}

} // namespace
