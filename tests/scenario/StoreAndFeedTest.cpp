// Scripted runs of the real `tovrel` on the shipped scene: the player fills the roster from the
// store, merges two full-star white cats into a black one and feeds the orange cat five points,
// all by pointer on the store buttons; the dump and the save it leaves must agree.
#include "ScenarioFixture.h"

#include "core/ConfigTables.h"

#include <set>

namespace {

using namespace scenario;

constexpr const char* kWhite = "115 1766";
constexpr const char* kBlack = "285 1766";
constexpr const char* kFeed = "965 1766";
constexpr int64_t kStart = 100000;

class Scenario : public Run {
protected:
    // Two white cats at full stars and plenty of resources.
    void prepareSave() {
        tovrel::SaveRecord r = gameInProgress(kStart);
        r.counts[0] = {0, 2, 0};
        r.exp[0] = {{2, 0}, {2, 0}};
        writeSave(r);
    }

    static nlohmann::json consume() { return readJson(fs::path(TOVREL_ASSET_DIR) / "Config/consume.json"); }
    static int orangePointPrice(int row) {
        return *tovrel::ConfigTables::cellInt(readJson(fs::path(TOVREL_ASSET_DIR) / "Config/jumao.json"), row,
                                              "jumao");
    }
    static int price(const char* column, int count) {
        return *tovrel::ConfigTables::cellInt(consume(), std::max(std::min(count, 30), 1), column);
    }
};

int kindCount(const nlohmann::json& dump, int kind) {
    int n = 0;
    for (const auto& c : dump["cats"])
        n += c["kind"] == kind;
    return n;
}

TEST_F(Scenario, FillTheRosterMergeIntoABlackCatAndFeedTheOrangeCat) {
    prepareSave();
    std::ostringstream script;
    script << "wait 5\n";
    // Two taps more than the roster has room for: the last ones meet the full roster.
    for (int i = 0; i < 30; ++i)
        script << "tap " << kWhite << "\nwait 1\n";
    script << "dump " << (dir / "full.json").string() << "\n";
    script << "tap " << kBlack << "\nwait 2\n";
    script << "hold " << kFeed << " 5\nwait 3\n";
    nlohmann::json end = run(script.str(), "play");
    nlohmann::json full = readJson(dir / "full.json");

    // Full roster: 30 cats, whites and any yellow cats the store's chance gave instead.
    ASSERT_TRUE(full.contains("Main_Jumao"));
    EXPECT_EQ(full["Main_Jumao"]["maoSize"], 30);
    EXPECT_EQ(full["Main_Jumao"]["提示文本"], "已达到最大上限, 请选择升级猫咪！");
    int whites = kindCount(full, 1), yellows = kindCount(full, 5);
    EXPECT_EQ(whites + yellows, 30);
    EXPECT_GT(whites, 20);
    int64_t paid = 0;
    for (int n = 2; n < whites; ++n)
        paid += price("baimao", n);
    EXPECT_EQ(full["Main_Jumao"]["mZhi"]["ziyuan"], kStart - paid);
    EXPECT_EQ(full["MaoMoudle"]["food"], kStart - paid);
    EXPECT_EQ(full["MaoMoudle"]["maoNum"], 30);
    EXPECT_EQ(full["Main_Jumao"]["prices"]["baimao"], price("baimao", whites));
    EXPECT_GT(price("baimao", whites), price("baimao", 2)) << "the price rose with the roster";

    // The merge: the two saved full-star whites become one black cat, paid at the black row 1 price.
    const auto& mj = end["Main_Jumao"];
    EXPECT_EQ(kindCount(end, 1), whites - 2);
    EXPECT_EQ(kindCount(end, 2), 1);
    EXPECT_EQ(mj["maoSize"], 29);
    EXPECT_EQ(mj["heimao"][1], 1.0);
    EXPECT_EQ(mj["baimao"][1], static_cast<double>(whites - 2));
    for (const auto& c : end["cats"]) {
        if (c["kind"] == 1) {
            EXPECT_EQ(c["星级"], 0) << "only the new whites are left";
        }
    }

    // Five feeding repeats of one point each, at the price of the row the growth stands on.
    EXPECT_EQ(mj["growUp"], 5);
    EXPECT_EQ(mj["level"], 3.0);
    int64_t total = kStart - paid - price("heimao", 0);
    for (int g = 0; g < 5; ++g)
        total -= orangePointPrice(std::max(g, 1));
    EXPECT_EQ(mj["mZhi"]["ziyuan"], total);
    EXPECT_EQ(end["MaoMoudle"]["显示"], std::to_string(total / 10000) + "万");

    // What was written loads back the same.
    nlohmann::json again = run("wait 2\n", "reload");
    for (const char* key :
         {"mZhi", "growUp", "拟态", "baimao", "heimao", "huangmao", "maoSize", "prices", "level"})
        EXPECT_EQ(again["Main_Jumao"][key], mj[key]) << key;
    ASSERT_EQ(again["cats"].size(), end["cats"].size());
    for (size_t i = 0; i < end["cats"].size(); ++i)
        for (const char* key : {"kind", "星级", "经验", "拟态"})
            EXPECT_EQ(again["cats"][i][key], end["cats"][i][key]) << "cat " << i << " " << key;
}

// Where the player sees cats: between the side buttons, below the counters and above the store.
bool inField(const nlohmann::json& cat) {
    float x = cat["position"][0], y = cat["position"][1];
    return std::abs(x) <= 3.6f && y >= -6.4f && y <= 5.4f;
}
// Behind the young orange cat, whose feet stand at (0, -0.3): at its feet a cat is drawn behind it.
bool behindTheOrangeCat(const nlohmann::json& cat) {
    float x = cat["position"][0], y = cat["position"][1];
    return std::abs(x) < 0.9f && y > -0.4f && y < 1.8f;
}

// Every cat the store makes, bought or merged, comes out in the field in front of the orange cat.
TEST_F(Scenario, BoughtAndMergedCatsComeOutWhereThePlayerSeesThem) {
    prepareSave();
    std::ostringstream script;
    script << "wait 5\ndump " << (dir / "start.json").string() << "\n";
    for (int i = 0; i < 28; ++i)
        script << "tap " << kWhite << "\nwait 2\ndump "
               << (dir / ("buy" + std::to_string(i) + ".json")).string() << "\nwait 10\n";
    script << "tap " << kBlack << "\nwait 2\n";
    nlohmann::json end = run(script.str(), "play");
    std::set<std::string> before = {"mao0", "mao1"}; // the saved whites, made where the orange cat stands
    auto check = [&](const nlohmann::json& dump, const std::string& when) {
        for (const auto& c : dump["cats"]) {
            EXPECT_TRUE(inField(c)) << when << ": " << c["name"] << " at " << c["position"];
            if (!before.count(c["name"])) {
                EXPECT_FALSE(behindTheOrangeCat(c))
                    << when << ": new " << c["name"] << " at " << c["position"];
            }
        }
        before.clear();
        for (const auto& c : dump["cats"])
            before.insert(c["name"]);
    };
    check(readJson(dir / "start.json"), "start");
    for (int i = 0; i < 28; ++i)
        check(readJson(dir / ("buy" + std::to_string(i) + ".json")), "purchase " + std::to_string(i));
    EXPECT_EQ(end["Main_Jumao"]["maoSize"], 29) << "two full-star whites merged into one black";
    EXPECT_EQ(kindCount(end, 2), 1);
    for (const auto& c : end["cats"])
        if (c["kind"] == 2) {
            EXPECT_TRUE(inField(c)) << c["position"];
            EXPECT_FALSE(behindTheOrangeCat(c)) << "the merged cat at " << c["position"];
        }
}

} // namespace
