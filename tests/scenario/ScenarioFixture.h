// Runs of the real `tovrel` headless on a data folder of the test's own, with a save written first
// and a script played as the player's fingers; each run leaves its dump to read back.
#pragma once

#include "core/SaveFile.h"
#include "core/SaveRecord.h"

#include "engine/core/Calendar.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace scenario {

namespace fs = std::filesystem;

constexpr const char* kClock = "2026-12-22T12:00:00";

inline nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = engine::json::parse(ss.str());
    return doc ? *doc : nlohmann::json();
}

// A game in progress, saved a moment ago, with the bell unlocked as every game has it.
inline tovrel::SaveRecord gameInProgress(int64_t ziyuan) {
    tovrel::SaveRecord r;
    auto now = engine::DateTime::parse(kClock);
    r.isOnePlay = 0;
    r.ziyuan = ziyuan;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes());
    r.停止移动 = 1;
    return r;
}

class Run : public ::testing::Test {
protected:
    fs::path dir;
    int seed = 7;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-'); // parameterised tests
        dir = fs::temp_directory_path() / ("tovrel-scenario-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeSave(const tovrel::SaveRecord& r) {
        std::string err;
        ASSERT_TRUE(tovrel::SaveFile::write(engine::DataFolder(dir / "data"), "MaoXinxi",
                                            engine::json::writeCompact(r.toJson()), &err))
            << err;
    }

    // Plays the script on the data folder; the dump at the end is returned.
    nlohmann::json run(const std::string& script, const std::string& tag) {
        fs::path s = dir / (tag + ".txt"), dump = dir / (tag + ".json");
        std::ofstream(s) << script;
        std::string cmd = std::string(TOVREL_EXE) + " --headless --seed " + std::to_string(seed) +
                          " --clock " + kClock + " --data-dir " + (dir / "data").string() + " --script " +
                          s.string() + " --dump-state " + dump.string() + " >" +
                          (dir / (tag + ".log")).string() + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return readJson(dump);
    }
};

} // namespace scenario
