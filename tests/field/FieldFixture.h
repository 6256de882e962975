// The shipped main scene started headless on a prepared save, with the store's yellow-cat chance
// fixed so purchases are predictable, and short ways to the roster, the bank and the cats.
#pragma once

#include "core/CoreFixture.h"
#include "core/SaveRecord.h"
#include "field/MaoMoudle.h"
#include "field/MaoMove.h"

#include "engine/app/Script.h"
#include "engine/core/Calendar.h"

#include <tuple>
#include <vector>

namespace fieldtest {

namespace fs = std::filesystem;

constexpr const char* kToday = "2026-12-22T12:00:00";

// (stars, experience, catgirl)
using Cat = std::tuple<int, int, bool>;

// A game in progress, saved a moment ago today, with these cats by kind code.
inline tovrel::SaveRecord record(int64_t ziyuan,
                                 const std::vector<std::pair<int, std::vector<Cat>>>& cats = {}) {
    tovrel::SaveRecord r;
    auto now = engine::DateTime::parse(kToday);
    r.isOnePlay = 0;
    r.ziyuan = ziyuan;
    r.gameTime = static_cast<int>(now->wholeDays());
    r.outline = static_cast<int>(now->wholeMinutes());
    r.停止移动 = 1;
    r.主界面指引 = 1; // the first-play guide was seen
    for (const auto& [kind, list] : cats) {
        auto& c = r.counts[kind - 1];
        for (bool girls : {true, false})
            for (auto [stars, exp, girl] : list)
                if (girl == girls) {
                    r.exp[kind - 1].push_back({stars, exp});
                    c.y += 1;
                    c.x += girl;
                }
    }
    return r;
}

class Field : public coretest::FolderTest {
protected:
    fs::path tables = coretest::freshFolder("tables");
    std::unique_ptr<coretest::Game> game;

    void TearDown() override {
        game.reset();
        fs::remove_all(tables);
        coretest::FolderTest::TearDown();
    }

    // Starts the scene on the record; every row of the store's yellow chance becomes `yellow` in 250.
    coretest::Game& start(const tovrel::SaveRecord& r, int yellow = 0, const std::string& script = {}) {
        auto doc = nlohmann::json::parse(coretest::slurp(fs::path(TOVREL_ASSET_DIR) / "Config/consume.json"));
        for (auto& [row, cells] : doc.items())
            cells["huangmao"] = yellow;
        fs::create_directories(tables / "Config");
        coretest::spit(tables / "Config/consume.json", doc.dump());
        coretest::spit(dir / "MaoXinxi", tovrel::SaveFile::encode(engine::json::writeCompact(r.toJson())));
        // Always a script, so play() can hand the game more input later.
        std::optional<fs::path> input = tables / "input.txt";
        coretest::spit(*input, script.empty() ? "# input comes later\n" : script);
        game = std::make_unique<coretest::Game>(
            dir, kToday, std::vector<fs::path>{tables, TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR}, input);
        game->frames(2);
        return *game;
    }
    // Input from the current frame on, as the player gives it (script lines, docs/script.md).
    void play(const std::string& lines) {
        std::string err;
        uint64_t now = game->scene().time().frameCount;
        auto s = engine::ScriptPlayer::parse("wait " + std::to_string(now) + "\n" + lines, "input", &err);
        ASSERT_TRUE(s) << err;
        ASSERT_NE(game->app->script(), nullptr);
        *game->app->script() = std::move(*s);
    }
    tovrel::Main_Jumao& mj() { return game->roster(); }
    // The resource total as a bank operation would leave it.
    void setTotal(int64_t n) { mj().mZhi.ziyuan = bank().food = n; }
    tovrel::MaoMoudle& bank() {
        return *tovrel::findNode(game->scene(), "Main_t/Main/jumao")->getComponent<tovrel::MaoMoudle>();
    }
    tovrel::MaoMove& cat(int kind, size_t i) {
        return *mj().list(kind).at(i).obj->getComponent<tovrel::MaoMove>();
    }
    engine::Node* canvas() { return tovrel::findNode(game->scene(), "Main_t/Main/Canvas"); }
    // The newest active copy of a template, by the copy's name.
    engine::Node* lastCopy(const std::string& name) {
        engine::Node* found = nullptr;
        game->scene().forEachNode([&](engine::Node& n) {
            if (n.name() == name && n.activeSelf() && !n.destroyed()) found = &n;
        });
        return found;
    }
    // Live copies of a template, by the copy's name.
    int copies(const std::string& name) {
        int n = 0;
        game->scene().forEachNode([&](engine::Node& node) { n += node.name() == name && !node.destroyed(); });
        return n;
    }
};

} // namespace fieldtest
