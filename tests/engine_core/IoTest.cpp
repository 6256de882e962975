// Save-file plumbing: strict JSON reads, the compact writer, Base64, BOM,
// atomic writes, settings.
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the layers a save passes through: JSON and Base64 text, atomic file writes, copies set
// aside, settings kept between runs, and asset lookup confined to its root. Tests that touch the
// disk each make a TempDir, whose folder is named after the process and the running test, emptied
// on creation and deleted at scope exit. Most write real files with writeFileAtomic, then look at
// what is left in the folder, so a stray temporary shows up as a wrong count.
struct TempDir {
    fs::path path;
    TempDir() {
        // current_test_info() is null when no test is running, so a TempDir may only be made
        // inside a test body.
        path = fs::temp_directory_path() / ("tovrel-io-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died early may have left this folder behind, and its files would upset the
        // tests that count what is in it.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Json, IntsOnlyFromIntegersThatFit) {
    // 3.0 is stored as a float and true as a boolean, so neither passes as an int. 4294967296 is
    // 2^32, too large for 32 bits, while -2147483648 is the lowest value that fits.
    auto doc = *json::parse(R"({"a": 3, "b": 3.0, "c": "3", "d": 4294967296, "e": -2147483648, "f": true})");
    EXPECT_EQ(json::getInt(doc, "a"), 3);
    EXPECT_EQ(json::getInt(doc, "b"), std::nullopt);
    EXPECT_EQ(json::getInt(doc, "c"), std::nullopt);
    EXPECT_EQ(json::getInt(doc, "d"), std::nullopt);
    EXPECT_EQ(json::getInt(doc, "e"), -2147483648LL);
    EXPECT_EQ(json::getInt(doc, "f"), std::nullopt);
    EXPECT_EQ(json::getInt(doc, "missing"), std::nullopt);
    EXPECT_EQ(json::getInt(json::Json::array(), "a"), std::nullopt);
}

TEST(Json, SixtyFourBitCountsFromDecimalStrings) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {{"0", 0},
                 {"-12", -12},
                 {"9000000000", 9000000000LL},
                 {"9223372036854775807", INT64_MAX},
                 {"9223372036854775808", std::nullopt},
                 {"12a", std::nullopt},
                 {"", std::nullopt},
                 {"+5", std::nullopt},
                 {" 5", std::nullopt},
                 {"1e3", std::nullopt}};
    // The two longest cases sit on either side of the limit: 9223372036854775807 is the largest
    // 64-bit value, and one more must give nothing instead of wrapping.
    for (const auto& c : cases)
        EXPECT_EQ(json::parseInt64(c.text), c.value) << c.text;
}

TEST(Json, EmptyTextIsAnEmptyObjectAndGarbageIsAnError) {
    EXPECT_EQ(*json::parse(""), json::Json::object());
    EXPECT_EQ(*json::parse("  \n"), json::Json::object());
    std::string err;
    EXPECT_FALSE(json::parse("{\"a\":", &err));
    EXPECT_FALSE(err.empty());
}

TEST(Json, CompactWriterKeepsOrderAndEscapesNonAscii) {
    json::OrderedJson o;
    o["ziyuan"] = "50";
    o["mao"] = 1;
    o["类型1"] = 2;
    EXPECT_EQ(json::writeCompact(o), R"({"ziyuan":"50","mao":1,"\u7c7b\u578b1":2})");
    auto back = json::parseOrdered(json::writeCompact(o));
    EXPECT_EQ(back->begin().key(), "ziyuan");
    EXPECT_EQ((*back)["类型1"], 2);
}

TEST(Base64, RoundTripsAndRejectsWhatIsNotBase64) {
    // The lengths 0 to 6 go through each padding case twice. The last string passes its length
    // because it starts with a zero byte, which would otherwise end it at once.
    for (std::string s : std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar",
                                                  std::string("\0\xff\x10", 3)})
        EXPECT_EQ(base64Decode(base64Encode(s)), s);
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    // A line break inside the text is skipped, though other foreign characters such as ! are
    // refused.
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), "foobar");
    // In turn: missing padding, a foreign character, too much padding, padding before data,
    // padding at the front, and data after the padding.
    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zm=v", "=m9v", "Zm8=Zm8="})
        EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Bom, StrippedOnlyWhenPresent) {
    // The literal is split because a hex escape takes in all hex digits that follow, so \xBF
    // joined to abc would be read as one overlong escape.
    EXPECT_EQ(stripBom("\xEF\xBB\xBF"
                       "abc"),
              "abc");
    EXPECT_EQ(stripBom("abc"), "abc");
    EXPECT_EQ(stripBom("\xEF\xBB"), "\xEF\xBB");
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    TempDir dir;
    fs::path f = dir.path / "MaoXinxi";
    ASSERT_TRUE(writeFileAtomic(f, "old"));
    ASSERT_TRUE(writeFileAtomic(f, "new"));
    EXPECT_EQ(readFile(f), "new");
    // Two writes to the same name must leave one file; a forgotten temporary would make it 2 or 3.
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    std::string err;
    // The write does not create missing parent folders; it fails and says why in err.
    EXPECT_FALSE(writeFileAtomic(dir.path / "no-such-dir" / "x", "y", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(readFile(f), "new") << "a failed write keeps the old file";
}

TEST(Files, AtomicWriteNeverFollowsALinkPlantedBesideTheTarget) {
    TempDir dir;
    fs::path f = dir.path / "MaoXinxi";
    fs::path victim = dir.path / "victim";
    writeFileAtomic(victim, "precious");
    // At the fixed name older builds gave their temporary.
    fs::create_symlink(victim, dir.path / ("MaoXinxi.tmp-" + std::to_string(::getpid())));
    ASSERT_TRUE(writeFileAtomic(f, "new"));
    EXPECT_EQ(readFile(victim), "precious");
    // symlink_status looks at the entry itself, so this would fail if the target had become a link
    // to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f)));
    EXPECT_EQ(readFile(f), "new");
}

TEST(Files, StaleTemporariesOfGoneWritersAreRemovedAtStart) {
    TempDir dir;
    // The first id lies far above what Linux hands out, so it belongs to no process; the parent's
    // id stands for a writer that still runs.
    const std::string gone = "999999999", alive = std::to_string(::getppid());
    // A name counts as a temporary when it ends in .tmp-, a process id and, optionally, a dash
    // with six characters. "toolong" has seven and "x" is no id, so both files stay.
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"MaoXinxi.tmp-" + gone, true},
        {"newComponent.tmp-" + gone + "-a1B2c3", true},
        {"settings.json.tmp-" + alive + "-abcdef", false}, // a writer that is still running
        {"MaoXinxi.tmp-" + gone + "-toolong", false},
        {"MaoXinxi.tmp-x", false},
        {"MaoXinxi", false},
        {"MaoXinxi.unreadable-20240501-100000", false},
    };
    for (const auto& c : cases)
        writeFileAtomic(dir.path / c.name, "x");
    fs::create_directory(dir.path / ("folder.tmp-" + gone));
    // ensure() does the sweep, so the files have to be in place before this call.
    ASSERT_TRUE(DataFolder(dir.path).ensure());
    for (const auto& c : cases)
        EXPECT_EQ(!fs::exists(dir.path / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path / ("folder.tmp-" + gone))) << "only files are ours";
}

TEST(Files, CopyAsideLeavesTheFileInPlace) {
    TempDir dir;
    fs::path f = dir.path / "MaoXinxi";
    writeFileAtomic(f, "half a save");
    auto a = copyAside(f, "half a save", "100");
    // The same stamp as the first copy, so the second has to find another name.
    auto b = copyAside(f, "half a save", "100");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b) << "a second copy never replaces the first";
    EXPECT_EQ(readFile(*a), "half a save");
    EXPECT_EQ(readFile(*b), "half a save");
    EXPECT_EQ(readFile(f), "half a save");
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        files += e.is_regular_file();
    EXPECT_EQ(files, 3u) << "no temporary is left behind";
}

TEST(Files, MoveAsideKeepsEveryUnreadableCopy) {
    TempDir dir;
    fs::path f = dir.path / "MaoXinxi";
    writeFileAtomic(f, "junk1");
    auto a = moveAside(f, "100");
    // The move took the file away, so this creates it afresh before the second move with the same
    // stamp.
    writeFileAtomic(f, "junk2");
    auto b = moveAside(f, "100");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(readFile(*a), "junk1");
    EXPECT_EQ(readFile(*b), "junk2");
    EXPECT_FALSE(fs::exists(f));
}

TEST(Settings, FloatsAndIntsPersistByKeyAndTypes) {
    TempDir dir;
    Settings s(dir.path / "settings.json");
    s.setFloat("bgm", 1.0f);
    s.setFloat("effect", 0.25f);
    s.setInt("第一次", 1);
    ASSERT_TRUE(s.save());
    // A second object on the same path, so the values below can only come from the file.
    Settings t(dir.path / "settings.json");
    t.load();
    EXPECT_EQ(t.getFloat("bgm"), 1.0f);
    EXPECT_EQ(t.getFloat("effect"), 0.25f);
    EXPECT_EQ(t.getInt("第一次"), 1);
    // 1.0 has to be stored in a way that still marks it as a float, or it would come back as the
    // int 1 instead of the default -1.
    EXPECT_EQ(t.getInt("bgm", -1), -1) << "a float key is not an int";
    EXPECT_EQ(t.getFloat("missing"), 0.0f);
}

TEST(Settings, ABrokenFileIsKeptAsideAndDefaultsUsed) {
    TempDir dir;
    writeFileAtomic(dir.path / "settings.json", "{not json");
    Settings s(dir.path / "settings.json");
    s.load();
    EXPECT_FALSE(s.hasKey("bgm"));
    bool kept = false;
    // rfind with position 0 is a prefix test; the rest of the name is left open.
    for (auto& e : fs::directory_iterator(dir.path))
        kept |= e.path().filename().string().rfind("settings.json.unreadable-", 0) == 0;
    EXPECT_TRUE(kept);
}

} // namespace

#include "engine/io/Resources.h"

namespace {

TEST(Resources, TextByPathWithoutExtensionAndFolderCaseFolded) {
    TempDir dir;
    fs::create_directories(dir.path / "Config");
    writeFileAtomic(dir.path / "Config" / "弹球奖励.json", "\xEF\xBB\xBF{\"1\":{}}");
    writeFileAtomic(dir.path / "Config" / "level.json", "{}");
    Resources r({dir.path});
    EXPECT_EQ(r.text("Config/弹球奖励"), "{\"1\":{}}") << "the byte-order mark is dropped";
    EXPECT_EQ(r.text("config/弹球奖励"), "{\"1\":{}}");
    EXPECT_FALSE(r.text("Config/LEVEL")) << "file names stay exact";
    EXPECT_FALSE(r.text("../etc/passwd"));
    // Names come without their extension, with ASCII ahead of the Chinese name, as comparing UTF-8
    // bytes would order them.
    EXPECT_EQ(r.list("Config"), (std::vector<std::string>{"level", "弹球奖励"}));
    EXPECT_EQ(r.count("nothing"), 0u);
}

TEST(Resources, PathsFromDataNeverReachOutsideTheAssets) {
    TempDir dir;
    fs::path assets = dir.path / "assets", outside = dir.path / "outside";
    fs::create_directories(assets / "prefabs");
    fs::create_directories(outside);
    writeFileAtomic(assets / "prefabs" / "cat.json", "{}");
    writeFileAtomic(outside / "secret.json", "{\"secret\":1}");
    fs::create_symlink(outside / "secret.json", assets / "prefabs" / "link.json");
    fs::create_directory_symlink(outside, assets / "elsewhere");
    Resources r({assets});
    // The refused paths leave the root in different ways: an absolute path, .. after a real
    // folder, .. at the start, a linked file and a linked folder. Checking the text of the path
    // alone would let both links through.
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"prefabs/cat", true},
        {(outside / "secret").string(), false},
        {"prefabs/../../outside/secret", false},
        {"../outside/secret", false},
        {"prefabs/link", false},
        {"elsewhere/secret", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.text(c.path).has_value(), c.found) << c.path;
    std::string why;
    EXPECT_FALSE(confinedPath(assets, "/etc/passwd", &why));
    EXPECT_EQ(why, "is absolute");
    // Being inside the root is all that is asked here: neither levels nor 1.json exists, and the
    // joined path still comes back.
    EXPECT_EQ(confinedPath(assets, "levels/1.json"), assets / "levels" / "1.json")
        << "a file still to be written is inside too";
}

} // namespace
