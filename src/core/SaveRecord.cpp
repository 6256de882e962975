/*
 * Turns the main record into ordered JSON and back, driven by tables that pair a key with a member
 * pointer and, for plain ints, a range. toJson and read walk the same tables, so one row serves
 * both directions. Reader checks the values and notes a bad one by name, while a missing one
 * passes silently. read takes the counts before the experience pairs but settles them afterwards,
 * because a lost count is rebuilt from the number of pairs.
 */
#include "core/SaveRecord.h"

#include "engine/io/Json.h"

#include <climits>

namespace tovrel {
namespace {

using R = SaveRecord;
// Bounds that admit every int: a member with both of them is checked for its type alone.
constexpr int kLow = INT_MIN, kHigh = INT_MAX;

struct IntMember {
    const char* key;
    // A pointer to member, so one static table serves whichever record is being written or read.
    int R::*field;
    int lo, hi;
};

// Members between the resource total and the automatic flags, in writing order.
const IntMember kDaily[] = {
    {"isOnePlay", &R::isOnePlay, 0, 1},
    {"preChushihua", &R::gameTime, 0, kHigh},
    {"gamesize", &R::gameSize, 1, kHigh},
    {"allgamesize", &R::总游戏时间, 0, kHigh},
    {"fengamesize", &R::分数时间, 0, 59},
    {"guanggaosize", &R::限制广告, kLow, kHigh},
    {"todayPlay", &R::curCZsize, kLow, kHigh},
    {"chaochu", &R::chaoCZsize, 0, kHigh},
    {"pksize", &R::pkSize, 0, kHigh},
    {"panduanmao", &R::猫数量, kLow, kHigh},
    {"panduanziyuan", &R::资源数量, kLow, kHigh},
    {"panduandengji", &R::等级判断, kLow, kHigh},
    {"panduanshijian", &R::总游戏时间判断, kLow, kHigh},
    {"panduannitai", &R::拟态判断, kLow, kHigh},
    {"panduannitaimao", &R::拟态猫判断, kLow, kHigh},
    {"guanggaocishu", &R::广告次数, kLow, kHigh},
    {"panduanguanggao", &R::广告数量, kLow, kHigh},
    {"tingzhi", &R::停止移动, 0, 1},
    {"tishi1", &R::tishi0, kLow, kHigh},
    {"tishi2", &R::tishi1, kLow, kHigh},
    {"zidong", &R::自动, kLow, kHigh},
    {"mainzhiyin", &R::主界面指引, kLow, kHigh},
    {"tanzhiyin", &R::弹球指引, kLow, kHigh},
    {"meirizengsong", &R::每日赠送, kLow, kHigh},
    {"diyicichuzheng", &R::第一次自动, kLow, kHigh},
    {"choujiang", &R::每日抽奖次数, 0, kHigh},
    {"choujiang1", &R::每日抽奖第一次, kLow, kHigh},
};

// Members after the automatic flags.
const IntMember kMultiplier[] = {
    {"shangciguanbi", &R::上次关闭分钟, kLow, kHigh},
    {"beishu", &R::倍数, 0, kHigh},
    {"beishutianshu", &R::倍数天数, 0, kHigh},
};

// A total past the 64-bit limits was once saturated there, so it loads as the limit, not as nothing.
std::optional<int64_t> totalFrom(const std::string& text) {
    // What follows is reached only when the text did not parse as a 64-bit number.
    if (auto v = engine::json::parseInt64(text)) return v;
    size_t first = text.starts_with('-') ? 1 : 0;
    // Empty text, a lone minus sign or a stray character is no number at all. Twenty nines pass
    // this check and load as INT64_MAX.
    if (text.size() == first || text.find_first_not_of("0123456789", first) != std::string::npos)
        return std::nullopt;
    return first ? INT64_MIN : INT64_MAX;
}

// Indexed by kind code − 1. The names are also the stems of the "zidong" and "exp" keys, so
// changing one loses three members of existing saves.
const char* const kKindNames[kKinds] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};

struct Progress {
    const char* key;
    int 探索关卡信息::*field;
};
// The order matters on reading too, since read stops at the first entry it cannot use.
const Progress kProgress[] = {
    {"1", &探索关卡信息::类型1},       {"2", &探索关卡信息::类型2}, {"3", &探索关卡信息::类型3},
    {"4", &探索关卡信息::类型4},       {"5", &探索关卡信息::类型5}, {"6", &探索关卡信息::类型6},
    {"8", &探索关卡信息::类型8},       {"9", &探索关卡信息::类型9}, {"11", &探索关卡信息::类型11},
    {"等级", &探索关卡信息::关卡等级},
};

// Pair keys: experience at i, stars at i + 1000; the per-kind cap keeps the two ranges apart.
static_assert(SaveRecord::kMostCatsPerKind < 1000);

// Checked access to the parsed document. It keeps references, so the document and the list of
// rejected names must outlive it.
class Reader {
public:
    Reader(const nlohmann::json& doc, std::vector<std::string>& rejected) : doc_(doc), rejected_(rejected) {}

    // The member's value when it is an int in range; a present member that is not is noted.
    std::optional<int> get(const nlohmann::json& obj, const std::string& key, int lo, int hi,
                           const std::string& name) const {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        auto v = engine::json::asInt(*it);
        if (v && *v >= lo && *v <= hi) return v;
        rejected_.push_back(name);
        return std::nullopt;
    }
    std::optional<int64_t> get64(const nlohmann::json& obj, const std::string& key, int64_t lo) const {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        std::optional<int64_t> v;
        // Unsigned values are tested first because is_number_integer is true for them as well, and
        // one above INT64_MAX would turn negative in the cast.
        if (it->is_number_unsigned()) {
            if (it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
                v = static_cast<int64_t>(it->get<uint64_t>());
        } else if (it->is_number_integer()) {
            v = it->get<int64_t>();
        }
        if (v && *v >= lo) return v;
        rejected_.push_back(key);
        return std::nullopt;
    }
    void into(const nlohmann::json& obj, const std::string& key, int lo, int hi, int& field,
              const std::string& name) const {
        // The field keeps its current value when the member is missing or rejected, which is how
        // defaults survive a bad save.
        if (auto v = get(obj, key, lo, hi, name)) field = *v;
    }
    void top(const IntMember& m, R& r) const { into(doc_, m.key, m.lo, m.hi, r.*m.field, m.key); }
    const nlohmann::json* object(const std::string& key) const {
        auto it = doc_.find(key);
        if (it == doc_.end()) return nullptr;
        if (it->is_object()) return &*it;
        // A member of the wrong type is noted here; the caller sees the same null as for a missing
        // one.
        rejected_.push_back(key);
        return nullptr;
    }

private:
    const nlohmann::json& doc_;
    std::vector<std::string>& rejected_;
};

} // namespace

nlohmann::ordered_json SaveRecord::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["growUp"] = growUp;
    j["nitai"] = 拟态;
    // Written as text, and read accepts nothing but a string here; a bare number would be
    // rejected.
    j["ziyuan"] = std::to_string(ziyuan);
    for (const auto& m : kDaily)
        j[m.key] = this->*m.field;
    // Only kinds that are switched on get a key, so a missing key is the normal form of "off".
    for (int k = 0; k < kKinds; ++k)
        if (自动出征[k]) j[std::string(kKindNames[k]) + "zidong"] = 1;
    for (const auto& m : kMultiplier)
        j[m.key] = this->*m.field;
    for (int k = 0; k < kKinds; ++k) {
        nlohmann::ordered_json c = nlohmann::ordered_json::object();
        c["nitai"] = counts[k].x;
        c["len"] = counts[k].y;
        c["czlen"] = counts[k].z;
        j[kKindNames[k]] = std::move(c);
    }
    nlohmann::ordered_json g = nlohmann::ordered_json::object();
    for (const auto& p : kProgress)
        g[p.key] = 关卡进度.*p.field;
    j["guanqiajindu"] = std::move(g);
    j["outline"] = outline;
    for (int k = 0; k < kKinds; ++k) {
        // A kind without pairs writes no "exp" member, which read takes as no pairs and not as
        // damage.
        if (exp[k].empty()) continue;
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        for (size_t i = 0; i < exp[k].size(); ++i) {
            // The third cat, i = 2, has its experience at "2" and its stars at "1002".
            e[std::to_string(i)] = exp[k][i].经验;
            e[std::to_string(i + 1000)] = exp[k][i].星级;
        }
        j[std::string(kKindNames[k]) + "exp"] = std::move(e);
    }
    return j;
}

SaveRecord::ReadReport SaveRecord::read(const nlohmann::json& doc) {
    ReadReport rep;
    // "growUp" is the sign that a record exists. Without it the function returns before touching a
    // field.
    if (!doc.is_object() || !doc.contains("growUp")) return rep;
    rep.present = true;
    Reader in(doc, rep.rejected);

    // A record that is present but whose growth is unusable starts the orange cat afresh.
    growUp = in.get(doc, "growUp", 0, kHigh, "growUp").value_or(0);
    in.into(doc, "nitai", 0, 3, 拟态, "nitai");
    if (auto it = doc.find("ziyuan"); it != doc.end()) {
        auto v = it->is_string() ? totalFrom(it->get_ref<const std::string&>()) : std::nullopt;
        if (v)
            ziyuan = *v;
        else
            rep.rejected.push_back("ziyuan");
    }
    for (const auto& m : kDaily)
        in.top(m, *this);
    for (int k = 0; k < kKinds; ++k) {
        std::string key = std::string(kKindNames[k]) + "zidong";
        // Zero or less leaves the flag as it is, so reading over a record whose flag is already
        // set does not clear it.
        if (auto v = in.get(doc, key, kLow, kHigh, key); v && *v > 0) 自动出征[k] = true;
    }
    for (const auto& m : kMultiplier)
        in.top(m, *this);

    // Marks the kinds whose "len" was present but unusable. A missing "len" is not marked, and the
    // count already here stands.
    std::array<bool, kKinds> countLost{};
    for (int k = 0; k < kKinds; ++k) {
        const nlohmann::json* c = in.object(kKindNames[k]);
        if (!c) continue;
        std::string name = kKindNames[k];
        in.into(*c, "nitai", 0, kMostCatsPerKind, counts[k].x, name + ".nitai");
        size_t before = rep.rejected.size();
        in.into(*c, "len", 0, kMostCatsPerKind, counts[k].y, name + ".len");
        // A longer list means that this very "len" was refused, as into itself returns nothing.
        countLost[k] = rep.rejected.size() != before;
        in.into(*c, "czlen", 0, kMostCatsPerKind, counts[k].z, name + ".czlen");
    }
    if (const nlohmann::json* g = in.object("guanqiajindu")) {
        for (const auto& p : kProgress) {
            auto v = in.get(*g, p.key, 0, kHigh, std::string("guanqiajindu.") + p.key);
            // Levels read before the gap are kept; the entries after it are not looked at and stay
            // as they were.
            if (!v) break;
            关卡进度.*p.field = *v;
        }
    }
    if (auto v = in.get64(doc, "outline", 0)) outline = *v;
    for (int k = 0; k < kKinds; ++k) {
        std::string name = std::string(kKindNames[k]) + "exp";
        const nlohmann::json* e = in.object(name);
        if (!e) continue;
        for (int i = 0; i < kMostCatsPerKind; ++i) {
            std::string at = name + "." + std::to_string(i);
            // Index k is kind code k + 1, so the bound k + 2 equals 满星 for that kind: 2 stars for
            // white, 6 for yellow.
            auto stars = in.get(*e, std::to_string(i + 1000), 0, k + 2, at);
            auto points = in.get(*e, std::to_string(i), 0, kHigh, at);
            // A pair's position stands for a cat, so reading ends at the first incomplete pair;
            // skipping it would shift later pairs onto the wrong cats. This is also the normal way
            // out after the last pair.
            if (!stars || !points) break;
            exp[k].push_back({*stars, *points});
        }
    }
    for (int k = 0; k < kKinds; ++k) {
        // A damaged count still leaves the pairs, one per cat: they say how many cats there were.
        if (countLost[k]) counts[k].y = static_cast<int>(exp[k].size());
        // No more catgirls or cats away than there are cats.
        counts[k].x = std::min(counts[k].x, counts[k].y);
        // Both limits must follow the repair of y. With "len" unusable, 4 pairs and "czlen" 6, y
        // becomes 4 and z is cut to 4.
        counts[k].z = std::min(counts[k].z, counts[k].y);
    }
    if (auto it = doc.find("xiaoguo"); it != doc.end()) {
        if (auto v = engine::json::asInt(*it))
            xiaoguo = *v;
        else
            rep.rejected.push_back("xiaoguo");
    }
    return rep;
}

} // namespace tovrel
