// Feeds arbitrary bytes to the table checks as one of the nine tables (the first byte picks which).
// A table the checks accept must give every reader the cells it asks for: rows 1…N carry their
// integer columns, a row past the end reads the last one, and every level has a rules type.
#include "core/ConfigTables.h"

#include "engine/io/Json.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

using tovrel::ConfigTables;

// The integer columns the game reads, by table; rows 1…N must all have them once accepted.
const std::map<std::string, std::vector<const char*>>& intColumns() {
    static const std::map<std::string, std::vector<const char*>> m = {
        {"Config/boll_award", {"win_size", "surpass"}},
        {"Config/consume", {"baimao", "heimao", "lanmao", "hongmao", "huangmao"}},
        {"Config/jumao", {"jumao"}},
        {"Config/experience", {"exp"}},
        {"Config/level", {"exp"}},
        {"Config/任务", {"award"}},
        {"Config/关卡配置", {"leveltype"}},
    };
    return m;
}

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s accepted but %s\n", path.c_str(), why.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& paths = ConfigTables::paths();
    const std::string& path = paths[data[0] % paths.size()];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto doc = engine::json::parse(text);
    if (!doc || ConfigTables::checkShape(path, *doc)) return 0;

    int n = ConfigTables::rowCount(*doc);
    if (auto it = intColumns().find(path); it != intColumns().end())
        for (int row = 1; row <= n; ++row) {
            for (const char* column : it->second)
                if (!ConfigTables::cellInt(*doc, row, column))
                    fail(path, "row " + std::to_string(row) + " has no " + column);
            if (ConfigTables::rowOrLast(*doc, row + n) != n) fail(path, "a row past the end is not the last");
        }
    if (path == "Config/关卡配置") {
        ConfigTables tables;
        tables.关卡配置 = *doc;
        for (int level = -1; level <= n + 2; ++level)
            (void)tables.关卡类型(level); // throws, and so aborts the run, when a level has no rules type
    }
    return 0;
}
