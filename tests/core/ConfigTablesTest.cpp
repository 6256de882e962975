// The nine tables: the shipped ones, their checks, and the lookups their readers use.
#include "CoreFixture.h"

#include "core/ConfigTables.h"

#include "engine/io/Resources.h"

#include <cstdlib>
#include <map>

using tovrel::ConfigTables;
namespace fs = std::filesystem;

namespace {

engine::Resources shipped() {
    return engine::Resources({TOVREL_ASSET_DIR});
}

// A source that serves the given texts in place of the shipped ones and passes every other path
// through, so a test spoils one table and leaves the rest good.
ConfigTables::TextSource from(const std::map<std::string, std::string>& replaced) {
    // The map is captured by copy, so the source does not depend on the caller's temporary staying
    // alive.
    return [replaced](const std::string& path) -> std::optional<std::string> {
        if (auto it = replaced.find(path); it != replaced.end()) {
            // This marker stands for a file that is not there, which an empty text could not
            // express.
            if (it->second == "<missing>") return std::nullopt;
            return it->second;
        }
        return shipped().text(path);
    };
}

TEST(ConfigTables, ShippedTablesLoadAndMatchTheirGenerator) {
    ConfigTables t;
    auto err = t.loadAll(from({}));
    ASSERT_FALSE(err) << *err;
    EXPECT_EQ(ConfigTables::rowCount(t.boll_award), 150);
    EXPECT_EQ(ConfigTables::rowCount(t.consume), 30);
    EXPECT_EQ(ConfigTables::rowCount(t.jumao), 5000);
    EXPECT_EQ(ConfigTables::rowCount(t.level), 5);
    EXPECT_GE(ConfigTables::rowCount(t.experience), 52) << "level 50 must be reached through the rows";
    EXPECT_GE(ConfigTables::rowCount(t.task), 10);
    // Row keys count from 1, so the loop includes rowCount itself.
    for (int k = 1; k <= ConfigTables::rowCount(t.task); ++k) {
        EXPECT_FALSE(ConfigTables::cellString(t.task, k, "name")->empty());
        int award = *ConfigTables::cellInt(t.task, k, "award");
        EXPECT_TRUE(award >= 10001 && award <= 10003) << "task " << k;
    }
    // The reward board draws from five lists, each with a rank-1 fallback.
    for (int type = 1; type <= 5; ++type) {
        // Counts the entries of one type and checks their numbering at once: in file order their
        // sids must run 1, 2, 3 without a gap or a repeat. Entries of other types may stand
        // between them.
        int rank = 0;
        for (const auto& e : t.弹球奖励) {
            if (e["type"] != type) continue;
            EXPECT_EQ(e["sid"], ++rank) << "type " << type;
        }
        EXPECT_GE(rank, 1) << "type " << type;
    }
    // Runs the generator itself on the shipped folder; an exit status of 0 is the only result that
    // passes.
    std::string cmd = std::string(TOVREL_TABLEGEN) + " --check " + TOVREL_ASSET_DIR + "/Config";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "assets/Config differs from what tools/tablegen makes";
}

TEST(ConfigTables, AMissingOrMalformedTableStopsTheLoadAndIsNamed) {
    std::string consume = *shipped().text("Config/consume");
    std::string fraction = consume;
    // The 11 characters are exactly "baimao":15, so the first such cell turns into 15.5 and stays
    // valid JSON, but is no longer an integer. The message expected below places it in row 4.
    fraction.replace(fraction.find("\"baimao\":15"), 11, "\"baimao\":15.5");
    struct Case {
        std::string path, text, message;
    };
    // Each message is only the beginning of the expected error. The cases go from a file that is
    // absent, through text that does not parse, to rows that are missing, misnumbered or of the
    // wrong kind.
    const Case cases[] = {
        {"Config/jumao", "<missing>", "table \"Config/jumao\" is missing"},
        {"Config/level", "{\"1\": {\"exp\": 1},", "table \"Config/level\" is not valid JSON"},
        {"Config/consume", fraction, "table \"Config/consume\" row \"4\" has no integer \"baimao\""},
        {"Config/任务",
         R"({"1":{"name":"a","described":"b","award":1},"3":{"name":"c","described":"d","award":1}})",
         "table \"Config/任务\" has row key \"3\"; rows must be numbered 1 to 2"},
        {"Config/experience", R"({"1":{"exp":5}})", "table \"Config/experience\" has 1 rows; rows 1 to 51"},
        {"Config/关卡配置", R"({"1":{"leveltype":12}})",
         "table \"Config/关卡配置\" row \"1\" has a rules type"},
        {"Config/弹球奖励", R"({"1":{}})", "table \"Config/弹球奖励\" must be a non-empty array"},
    };
    for (const Case& c : cases) {
        ConfigTables t;
        auto err = t.loadAll(from({{c.path, c.text}}));
        ASSERT_TRUE(err) << c.path;
        // rfind from position 0 succeeds only if the error begins with the message; whatever
        // follows is left open.
        EXPECT_EQ(err->rfind(c.message, 0), 0u) << *err;
        // The tables before the broken one stay loaded.
        EXPECT_EQ(ConfigTables::rowCount(t.boll_award), 150) << c.path;
    }
}

// A cell its reader would overflow on, or that makes no sense to it, is named with its range.
TEST(ConfigTables, ACellOutsideWhatItsReaderTakesStopsTheLoadAndIsNamed) {
    struct Case {
        const char* path;
        const char* cell;   // as shipped in row "3"
        const char* spoilt; // in its place
        const char* message;
    };
    // Several values sit one step past their range: 2147484 above 2147483, 3067834 above 3067833,
    // 251 above 250, and 0 where 1 is the least. Where only a minus sign is added, the case holds
    // whatever number is shipped there.
    const Case cases[] = {
        {"Config/jumao", "\"3\": {\"jumao\":4}", "\"3\": {\"jumao\":-5}",
         "row \"3\" has \"jumao\" -5 outside 1 to 2147483"},
        {"Config/jumao", "\"3\": {\"jumao\":4}", "\"3\": {\"jumao\":2147484}", "outside 1 to 2147483"},
        {"Config/level", "\"3\": {\"exp\":3}", "\"3\": {\"exp\":3067834}", "outside 1 to 3067833"},
        {"Config/level", "\"3\": {\"exp\":3}", "\"3\": {\"exp\":0}", "outside 1 to"},
        {"Config/experience", "\"3\": {\"exp\":", "\"3\": {\"exp\":-", "row \"3\" has \"exp\" -"},
        {"Config/consume", "\"3\": {\"baimao\":13", "\"3\": {\"baimao\":-13",
         "row \"3\" has \"baimao\" -13 outside 1 to 2147483647"},
        {"Config/consume", "\"huangmao\":1}", "\"huangmao\":251}", "has \"huangmao\" 251 outside 0 to 250"},
        {"Config/boll_award", "\"3\": {\"win_size\":30", "\"3\": {\"win_size\":0",
         "row \"3\" has \"win_size\" 0 outside 1 to 1000000"},
        {"Config/boll_award", "\"surpass\":51}", "\"surpass\":-51}",
         "has \"surpass\" -51 outside 0 to 10000"},
        {"Config/弹球奖励", "\"award\":", "\"award\":-", "has \"award\" -"},
    };
    for (const Case& c : cases) {
        std::string text = *shipped().text(c.path);
        // Finds the first match only. Cells written without a row key may therefore lie in any
        // row, and their messages name none.
        auto at = text.find(c.cell);
        // If a shipped table changes and the cell is gone, the test stops here and names it, since
        // replace() would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.path << " " << c.cell;
        text.replace(at, std::string(c.cell).size(), c.spoilt);
        ConfigTables t;
        auto err = t.loadAll(from({{c.path, text}}));
        ASSERT_TRUE(err) << c.path << " " << c.spoilt;
        // The error must open with the table's name; the cell and its range may come anywhere
        // after that.
        EXPECT_EQ(err->rfind(std::string("table \"") + c.path + "\"", 0), 0u) << *err;
        EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    }
}

TEST(ConfigTables, TheLoaderParsesOnceHoweverOftenItIsAsked) {
    // A copy, because the test deletes the tables halfway through and must not touch the shipped
    // ones.
    auto copy = coretest::freshFolder("assets");
    fs::copy(fs::path(TOVREL_ASSET_DIR) / "Config", copy / "Config");
    // Declared before the scene, which is handed a pointer to it, so it is destroyed after the
    // scene.
    engine::Resources res({copy});
    engine::Scene scene;
    scene.setService(&res);
    auto& config = scene.createNode("bg_map").addComponent<tovrel::JsonConfig>();
    config.initJson();
    EXPECT_TRUE(config.isInit);
    // Were the tables read again, the second and third calls would fail.
    fs::remove_all(copy / "Config");
    EXPECT_NO_THROW(config.initJson());
    EXPECT_NO_THROW(config.initJson());
    EXPECT_EQ(ConfigTables::rowCount(config.consume), 30);

    // A component that has not loaded yet must fail now. This proves the files are really out of
    // reach, so the calls above succeeded on the tables already held. The error is thrown and also
    // kept, and isInit stays false.
    auto& broken = scene.createNode("other").addComponent<tovrel::JsonConfig>();
    EXPECT_THROW(broken.initJson(), std::runtime_error);
    EXPECT_FALSE(broken.isInit);
    EXPECT_EQ(broken.加载错误, "table \"Config/boll_award\" is missing");
    fs::remove_all(copy);
}

TEST(ConfigTables, CellLookups) {
    auto doc = nlohmann::json::parse(R"({"1":{"a":3,"f":2.5,"s":"x"},"2":{"a":4},"3":{"a":5}})");
    EXPECT_EQ(ConfigTables::cellInt(doc, 1, "a"), 3);
    EXPECT_EQ(ConfigTables::cellInt(doc, 1, "f"), std::nullopt) << "an int column must hold integers";
    EXPECT_EQ(ConfigTables::cellInt(doc, 1, "s"), std::nullopt);
    EXPECT_EQ(ConfigTables::cellString(doc, 1, "s"), "x");
    // A row that does not exist gives no value, like a cell of the wrong type, and does not throw.
    EXPECT_EQ(ConfigTables::cellInt(doc, 4, "a"), std::nullopt);
    EXPECT_EQ(ConfigTables::rowOrLast(doc, 2), 2);
    // Unlike cellInt, rowOrLast clamps: past the end it gives the last row, 3, and below the start
    // the first.
    EXPECT_EQ(ConfigTables::rowOrLast(doc, 151), 3);
    EXPECT_EQ(ConfigTables::rowOrLast(doc, 0), 1);
}

TEST(ConfigTables, ExplorationLevelsPastTheTableRepeatItsOrder) {
    ConfigTables t;
    t.关卡配置 = nlohmann::json::parse(R"({"1":{"leveltype":1},"2":{"leveltype":5},"3":{"leveltype":11}})");
    // Levels past the end wrap round: 4 is row 1 again, and 8 is two rounds of three plus 2, so
    // row 2 with type 5. Levels below 1 do not wrap but take row 1; wrapped backwards, 0 would
    // give row 3 and type 11.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 5}, {3, 11}, {4, 1}, {8, 5}, {0, 1}, {-7, 1}};
    for (auto [level, type] : cases)
        EXPECT_EQ(t.关卡类型(level), type) << "level " << level;
}

} // namespace
