// Level files as outside data: what the loader accepts, and a clear reason for everything else.
#include "explore/LevelFile.h"

#include <gtest/gtest.h>

using tovrel::LevelFile;

TEST(LevelFile, ReadsSizesTypeAndCellsWithAbsentKeysPlain) {
    auto f = LevelFile::parse(R"({"1001":3,"1002":2,"type":9,"0":6,"4":104,"5":100})");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->宽, 3);
    EXPECT_EQ(f->高, 2);
    EXPECT_EQ(f->type, 9);
    EXPECT_EQ(f->cells, (std::vector<int>{6, 0, 0, 0, 104, 100}));
    EXPECT_EQ(f->code(1, 1), 104);
}

TEST(LevelFile, WritesWhatItReads) {
    auto f = LevelFile::parse(R"({"1001":4,"1002":4,"type":1,"3":17,"15":100,"9":0})");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->write(), R"({"1001":4,"1002":4,"type":1,"3":17,"15":100})");
}

TEST(LevelFile, IgnoresMembersTheLoaderNeverReads) {
    // Cells past the grid and foreign members are never walked, so they cannot break a level.
    auto f = LevelFile::parse(R"({"1001":2,"1002":2,"type":2,"4":6,"900":6,"name":"x","07":5,"3":101})");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cells, (std::vector<int>{0, 0, 0, 101}));
}

TEST(LevelFile, RefusesWhatNoBoardCanBeBuiltFrom) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "\"1001\""}, // blank text reads as an empty object
        {"{\"1001\":3", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"1002":3,"type":1})", "\"1001\""},
        {R"({"1001":3,"type":1})", "\"1002\""},
        {R"({"1001":3,"1002":3})", "\"type\""},
        {R"({"1001":"3","1002":3,"type":1})", "\"1001\""},
        {R"({"1001":3.5,"1002":3,"type":1})", "\"1001\""},
        {R"({"1001":0,"1002":3,"type":1})", "grid"},
        {R"({"1001":-4,"1002":3,"type":1})", "grid"},
        {R"({"1001":32,"1002":32,"type":1})", "grid"}, // the size keys cap a level at 1001 cells
        {R"({"1001":2147483647,"1002":2,"type":1})", "grid"},
        {R"({"1001":3,"1002":3,"type":1,"2":"6"})", "cell 2"},
        {R"({"1001":3,"1002":3,"type":1,"2":null})", "cell 2"},
        {R"({"1001":3,"1002":3,"type":1,"2":99999999999})", "cell 2"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(LevelFile::parse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " gave: " << why;
    }
}

TEST(LevelFile, AcceptsTheLargestGridTheKeysAllow) {
    EXPECT_TRUE(LevelFile::parse(R"({"1001":1001,"1002":1,"type":1})"));
    EXPECT_TRUE(LevelFile::parse(R"({"1001":7,"1002":143,"type":1})"));
    EXPECT_FALSE(LevelFile::parse(R"({"1001":2,"1002":501,"type":1})"));
}
