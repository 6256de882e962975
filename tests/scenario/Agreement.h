// What every dump of the main screen must show whatever was played — the roster's counts, its cats,
// the counters and the bank telling one story — and what of it a save must carry to the next run.
// Each check returns one line per fault, so that gtest cases and the soak monkey report alike.
#pragma once

#include "core/SaveFile.h"
#include "core/SaveRecord.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

using Faults = std::vector<std::string>;

inline constexpr const char* kKindKeys[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
// The roster's members that a reload must bring back unchanged.
inline constexpr const char* kPersistentKeys[] = {"mZhi",    "baimao",   "heimao", "lanmao",
                                                  "hongmao", "huangmao", "growUp", "拟态"};
// The store stops at thirty; prizes may bring a few more.
constexpr int kMostCats = 30 + 4;

inline Faults disagreements(const nlohmann::json& dump) {
    Faults out;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(what);
    };
    if (!dump.contains("Main_Jumao") || !dump.contains("MaoMoudle") || !dump.contains("cats"))
        return {"the dump has no roster, bank or cats"};
    const auto& mj = dump["Main_Jumao"];
    int counted = 0;
    for (const char* kind : kKindKeys)
        counted += mj[kind][1].get<int>();
    auto n = std::to_string(counted);
    expect(mj["maoSize"] == counted, "maoSize " + mj["maoSize"].dump() + " but the kinds count " + n);
    expect(dump["cats"].size() == static_cast<size_t>(counted),
           std::to_string(dump["cats"].size()) + " cats on the field but the kinds count " + n);
    expect(mj["mZhi"]["mao"] == counted,
           "mZhi.mao " + mj["mZhi"]["mao"].dump() + " but the kinds count " + n);
    expect(dump["MaoMoudle"]["maoNum"] == counted,
           "the bank shows " + dump["MaoMoudle"]["maoNum"].dump() + " cats but the kinds count " + n);
    expect(dump["MaoMoudle"]["food"] == mj["mZhi"]["ziyuan"],
           "the bank shows " + dump["MaoMoudle"]["food"].dump() + " but the roster holds " +
               mj["mZhi"]["ziyuan"].dump());
    expect(mj["mZhi"]["ziyuan"].get<int64_t>() >= 0, "negative resources " + mj["mZhi"]["ziyuan"].dump());
    expect(counted <= kMostCats, n + " cats: the store stops at the roster's limit");
    for (const auto& c : dump["cats"]) {
        int k = c["kind"], stars = c["星级"];
        expect(stars >= 0 && stars <= k + 1, "a cat of kind " + std::to_string(k) + " with " +
                                                 std::to_string(stars) + " stars, past full or below none");
    }
    return out;
}

// The persistent members as a dump shows them.
inline nlohmann::json persistentOf(const nlohmann::json& dump) {
    nlohmann::json out = nlohmann::json::object();
    if (!dump.contains("Main_Jumao")) return out;
    for (const char* key : kPersistentKeys)
        out[key] = dump["Main_Jumao"].value(key, nlohmann::json());
    // A kind's catgirls and cats; how many were away is not brought back, as a restart brings every
    // cat home free.
    for (const char* kind : kKindKeys)
        if (out[kind].is_array() && out[kind].size() == 3) out[kind].erase(2);
    return out;
}

// The same members as a save record holds them.
inline nlohmann::json persistentOf(const tovrel::SaveRecord& r) {
    nlohmann::json out = nlohmann::json::object();
    int cats = 0;
    for (int k = 0; k < tovrel::kKinds; ++k) {
        out[kKindKeys[k]] = {r.counts[k].x, r.counts[k].y};
        cats += r.counts[k].y;
    }
    out["mZhi"] = {{"ziyuan", r.ziyuan}, {"mao", cats}};
    out["growUp"] = r.growUp;
    out["拟态"] = r.拟态;
    return out;
}

// The main save record as the next run will find it.
struct SaveOnDisk {
    tovrel::SaveFile::State state = tovrel::SaveFile::State::Missing;
    tovrel::SaveRecord record;
    Faults faults; // why it could not be used whole
};

inline SaveOnDisk readSave(const std::filesystem::path& dataDir) {
    SaveOnDisk out;
    auto found = tovrel::SaveFile::read(engine::DataFolder(dataDir), "MaoXinxi");
    out.state = found.state;
    if (found.state != tovrel::SaveFile::State::Fine)
        out.faults.push_back("the save is not whole: " + (found.error.empty() ? "missing" : found.error));
    auto report = out.record.read(found.doc);
    if (!report.present) out.faults.push_back("the save holds no record");
    for (const auto& m : report.rejected)
        out.faults.push_back("the save's member " + m + " is unusable");
    return out;
}

// One line per persistent member that differs between two views.
inline Faults differences(const nlohmann::json& a, const nlohmann::json& b, const std::string& aName,
                          const std::string& bName) {
    Faults out;
    for (const char* key : kPersistentKeys) {
        auto x = a.value(key, nlohmann::json()), y = b.value(key, nlohmann::json());
        if (x != y)
            out.push_back(std::string(key) + ": " + x.dump() + " in " + aName + ", " + y.dump() + " in " +
                          bName);
    }
    return out;
}

} // namespace scenario
