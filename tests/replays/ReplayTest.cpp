// Each folder here is a replay: script.txt played by the real `tovrel` headless, on an optional start save
// (save.json, the save record the game reads; data/, files copied into the data folder as they are), and
// expected.json with the clock, the seed and, for the final dump ("end") and any dump the script writes,
// the values that JSON pointers into it must hold. Scripts name nodes, so replays survive layout changes.
#include "core/SaveFile.h"

#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    return engine::readFile(p).value_or("");
}

std::vector<std::string> replays() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(TOVREL_REPLAY_DIR))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class Replay : public ::testing::TestWithParam<std::string> {
protected:
    fs::path source, dir;

    void SetUp() override {
        source = fs::path(TOVREL_REPLAY_DIR) / GetParam();
        dir = fs::temp_directory_path() / ("tovrel-replay-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    std::optional<nlohmann::json> readJson(const fs::path& p) {
        auto doc = engine::json::parse(slurp(p));
        if (!doc) ADD_FAILURE() << p.string() << " is missing or not JSON";
        return doc;
    }

    // The start save and data files, as the game would find them after an earlier run.
    void prepareData() {
        if (fs::exists(source / "data")) fs::copy(source / "data", dir / "data", fs::copy_options::recursive);
        if (!fs::exists(source / "save.json")) return;
        auto save = readJson(source / "save.json");
        ASSERT_TRUE(save);
        std::string err;
        ASSERT_TRUE(tovrel::SaveFile::write(engine::DataFolder(dir / "data"), "MaoXinxi", save->dump(), &err))
            << err;
    }

    // Runs in the scratch folder, so the script's dumps land there.
    void play(const nlohmann::json& expected) {
        // "scene" opens another scene; "level" is the puzzle playground's first level (<type>/<file>).
        auto scene = expected.find("scene");
        auto level = expected.find("level");
        ASSERT_TRUE(scene == expected.end() || scene->is_string()) << "the scene is a path like scenes/level";
        ASSERT_TRUE(level == expected.end() || level->is_string()) << "the level is <type>/<file>";
        std::string cmd =
            "cd '" + dir.string() + "' && " +
            (level != expected.end() ? "TOVREL_LEVEL='" + level->get<std::string>() + "' " : "") + "'" +
            TOVREL_EXE + "' --headless --data-dir data --script '" + (source / "script.txt").string() +
            "' --dump-state end.json";
        auto clock = expected.find("clock");
        auto seed = expected.find("seed");
        ASSERT_TRUE(clock == expected.end() || clock->is_string()) << "the clock is YYYY-MM-DDTHH:MM:SS";
        ASSERT_TRUE(seed == expected.end() || seed->is_number_unsigned()) << "the seed is a whole number";
        if (clock != expected.end()) cmd += " --clock " + clock->get<std::string>();
        if (seed != expected.end()) cmd += " --seed " + std::to_string(seed->get<uint64_t>());
        if (scene != expected.end()) cmd += " --scene " + scene->get<std::string>();
        cmd += " >run.log 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << slurp(dir / "run.log");
    }
};

TEST_P(Replay, ReachesItsDumpExcerpts) {
    auto expected = readJson(source / "expected.json");
    ASSERT_TRUE(expected);
    ASSERT_TRUE(expected->contains("dumps") && (*expected)["dumps"].is_object() &&
                !(*expected)["dumps"].empty())
        << "expected.json says which dumps must hold what under \"dumps\"";
    prepareData();
    if (HasFatalFailure()) return;
    play(*expected);
    if (HasFatalFailure()) return;
    for (const auto& [dump, excerpt] : (*expected)["dumps"].items()) {
        auto doc = readJson(dir / (dump + ".json"));
        if (!doc) continue;
        if (!excerpt.is_object())
            ADD_FAILURE() << dump << ": the excerpt is an object of JSON pointers and values";
        for (const auto& [pointer, value] : excerpt.items()) {
            try {
                nlohmann::json::json_pointer at(pointer);
                if (!doc->contains(at))
                    ADD_FAILURE() << dump << ": nothing at " << pointer;
                else
                    EXPECT_EQ(doc->at(at), value) << dump << " at " << pointer;
            } catch (const nlohmann::json::exception& e) {
                ADD_FAILURE() << dump << ": \"" << pointer << "\" is not a JSON pointer: " << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, Replay, ::testing::ValuesIn(replays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
