// A headless main scene on a data folder of its own, driven frame by frame, and small helpers
// to look into the save files it writes.
#pragma once

#include "core/GameMain.h"
#include "core/Install.h"
#include "core/JsonConfig.h"
#include "core/Main_Jumao.h"
#include "core/SaveFile.h"
#include "core/SceneLinks.h"
#include "game/Install.h"

#include "engine/app/Application.h"
#include "engine/io/Json.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace coretest {

namespace fs = std::filesystem;

// A folder that is new for each test and removed after it.
inline fs::path freshFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path p = fs::temp_directory_path() /
                 ("tovrel-core-" + std::to_string(::getpid()) + "-" + info->name() + "-" + tag);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The object inside a save file, or null when there is none.
inline nlohmann::json saved(const fs::path& folder, const std::string& name) {
    auto r = tovrel::SaveFile::read(engine::DataFolder(folder), name);
    return r.state == tovrel::SaveFile::State::Fine ? r.doc : nlohmann::json();
}

class Game {
public:
    // clock: "YYYY-MM-DDTHH:MM:SS"; resources: the asset folders to use instead of the shipped ones;
    // script: input played frame by frame as the player's (docs/script.md).
    Game(const fs::path& data, const std::string& clock, std::vector<fs::path> resources = {},
         std::optional<fs::path> script = {}) {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data;
        o.script = script;
        o.clock = engine::DateTime::parse(clock);
        o.seed = 1;
        app = std::make_unique<engine::Application>(o);
        if (!resources.empty()) app->resources() = engine::Resources(std::move(resources));
        std::string err;
        ok = app->init(tovrel::installGame, &err);
        EXPECT_TRUE(ok) << err;
    }
    void frames(uint64_t n) { app->runFrames(n); }
    void seconds(double s) { frames(static_cast<uint64_t>(s * 60.0 + 0.5)); }
    void quit() { app->scene().broadcastQuit(); }
    engine::Scene& scene() { return app->scene(); }
    tovrel::GameMain& gm() { return *tovrel::findNode(scene(), "bg_map")->getComponent<tovrel::GameMain>(); }
    tovrel::JsonConfig& config() {
        return *tovrel::findNode(scene(), "bg_map")->getComponent<tovrel::JsonConfig>();
    }
    tovrel::Main_Jumao& roster() {
        return *tovrel::findNode(scene(), "Main_t/Main/jumao")->getComponent<tovrel::Main_Jumao>();
    }

    // What the label at a path shows.
    std::string label(const std::string& path) {
        engine::Node* n = tovrel::findNode(scene(), path);
        auto* t = n ? n->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label>";
    }

    std::unique_ptr<engine::Application> app;
    bool ok = false;
};

// A test with a data folder of its own, removed after it.
class FolderTest : public ::testing::Test {
protected:
    fs::path dir = freshFolder("d");
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace coretest
