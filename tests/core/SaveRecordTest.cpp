// The main save record: member order and format, and the member-by-member reading of bad data.
#include "core/SaveRecord.h"

#include "engine/io/Json.h"

#include <gtest/gtest.h>

using tovrel::SaveRecord;

namespace {

// Written, serialised as the game does, parsed and read into a fresh record.
SaveRecord roundTrip(const SaveRecord& r) {
    // Passing through text rather than handing the document over directly also puts number formats
    // and escaped keys to the test.
    auto doc = nlohmann::json::parse(engine::json::writeCompact(r.toJson()));
    SaveRecord back;
    EXPECT_TRUE(back.read(doc).present);
    return back;
}

// The values obey the rules that read enforces, or the round trip would change them: no more
// catgirls than cats, a minute within the hour, a form no higher than 3, and at least 1 for
// gameSize.
SaveRecord busy() {
    SaveRecord r;
    r.growUp = 812;
    r.拟态 = 2;
    // 2147495993, just past what a signed 32-bit integer holds.
    r.ziyuan = (int64_t{1} << 31) + 12345;
    r.isOnePlay = 0;
    r.gameTime = 739000;
    r.gameSize = 42;
    r.总游戏时间 = 57;
    r.分数时间 = 33;
    r.pkSize = 17;
    r.curCZsize = -10;
    r.每日赠送 = -2;
    r.倍数 = 10;
    r.倍数天数 = 3;
    r.自动出征 = {true, false, false, true, false};
    // Each entry is nitai, len and czlen in that order. The len of 3 matches the three pairs in
    // exp[0], as the 1 in counts[4] matches the single pair in exp[4].
    r.counts[0] = {1, 3, 0};
    r.counts[4] = {0, 1, 1};
    // The first number is the level, and the nine after it are the counters.
    r.关卡进度 = {12, 3, 2, 2, 2, 1, 1, 1, 1, 1};
    r.outline = 1064169240;
    r.exp[0] = {{1, 5}, {2, 0}, {0, 7}};
    r.exp[4] = {{6, 0}};
    return r;
}

TEST(SaveRecord, EveryMemberSurvivesAWriteAndARead) {
    SaveRecord r = busy();
    SaveRecord back = roundTrip(r);
    EXPECT_EQ(back.ziyuan, 2147495993);
    // Comparing the two documents covers every member that is written, without listing the fields
    // here.
    EXPECT_EQ(back.toJson(), r.toJson());
    // The total is stored as decimal text, not as a JSON number, and read rejects a plain number
    // in its place.
    EXPECT_EQ(r.toJson()["ziyuan"], "2147495993");

    r.ziyuan = INT64_MAX;
    EXPECT_EQ(roundTrip(r).ziyuan, INT64_MAX);
}

// The names are compared unsorted, so the document has to keep insertion order. A plain
// nlohmann::json would sort them by name and fail here.
TEST(SaveRecord, MembersComeInTheWritersOrder) {
    const auto j = busy().toJson();
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items())
        keys.push_back(k);
    const std::vector<std::string> want = {
        "growUp", "nitai", "ziyuan", "isOnePlay", "preChushihua", "gamesize", "allgamesize", "fengamesize",
        "guanggaosize", "todayPlay", "chaochu", "pksize", "panduanmao", "panduanziyuan", "panduandengji",
        "panduanshijian", "panduannitai", "panduannitaimao", "guanggaocishu", "panduanguanggao", "tingzhi",
        "tishi1", "tishi2", "zidong", "mainzhiyin", "tanzhiyin", "meirizengsong", "diyicichuzheng",
        "choujiang", "choujiang1",
        // Only the kinds whose automatic expedition is on.
        "baimaozidong", "hongmaozidong", "shangciguanbi", "beishu", "beishutianshu", "baimao", "heimao",
        "lanmao", "hongmao", "huangmao", "guanqiajindu", "outline",
        // Only the kinds with cats.
        "baimaoexp", "huangmaoexp"};
    EXPECT_EQ(keys, want);
    // A kind without cats still writes its counts. Only its experience member is left out.
    EXPECT_EQ(j["heimao"].dump(), R"({"nitai":0,"len":0,"czlen":0})");
    // The counters' keys skip 7 and 10, and the level, first in the struct, is written last. The
    // compact writer escapes its non-ASCII name.
    EXPECT_EQ(engine::json::writeCompact(j["guanqiajindu"]),
              R"({"1":3,"2":2,"3":2,"4":2,"5":1,"6":1,"8":1,"9":1,"11":1,"\u7b49\u7ea7":12})");
}

// A pair holds stars first and experience second. Cat i writes its experience under key i and its
// stars under 1000 + i, so {1, 5} for cat 0 becomes "0":5 and "1000":1.
TEST(SaveRecord, ExperiencePairsInterleaveExperienceAndStars) {
    SaveRecord r;
    r.counts[0] = {0, 3, 0};
    r.exp[0] = {{1, 5}, {2, 0}, {0, 7}};
    EXPECT_EQ(r.toJson()["baimaoexp"].dump(), R"({"0":5,"1000":1,"1":0,"1001":2,"2":7,"1002":0})");
}

// growUp decides whether there is a record at all. Without it nothing is loaded, not even a total
// that is valid by itself.
TEST(SaveRecord, AbsentWithoutGrowth) {
    SaveRecord r;
    EXPECT_FALSE(r.read(nlohmann::json::object()).present);
    EXPECT_FALSE(r.read(nlohmann::json::parse(R"({"ziyuan":"500"})")).present);
    EXPECT_EQ(r.ziyuan, 0);
}

// Each case spoils one thing in an otherwise good record; only that thing stays as it was.
TEST(SaveRecord, ABadMemberCostsOnlyItself) {
    struct Case {
        const char* what;
        const char* patch; // merged over the good record
        const char* rejected;
        std::function<void(const SaveRecord&)> check;
    };
    // Values such as 5 and the row of ones differ from zero, so a field left untouched can be told
    // from one that was reset.
    SaveRecord before; // what the fields hold before the read
    before.gameSize = 5;
    before.关卡进度 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const Case cases[] = {
        {"total as a number", R"({"ziyuan":5000})", "ziyuan", [](auto& r) { EXPECT_EQ(r.ziyuan, 0); }},
        {"total that is not a number", R"({"ziyuan":"12ab"})", "ziyuan",
         [](auto& r) { EXPECT_EQ(r.ziyuan, 0); }},
        {"total with a sign", R"({"ziyuan":"+7"})", "ziyuan", [](auto& r) { EXPECT_EQ(r.ziyuan, 0); }},
        {"negative growth", R"({"growUp":-1})", "growUp", [](auto& r) { EXPECT_EQ(r.growUp, 0); }},
        {"form past the last", R"({"nitai":4})", "nitai", [](auto& r) { EXPECT_EQ(r.拟态, 0); }},
        {"fraction", R"({"gamesize":2.5})", "gamesize", [](auto& r) { EXPECT_EQ(r.gameSize, 5); }},
        {"no match played is 1, not 0", R"({"gamesize":0})", "gamesize",
         [](auto& r) { EXPECT_EQ(r.gameSize, 5); }},
        {"minute past the hour", R"({"fengamesize":75})", "fengamesize",
         [](auto& r) { EXPECT_EQ(r.分数时间, 0); }},
        {"negative entries", R"({"pksize":-3})", "pksize", [](auto& r) { EXPECT_EQ(r.pkSize, 3); }},
        {"text for a number", R"({"allgamesize":"9"})", "allgamesize",
         [](auto& r) { EXPECT_EQ(r.总游戏时间, 0); }},
        {"int beyond 32 bits", R"({"allgamesize":4294967296})", "allgamesize",
         [](auto& r) { EXPECT_EQ(r.总游戏时间, 0); }},
        {"last save before year 1", R"({"outline":-5})", "outline", [](auto& r) { EXPECT_EQ(r.outline, 0); }},
        {"one cat more of a kind than the roster holds", R"({"hongmao":{"nitai":0,"len":100,"czlen":0}})",
         "hongmao.len", [](auto& r) { EXPECT_EQ(r.counts[3].y, 0); }},
        {"more cats than a roster holds", R"({"baimao":{"nitai":0,"len":100000,"czlen":0}})", "baimao.len",
         [](auto& r) { EXPECT_EQ(r.counts[0].y, 0); }},
        {"count past the limit beside its pairs",
         R"({"baimao":{"nitai":3,"len":301,"czlen":0},"baimaoexp":{"0":1,"1000":1,"1":2,"1001":0}})",
         "baimao.len",
         [](auto& r) {
             // The count of 301 is refused, and the two complete pairs supply the number of cats
             // instead. The 3 catgirls are then cut to those 2.
             EXPECT_EQ(r.counts[0].y, 2);
             EXPECT_EQ(r.counts[0].x, 2) << "no more catgirls than cats";
         }},
        {"negative cat count", R"({"heimao":{"nitai":0,"len":-2,"czlen":0}})", "heimao.len",
         [](auto& r) { EXPECT_EQ(r.counts[1].y, 0); }},
        {"kind that is not an object", R"({"lanmao":7})", "lanmao",
         [](auto& r) { EXPECT_EQ(r.counts[2].y, 0); }},
        {"progress with a bad counter", R"({"guanqiajindu":{"1":4,"2":"x","3":7}})", "guanqiajindu.2",
         [](auto& r) {
             // Reading stops at the bad counter: 1 takes its new value, while 3 keeps the old one
             // although its 7 is well formed.
             EXPECT_EQ(r.关卡进度.类型1, 4);
             EXPECT_EQ(r.关卡进度.类型2, 1);
             EXPECT_EQ(r.关卡进度.类型3, 1);
         }},
        {"stars past full", R"({"baimaoexp":{"0":1,"1000":1,"1":4,"1001":3,"2":0,"1002":0}})", "baimaoexp.1",
         [](auto& r) {
             // The first kind is full at 2 stars, so the pair with 3 is refused. The pairs end
             // there, and the valid third one is dropped too.
             EXPECT_EQ(r.exp[0], (std::vector<tovrel::MaoExp>{{1, 1}}));
         }},
    };
    // The base record must load without any complaint, since each case expects its own member to
    // be the only one rejected.
    const auto good = nlohmann::json::parse(R"({"growUp":10,"nitai":0,"ziyuan":"0","isOnePlay":0,"gamesize":5,
        "baimao":{"nitai":0,"len":1,"czlen":0},"outline":0})");
    for (const Case& c : cases) {
        nlohmann::json doc = good;
        // A merge patch replaces the members it names and leaves the others, going down into
        // nested objects the same way.
        doc.merge_patch(nlohmann::json::parse(c.patch));
        // Every case starts from a new copy, so nothing loaded by one row reaches the next.
        SaveRecord r = before;
        auto rep = r.read(doc);
        EXPECT_TRUE(rep.present) << c.what;
        // The list must hold exactly this one name. A part of a nested member is named with a dot,
        // as in hongmao.len.
        EXPECT_EQ(rep.rejected, std::vector<std::string>{c.rejected}) << c.what;
        EXPECT_EQ(r.isOnePlay, 0) << c.what << ": the rest of the record still loads";
        c.check(r);
    }
}

// Digits too large for the type are still a valid total, so they saturate and are not reported,
// unlike "12ab". The cases sit one past each limit, far beyond both, and on the upper limit
// itself.
TEST(SaveRecord, ATotalPastThe64BitLimitsLoadsAsTheLimit) {
    const std::pair<const char*, int64_t> cases[] = {
        {"99999999999999999999", INT64_MAX}, {"9223372036854775808", INT64_MAX},
        {"-9223372036854775809", INT64_MIN}, {"-99999999999999999999", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
    };
    for (auto [text, total] : cases) {
        SaveRecord r;
        auto rep = r.read(nlohmann::json{{"growUp", 1}, {"ziyuan", text}});
        EXPECT_TRUE(rep.rejected.empty()) << text;
        EXPECT_EQ(r.ziyuan, total) << text;
    }
}

// A clock far ahead (or a game played for millennia) counts minutes past 32 bits; they come back whole.
TEST(SaveRecord, TheLastSaveMinuteKeepsEveryBit) {
    // Cut to 32 bits, the second value would come back as 0 and the third as 963996223, both of
    // which look like plausible minutes.
    for (int64_t minutes : {int64_t{1064169240}, int64_t{1} << 32, int64_t{5258963519}, INT64_MAX}) {
        SaveRecord w;
        w.outline = minutes;
        SaveRecord r;
        auto rep = r.read(nlohmann::json::parse(w.toJson().dump()));
        EXPECT_TRUE(rep.rejected.empty()) << minutes;
        EXPECT_EQ(r.outline, minutes);
    }
}

// Every cat the roster can hold loads with its pairs; one more of a kind is a damaged count, and
// the pairs past the bound are not read.
TEST(SaveRecord, CatsPerKindStopAtTheMostTheRosterHolds) {
    const int most = SaveRecord::kMostCatsPerKind;
    // At the bound, count and pairs agree. One above it, the count is refused and the number of
    // pairs read takes its place, so both rounds end with the same cats and differ only in what is
    // reported.
    for (int n : {most, most + 1}) {
        SaveRecord w;
        w.growUp = 1;
        w.counts[4] = {0, n, 0};
        // The fifth kind is full at 6 stars, so these pairs are at their limit and still valid.
        w.exp[4].assign(static_cast<size_t>(n), {6, 3});
        SaveRecord r;
        auto rep = r.read(nlohmann::json::parse(w.toJson().dump()));
        EXPECT_EQ(r.counts[4].y, most) << n;
        EXPECT_EQ(r.exp[4].size(), static_cast<size_t>(most)) << n;
        EXPECT_EQ(rep.rejected,
                  n > most ? std::vector<std::string>{"huangmao.len"} : std::vector<std::string>{})
            << n;
    }
}

TEST(SaveRecord, CountsAndFlagsFollowTheirRules) {
    SaveRecord r;
    // Set before the read, to show that the -1 for lanmao does not switch it off.
    r.自动出征[2] = true;
    auto doc = nlohmann::json::parse(R"({"growUp":0,
        "baimao":{"nitai":5,"len":2,"czlen":9},
        "heimao":{"len":4},
        "baimaozidong":1, "heimaozidong":0, "lanmaozidong":-1,
        "guanqiajindu":{"1":4,"2":5,"4":9},
        "xiaoguo":1})");
    // The document gives heimao only a len, so these ones show which counts are left as they were.
    r.counts[1] = {1, 1, 1};
    auto rep = r.read(doc);
    // Missing members and counts cut down to the number of cats are not damage, so nothing is
    // reported.
    EXPECT_TRUE(rep.rejected.empty());
    // Never more catgirls or cats away than cats; a member left out keeps its count.
    EXPECT_EQ(r.counts[0], (SaveRecord::Counts{2, 2, 2}));
    EXPECT_EQ(r.counts[1], (SaveRecord::Counts{1, 4, 1}));
    // A flag is switched on by the loader, never off.
    EXPECT_EQ(r.自动出征, (std::array<bool, 5>{true, false, true, false, false}));
    // Progress stops at the first missing counter.
    EXPECT_EQ(r.关卡进度.类型1, 4);
    EXPECT_EQ(r.关卡进度.类型2, 5);
    // Key 3 is missing, so the 9 under key 4 is not read either.
    EXPECT_EQ(r.关卡进度.类型3, 0);
    EXPECT_EQ(r.关卡进度.类型4, 0);
    EXPECT_EQ(r.xiaoguo, 1);
}

} // namespace
