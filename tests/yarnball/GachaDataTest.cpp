// The board's table: bad rows named and skipped, and the draw that looks records up by rank.
#include "yarnball/gachaData.h"

#include <gtest/gtest.h>

namespace {

using tovrel::gachaData;
using tovrel::弹球数据;

TEST(GachaTable, BadRowsAreNamedAndSkippedTheRestLoads) {
    struct Case {
        const char* row;
        const char* problem; // empty: no message
        // How many records the case's own row adds; the good row appended behind it is counted
        // separately.
        size_t kept;
    };
    // An unknown type (9) is dropped without a message, while the other bad rows are named. A
    // number given as text counts as missing, and so does a rank too large for a 32-bit int.
    const Case cases[] = {
        {R"({"type":1,"award":5,"imageid":1,"pr":50,"sid":1})", "", 1},
        {R"({"type":9,"award":5,"imageid":1,"pr":50,"sid":1})", "", 0},
        {R"("not a row")", "row 1: not an object", 0},
        {R"({"type":1,"award":"5","imageid":1,"pr":50,"sid":1})", "row 1: \"award\" is missing", 0},
        {R"({"type":1,"imageid":1,"pr":50,"sid":1})", "row 1: \"award\" is missing", 0},
        {R"({"type":1,"award":5,"imageid":1,"pr":101,"sid":1})", "\"pr\" 101 is not a chance", 0},
        {R"({"type":1,"award":5,"imageid":1,"pr":50,"sid":0})", "\"sid\" 0 is not a rank", 0},
        {R"({"type":1,"award":5,"imageid":1,"pr":50,"sid":99999999999})", "\"sid\" is missing", 0},
    };
    for (const Case& c : cases) {
        gachaData d;
        std::vector<std::string> problems;
        // The tested row goes first, which is why the messages speak of row 1. The good row behind
        // it proves that loading goes on after a bad one.
        std::string text =
            std::string("[") + c.row + R"(,{"type":2,"award":1,"imageid":2,"pr":100,"sid":1}])";
        EXPECT_TRUE(d.加载弹球数据(text, &problems)) << c.row;
        size_t kept = 0;
        for (const auto& l : d.列表)
            kept += l.size();
        EXPECT_EQ(kept, c.kept + 1) << c.row << ": the good row after it always loads";
        if (*c.problem) {
            ASSERT_EQ(problems.size(), 1u) << c.row;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        } else {
            EXPECT_TRUE(problems.empty()) << c.row;
        }
    }
    gachaData d;
    std::vector<std::string> problems;
    // Text that is not an array, or not complete JSON, makes the whole load fail, unlike a bad
    // row. Each failure adds one message, hence two in the end.
    EXPECT_FALSE(d.加载弹球数据("{\"type\":1}", &problems));
    EXPECT_FALSE(d.加载弹球数据("[1,", &problems));
    EXPECT_EQ(problems.size(), 2u);
}

TEST(GachaTable, TheShippedTableLoadsCleanIntoFiveLists) {
    FILE* f = std::fopen(TOVREL_ASSET_DIR "/Config/弹球奖励.json", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    gachaData d;
    std::vector<std::string> problems;
    ASSERT_TRUE(d.加载弹球数据(text, &problems));
    EXPECT_TRUE(problems.empty());
    for (const auto& l : d.列表) {
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.front().sid, 1) << "every list falls back to a rank-1 record";
    }
}

// The arguments come in the order rank, chance, award, which is not the order the record stores
// them in.
弹球数据 rec(int sid, int pr, int award) {
    return {1, award, 1, 1, pr, sid};
}

TEST(GachaDraw, RanksAreLookedUpByTheirOwnRecordNotByPosition) {
    struct Case {
        const char* what;
        std::vector<弹球数据> list;
        int award; // the one result every draw gives
    };
    // Chances are 0 or 100, so the outcome does not depend on the random numbers. In the second
    // case rank 3 is tried first and fails, then rank 2 wins with 20 although it stands last in
    // the list. Rank 1 is the fallback even at chance 0.
    const Case cases[] = {
        {"the top rank wins when its chance is sure, wherever it sits", {rec(2, 100, 20), rec(1, 0, 10)}, 20},
        {"a rank whose chance is nil is passed over", {rec(1, 100, 10), rec(3, 0, 30), rec(2, 100, 20)}, 20},
        {"every draw failing gives the rank-1 record", {rec(2, 0, 20), rec(1, 0, 10)}, 10},
        {"of two rank-1 records the last one", {rec(1, 0, 10), rec(2, 0, 20), rec(1, 0, 11)}, 11},
        {"no rank 1 and no success: nothing", {rec(2, 0, 20), rec(3, 0, 30)}, 0},
        {"an empty list: nothing", {}, 0},
    };
    engine::Random rnd(7);
    for (const Case& c : cases)
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(gachaData::资源奖励计算(c.list, rnd).award, c.award) << c.what;
}

TEST(GachaDraw, EachRankKeepsItsOwnChance) {
    // Rank 2 at 30 % first, then rank 1 for the rest: about 3 in 10 draws give rank 2.
    std::vector<弹球数据> list{rec(1, 100, 10), rec(2, 30, 20)};
    engine::Random rnd(11);
    int top = 0;
    for (int i = 0; i < 4000; ++i)
        top += gachaData::资源奖励计算(list, rnd).award == 20;
    // With 4000 draws the standard deviation of the share is about 0.007, so 0.03 allows roughly
    // four of them.
    EXPECT_NEAR(top / 4000.0, 0.30, 0.03);
}

} // namespace
