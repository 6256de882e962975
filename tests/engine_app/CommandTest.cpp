// The tovrel executable as a player or CI runs it.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Everything goes through the shell, with the arguments unquoted, so a path containing a space
// would split in two. Output is thrown away, and the tests judge by exit code and written files.
// -1 means the shell itself did not exit normally.
int run(const std::string& args) {
    std::string cmd = std::string(TOVREL_EXE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Command, HeadlessRunWritesAPictureAndAState) {
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("tovrel-cmd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string png = (dir / "s.png").string(), dump = (dir / "d.json").string();
    ASSERT_EQ(run("--headless --frames 120 --screenshot " + png + " --dump-state " + dump + " --data-dir " +
                  (dir / "D").string()),
              0);

    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 1920);
    SDL_FreeSurface(img);
    std::ifstream in(dump);
    // Text that is not JSON makes parse throw, which fails the test as well.
    EXPECT_TRUE(nlohmann::json::parse(in).is_object());
    fs::remove_all(dir);
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The same seed, clock and input give the same game: dumps and saves match byte for byte.
TEST(Command, ScriptedRunsAreDeterministic) {
    fs::path dir = fs::temp_directory_path() / ("tovrel-det-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "play.txt") << "wait 20\ntap 540 1700\nwait 30\nhold 540 1200 40\nwait 30\n";
    std::string out[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets a new data folder. With a shared one, the second run would start from the
        // first one's saves and could not be expected to match.
        fs::path data = dir / ("D" + std::to_string(i));
        ASSERT_EQ(run("--headless --seed 11 --clock 2026-12-22T09:30:00 --script " +
                      (dir / "play.txt").string() + " --dump-state " + (dir / "d.json").string() +
                      " --data-dir " + data.string()),
                  0);
        out[i] = slurp(dir / "d.json") + slurp(data / "MaoXinxi") + slurp(data / "newComponent");
    }
    EXPECT_FALSE(out[0].empty());
    EXPECT_EQ(out[0], out[1]);
    fs::remove_all(dir);
}

// Code 2 is for a command line that cannot be accepted. A well-formed scene path that leads
// nowhere gets past that check and fails with 1.
TEST(Command, WrongValuesExitTwo) {
    EXPECT_EQ(run("--frames abc"), 2);
    EXPECT_EQ(run("--clock yesterday"), 2);
    EXPECT_EQ(run("--no-such-option"), 2);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--headless --scene scenes/no-such-scene"), 1);
}

} // namespace
