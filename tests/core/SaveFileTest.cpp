// The save envelope, and what survives of a damaged file.
#include "CoreFixture.h"

#include "engine/io/Base64.h"

#include <sys/stat.h>

using tovrel::SaveFile;
namespace fs = std::filesystem;
using State = SaveFile::State;

namespace {

std::string wrapped(const std::string& text) {
    return SaveFile::encode(text);
}

// The Chinese key checks that the text's own UTF-8 bytes are encoded, and that they come back
// usable as a key.
TEST(SaveFile, EnvelopeIsBomThenBase64OfTheUtf8Text) {
    std::string bytes = SaveFile::encode("{\"等级\":1}");
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(*engine::base64Decode(bytes.substr(3)), "{\"等级\":1}");

    // The mark is optional on reading: the same Base64 decodes with or without its first three
    // bytes.
    for (const std::string& file : {bytes, bytes.substr(3)}) {
        auto r = SaveFile::decode(file);
        EXPECT_EQ(r.state, State::Fine);
        EXPECT_EQ(r.doc["等级"], 1);
    }
}

TEST(SaveFile, DamagedFilesKeepWhatWasCompleteAndSayTheyAreDamaged) {
    // The cuts below are counted in bytes of this text: byte 12 is the comma after growUp, byte 26
    // the one after ziyuan, and byte 65 the one after baimao. Changing the record moves them, and
    // the kept lists with them.
    const std::string record =
        R"({"growUp":3,"ziyuan":"12","baimao":{"nitai":0,"len":2,"czlen":0},"outline":9})";
    std::string whole = wrapped(record);
    struct Case {
        const char* what;
        std::string bytes;
        State state;
        std::vector<std::string> kept;
    };
    // A member counts as kept once its value is complete. Cutting at 23 bytes stops inside the
    // value of ziyuan, and 45 bytes stop inside baimao, which is then dropped whole. The 77 bytes
    // make 104 Base64 characters; without the last 6 they still yield at least 72 bytes, which end
    // inside the name outline. The bad character comes after 37 Base64 characters, or 27 whole
    // bytes, just past the comma that closes ziyuan.
    const Case cases[] = {
        {"empty file", "", State::Fine, {}},
        {"only the mark", "\xEF\xBB\xBF", State::Fine, {}},
        {"not Base64", "\xEF\xBB\xBF{\"growUp\":3}", State::Unreadable, {}},
        {"Base64 of text that is not JSON", wrapped("hello, cat"), State::Unreadable, {}},
        {"JSON that is not an object", wrapped("[1,2,3]"), State::Unreadable, {}},
        {"JSON cut inside a member", wrapped(record.substr(0, 23)), State::Damaged, {"growUp"}},
        {"JSON cut inside a nested object",
         wrapped(record.substr(0, 45)),
         State::Damaged,
         {"growUp", "ziyuan"}},
        {"Base64 cut mid-group",
         whole.substr(0, whole.size() - 6),
         State::Damaged,
         {"growUp", "ziyuan", "baimao"}},
        {"garbage after the record",
         wrapped(record + "}}"),
         State::Damaged,
         {"growUp", "ziyuan", "baimao", "outline"}},
        {"a bad character in the Base64",
         whole.substr(0, 40) + "*" + whole.substr(40),
         State::Damaged,
         {"growUp", "ziyuan"}},
    };
    for (const Case& c : cases) {
        auto r = SaveFile::decode(c.bytes);
        EXPECT_EQ(r.state, c.state) << c.what;
        std::vector<std::string> keys;
        for (auto& [k, v] : r.doc.items())
            keys.push_back(k);
        // Both lists are sorted, so only which members survive is compared, not their order.
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> want = c.kept;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(keys, want) << c.what;
        // An error text accompanies each state other than Fine, and Fine carries none.
        EXPECT_EQ(r.error.empty(), c.state == State::Fine) << c.what;
    }
}

// A folder without the file reads as Missing, a state apart from the empty file, which is Fine.
TEST(SaveFile, WriteReadAndKeepAside) {
    auto dir = coretest::freshFolder("d");
    engine::DataFolder folder(dir);
    EXPECT_EQ(SaveFile::read(folder, "MaoXinxi").state, State::Missing);
    ASSERT_TRUE(SaveFile::write(folder, "MaoXinxi", R"({"growUp":1,"ziyuan":"5","outline":3})"));
    EXPECT_EQ(SaveFile::read(folder, "MaoXinxi").doc["growUp"], 1);

    // Damaged: the copy aside and the file in place are both the bytes as found.
    std::string cut = coretest::slurp(dir / "MaoXinxi").substr(0, 30);
    coretest::spit(dir / "MaoXinxi", cut);
    auto found = SaveFile::read(folder, "MaoXinxi");
    ASSERT_EQ(found.state, State::Damaged);
    auto aside = SaveFile::keepAside(folder, "MaoXinxi", found, "20240501-100000");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "MaoXinxi.unreadable-20240501-100000");
    EXPECT_EQ(coretest::slurp(*aside), cut);
    EXPECT_EQ(coretest::slurp(dir / "MaoXinxi"), cut);

    // Unreadable: moved aside, and a second one the same second gets its own name.
    coretest::spit(dir / "MaoXinxi", "nonsense!");
    // The stamp is the same as before on purpose, so the name from the first call is already
    // taken.
    auto second =
        SaveFile::keepAside(folder, "MaoXinxi", SaveFile::read(folder, "MaoXinxi"), "20240501-100000");
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *aside);
    EXPECT_EQ(coretest::slurp(*second), "nonsense!");
    EXPECT_FALSE(fs::exists(dir / "MaoXinxi"));
    fs::remove_all(dir);
}

TEST(SaveFile, KeepingADamagedFileAsideNeverTakesItFromItsPlace) {
    // A start at any moment must find the damaged record, the best save there is, in its place.
    auto dir = coretest::freshFolder("d");
    engine::DataFolder folder(dir);
    std::string cut = SaveFile::encode(R"({"growUp":1,"ziyuan":"5","outline":3})").substr(0, 30);
    coretest::spit(dir / "MaoXinxi", cut);
    // The inode tells a file left alone from one moved away and replaced by an identical copy,
    // which comparing bytes would miss. A failed stat gives 0.
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Taken before the read, so that neither reading nor keeping aside may swap the file
    // unnoticed.
    ino_t before = inode(dir / "MaoXinxi");
    auto found = SaveFile::read(folder, "MaoXinxi");
    ASSERT_EQ(found.state, State::Damaged);
    auto aside = SaveFile::keepAside(folder, "MaoXinxi", found, "20240501-100000");
    ASSERT_TRUE(aside);
    EXPECT_EQ(inode(dir / "MaoXinxi"), before) << "the file in place was never moved or rewritten";
    // A different inode means the copy is a file of its own and not a second link to the damaged
    // one.
    EXPECT_NE(inode(*aside), before);
    EXPECT_EQ(coretest::slurp(*aside), cut);
    fs::remove_all(dir);
}

} // namespace
