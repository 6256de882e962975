/*
 * Turns the reward table's JSON into five lists, one per kind, and draws single records from them.
 * A bad row is passed over without stopping the load, and the lists are emptied first, so a text
 * that fails to parse leaves them all empty.
 */
#include "yarnball/gachaData.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace tovrel {
namespace {

// The order matters: the loop fills v[k] from kMembers[k], and the record is then built from v by
// index.
constexpr const char* kMembers[] = {"type", "award", "imageid", "pr", "sid"};

std::optional<int> whole(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer()) return std::nullopt;
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

bool gachaData::加载弹球数据(std::string_view text, std::vector<std::string>* problems) {
    for (auto& l : 列表)
        l.clear();
    auto say = [&](std::string line) {
        if (problems) problems->push_back(std::move(line));
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        say("config/弹球奖励: not a JSON array of rewards");
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& row = doc[i];
        std::string where = "config/弹球奖励 row " + std::to_string(i + 1);
        if (!row.is_object()) {
            say(where + ": not an object, skipped");
            continue;
        }
        int v[5];
        bool whole_row = true;
        for (int k = 0; k < 5; ++k) {
            auto got = whole(row, kMembers[k]);
            if (!got) {
                say(where + ": \"" + kMembers[k] + "\" is missing or not a whole number, skipped");
                whole_row = false;
                break;
            }
            v[k] = *got;
        }
        if (!whole_row) continue;
        // The kind serves as both id and type.
        弹球数据 d{v[0], v[1], v[0], v[2], v[3], v[4]};
        // Kinds outside the five lists have always been passed over.
        if (d.type < 1 || d.type > kKinds) continue;
        if (d.pr < 0 || d.pr > 100) {
            say(where + ": \"pr\" " + std::to_string(d.pr) + " is not a chance from 0 to 100, skipped");
            continue;
        }
        if (d.sid < 1) {
            say(where + ": \"sid\" " + std::to_string(d.sid) + " is not a rank from 1 up, skipped");
            continue;
        }
        列表[d.type - 1].push_back(d);
    }
    return true;
}

// Ranks count down from the list's length, so a record ranked above it is never drawn. A rank's
// chance applies only once the higher ones have failed: in a list of three with 10 for rank 3 and
// 30 for rank 2, rank 2 comes out 27 times in 100 on average. Rank 1 is the fallback even if its
// own draw fails.
弹球数据 gachaData::资源奖励计算(const std::vector<弹球数据>& 数据, engine::Random& rnd) {
    int n = static_cast<int>(数据.size());
    // Each chance belongs to the record that carries the rank, wherever it sits in the list.
    for (int a = n; a >= 1; --a)
        for (const 弹球数据& d : 数据)
            if (d.sid == a && rnd.range(0, 99) < d.pr) return d;
    const 弹球数据* last = nullptr;
    for (const 弹球数据& d : 数据)
        if (d.sid == 1) last = &d;
    return last ? *last : 弹球数据{};
}

} // namespace tovrel
