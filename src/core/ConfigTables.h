// The nine read-only game tables: loaded once in a fixed order, checked for the shapes their
// readers rely on, and read cell by cell at the moment of use.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tovrel {

class ConfigTables {
public:
    nlohmann::json boll_award;
    nlohmann::json consume;
    nlohmann::json jumao;
    nlohmann::json experience;
    nlohmann::json level;
    nlohmann::json task;
    nlohmann::json 关卡奖励;
    nlohmann::json 弹球奖励;
    nlohmann::json 关卡配置;

    // Resource path → text; nullopt when there is no such resource.
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;
    // Loads the nine in order and stops at the first one that is missing, not JSON or not of
    // its shape; the ones before it stay loaded. The message names the table.
    std::optional<std::string> loadAll(const TextSource& text);
    // The same checks for one parsed table, by resource path ("Config/consume").
    static std::optional<std::string> checkShape(const std::string& path, const nlohmann::json& doc);
    static const std::vector<std::string>& paths();

    // document[decimal row][column] as a 32-bit int from a JSON integer, or a string.
    static std::optional<int32_t> cellInt(const nlohmann::json& doc, int row, const char* column);
    static std::optional<std::string> cellString(const nlohmann::json& doc, int row, const char* column);
    // Members of the top-level object.
    static int rowCount(const nlohmann::json& doc);
    // The row itself when present, else the last row (rows run 1…N without gaps); 1 below 1.
    static int rowOrLast(const nlohmann::json& doc, int row);

    // The rules type of an exploration level; levels past the table repeat its order.
    int 关卡类型(int 关卡等级) const;
};

} // namespace tovrel
