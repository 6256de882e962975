// The SQL store: the shipped database copied once and then kept, statements composed from names
// the database knows and values that stay values, and the length checks of the composed statements.
#include "services/SqlHelper.h"

#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tovrel::SqlError;
using tovrel::SqlHelper;
using tovrel::SqlValue;

// Each test gets a fresh folder tree with two sides: `shipped`, holding the database as delivered,
// and `data`, where the player's copy belongs and which starts empty.
struct Store : ::testing::Test {
    // The test's name keeps the folders of different tests apart. `root` must stay the first
    // member, because `data` and `shipped` are initialised from it in declaration order.
    fs::path root =
        fs::temp_directory_path() /
        ("tovrel-store-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::DataFolder data{root / "data"};
    engine::Resources shipped{{root / "shipped"}};

    void SetUp() override {
        // Clears what an aborted earlier run may have left; a leftover copy in `data` would be
        // taken for the player's.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "shipped");
        // With null resources and the shipped folder as its data folder, the helper builds the
        // database in the very place `shipped` reads from. Its single row (1, 买猫, 0) is what the
        // tests count from.
        SqlHelper made("guide", nullptr, engine::DataFolder(root / "shipped"));
        made.CreateTable("引导", {"步骤", "名称", "完成"}, {"INTEGER", "TEXT", "INTEGER"});
        made.InsertValues("引导", {int64_t{1}, std::string("买猫"), int64_t{0}});
    }
    // Helpers are locals of the test bodies, so they are destroyed before their folder is removed.
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(Store, TheShippedFileIsCopiedOnceAndWritesSurviveTheNextStart) {
    {
        // The inner block ends this helper's life before the second one opens the same name, as a
        // restart would.
        SqlHelper db("guide", &shipped, data);
        ASSERT_TRUE(db.isOpen());
        db.UpdateValues("引导", {"完成"}, {int64_t{1}}, "步骤", "=", int64_t{1});
    }
    SqlHelper again("guide", &shipped, data);
    auto rows = again.ReadFullTable("引导");
    ASSERT_EQ(rows.rows.size(), 1u);
    // Column 2 is 完成: 1 is the update made before the restart, while a second copy would bring
    // back 0.
    EXPECT_EQ(rows.rows[0][2], SqlValue(int64_t{1})) << "the next start replaced the player's copy";
    auto shippedRows =
        SqlHelper("guide", nullptr, engine::DataFolder(root / "shipped")).ReadFullTable("引导");
    EXPECT_EQ(shippedRows.rows[0][2], SqlValue(int64_t{0})) << "the shipped file was written";
}

TEST_F(Store, HostileValuesAreStoredAsTheyAreAndChangeNothingElse) {
    SqlHelper db("guide", &shipped, data);
    // Quotes, comments, a column's name and a placeholder would each change a statement if pasted
    // into it. The last value needs its explicit length 3, or the string would end at the zero
    // byte.
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE 引导; --", "' OR '1'='1", "\"; DELETE FROM 引导; --", "名称", "?",
        std::string("a\0b", 3)};
    // Keys 10 to 15 stay clear of the shipped row's 1, so the range delete at the end can pick out
    // these rows alone.
    int64_t step = 10;
    for (const auto& v : hostile)
        db.InsertValues("引导", {step++, v, int64_t{0}});
    for (const auto& v : hostile) {
        // Exactly one match shows the value was compared as data: read as SQL, ' OR '1'='1 would
        // match other rows too.
        auto rows = db.ReadTable("引导", {"名称"}, {"名称"}, {"="}, {v});
        ASSERT_EQ(rows.rows.size(), 1u) << v;
        EXPECT_EQ(rows.rows[0][0], SqlValue(v));
    }
    // A hostile key value deletes nothing beyond its own (non-existent) match.
    db.DeleteValuesOR("引导", {"名称"}, {"="}, {std::string("' OR '1'='1' --")});
    EXPECT_EQ(db.ReadFullTable("引导").rows.size(), hostile.size() + 1);
    // The shipped row also has 完成 = 0, but its 步骤 of 1 fails the first condition. Joined by OR,
    // the two conditions would delete all seven rows.
    db.DeleteValuesAND("引导", {"步骤", "完成"}, {">=", "="}, {int64_t{10}, int64_t{0}});
    EXPECT_EQ(db.ReadFullTable("引导").rows.size(), 1u);
}

TEST_F(Store, NamesOperatorsAndTypesOutsideTheListsAreRefusedBeforeAnythingRuns) {
    SqlHelper db("guide", &shipped, data);
    using Call = std::function<void()>;
    // The lambdas share one open database and run only in the loop below, so damage done by one
    // call would still show in the row count after it.
    const std::vector<std::pair<const char*, Call>> refused = {
        {"table", [&] { db.ReadFullTable("引导; DROP TABLE 引导"); }},
        {"quoted table", [&] { db.ReadFullTable("\"引导\""); }},
        {"catalogue", [&] { db.ReadFullTable("sqlite_master"); }},
        {"column", [&] { db.ReadTable("引导", {"名称 FROM 引导; --"}, {}, {}, {}); }},
        {"where column", [&] { db.ReadTable("引导", {"*"}, {"1=1 OR 步骤"}, {"="}, {int64_t{1}}); }},
        {"operator", [&] { db.DeleteValuesOR("引导", {"步骤"}, {"= 1 OR 1 ="}, {int64_t{1}}); }},
        {"update key",
         [&] { db.UpdateValues("引导", {"完成"}, {int64_t{1}}, "步骤 OR 1", "=", int64_t{1}); }},
        {"update operator",
         [&] { db.UpdateValues("引导", {"完成"}, {int64_t{1}}, "步骤", "OR", int64_t{1}); }},
        {"new table name", [&] { db.CreateTable("t(x);DROP TABLE 引导;--", {"a"}, {"TEXT"}); }},
        {"new column name", [&] { db.CreateTable("新表", {"a TEXT, b"}, {"TEXT"}); }},
        {"column type", [&] { db.CreateTable("新表", {"a"}, {"TEXT); DROP TABLE 引导; --"}); }},
        {"two statements", [&] { db.ExecuteQuery("SELECT 1; DROP TABLE 引导"); }},
    };
    for (const auto& [what, call] : refused)
        EXPECT_THROW(call(), SqlError) << what;
    EXPECT_EQ(db.ReadFullTable("引导").rows.size(), 1u);
    // Lower-case types and Chinese names must pass, so the checks can't simply refuse everything
    // unusual.
    db.CreateTable("新表", {"名字", "数量"}, {"text", "integer"});
    EXPECT_EQ(db.ReadFullTable("新表").columns, (std::vector<std::string>{"名字", "数量"}));
}

TEST_F(Store, MismatchedListsFailWithTheirMessagesAndRunNothing) {
    SqlHelper db("guide", &shipped, data);
    // Returns a text even when nothing is thrown, so a call that wrongly succeeds fails the
    // comparison with "no error".
    auto message = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const SqlError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { db.InsertValues("引导", {int64_t{2}}); }), "values.Length!=fieldCount");
    EXPECT_EQ(message([&] {
                  db.UpdateValues("引导", {"完成", "名称"}, {int64_t{1}}, "步骤", "=", int64_t{1});
              }),
              "colNames.Length!=colValues.Length");
    // Only the operator count is off (two against one column and one value), yet the message names
    // all three comparisons.
    EXPECT_EQ(message([&] {
                  db.DeleteValuesAND("引导", {"步骤"}, {"=", "="}, {int64_t{1}});
              }),
              "colNames.Length!=colValues.Length || operations.Length!=colNames.Length || "
              "operations.Length!=colValues.Length");
    EXPECT_EQ(db.ReadFullTable("引导").rows.size(), 1u);
}

TEST_F(Store, AFileThatIsNoDatabaseFailsItsStatementsWithAMessage) {
    // Asserted, because without this file the test would exercise a missing database instead of an
    // unreadable one.
    ASSERT_TRUE(engine::writeFileAtomic(data.path("broken"), "this is not a database, only text"));
    SqlHelper db("broken", &shipped, data);
    EXPECT_THROW(db.ReadFullTable("引导"), SqlError);
    // A name that climbs out of the data folder leaves the helper constructed but closed, and its
    // statements must then throw.
    SqlHelper outside("../escape", &shipped, data);
    EXPECT_FALSE(outside.isOpen());
    EXPECT_THROW(outside.ReadFullTable("引导"), SqlError);
}

} // namespace
