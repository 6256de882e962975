/*
 * Loads the game's tables from JSON text and refuses one whose form or values its readers could
 * not use. One list of shapes drives it all: it gives the load order, the member each table is
 * stored in, and the rows, columns and ranges it must have. A table passes the structural checks
 * first and the value checks after them, because the latter read cells without testing for
 * absence. The static readers work on any document and report a missing cell as an empty result,
 * so they also serve the checks themselves.
 */
#include "core/ConfigTables.h"

#include "engine/io/Json.h"

#include <charconv>
#include <climits>
#include <stdexcept>

namespace tovrel {
namespace {

using nlohmann::json;

enum class Cell { Int, Text };
// An int cell's range is what its reader can take without overflow or a nonsense result.
struct Column {
    const char* name;
    Cell type;
    // A column listed without bounds takes the full int32 range, so only its type is checked.
    int32_t lo = INT32_MIN, hi = INT32_MAX;
};

// The orange cat's price is multiplied by its form's factor (up to 1000).
constexpr int32_t kMostJumao = INT32_MAX / 1000;
// A point of a cat's food: kind (up to 5) × 2, × 10 for a catgirl, × (stars + 1) up to 7.
constexpr int32_t kMostFoodExp = INT32_MAX / (5 * 2 * 10 * 7);
// Rows is an object keyed by row number, Array a non-empty list, and Any is accepted without a
// look at its contents.
enum class Top { Rows, Array, Any };
struct Shape {
    const char* path;
    // Says where loadAll stores the document, and also tells checkValues which table it has.
    json ConfigTables::*field;
    Top top;
    int minRows;
    std::vector<Column> columns;
};

const std::vector<Shape>& shapes() {
    // Load order; the minimum rows are what the readers ask for.
    static const std::vector<Shape> s = {
        {"Config/boll_award",
         &ConfigTables::boll_award,
         Top::Rows,
         150,
         // A target the match doubles in its other mode, and a percentage base.
         {{"win_size", Cell::Int, 1, 1000000}, {"surpass", Cell::Int, 0, 10000}}},
        {"Config/consume",
         &ConfigTables::consume,
         Top::Rows,
         30,
         // Prices, and the yellow cat's chance in 250.
         {{"baimao", Cell::Int, 1},
          {"heimao", Cell::Int, 1},
          {"lanmao", Cell::Int, 1},
          {"hongmao", Cell::Int, 1},
          {"huangmao", Cell::Int, 0, 250}}},
        {"Config/jumao", &ConfigTables::jumao, Top::Rows, 5000, {{"jumao", Cell::Int, 1, kMostJumao}}},
        // Levels 50 and 51 decide the form changes, so the rows must reach them.
        {"Config/experience", &ConfigTables::experience, Top::Rows, 51, {{"exp", Cell::Int, 1}}},
        {"Config/level", &ConfigTables::level, Top::Rows, 5, {{"exp", Cell::Int, 1, kMostFoodExp}}},
        {"Config/任务",
         &ConfigTables::task,
         Top::Rows,
         1,
         {{"name", Cell::Text}, {"described", Cell::Text}, {"award", Cell::Int}}},
        {"Config/关卡奖励", &ConfigTables::关卡奖励, Top::Any, 0, {}},
        {"Config/弹球奖励",
         &ConfigTables::弹球奖励,
         Top::Array,
         1,
         {{"type", Cell::Int},
          {"award", Cell::Int, 0},
          {"imageid", Cell::Int},
          {"pr", Cell::Int},
          {"sid", Cell::Int}}},
        {"Config/关卡配置", &ConfigTables::关卡配置, Top::Rows, 1, {{"leveltype", Cell::Int}}},
    };
    return s;
}

// A row key is the canonical decimal text of 1…n.
std::optional<int> rowNumber(const std::string& key, int n) {
    // Refusing a leading zero keeps "01" from standing for row 1, and nine digits at most always
    // fit an int.
    if (key.empty() || key[0] == '0' || key.size() > 9) return std::nullopt;
    int v = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    // The end pointer must reach the end of the key, or "12a" would pass as 12.
    if (r.ec != std::errc{} || r.ptr != key.data() + key.size() || v < 1 || v > n) return std::nullopt;
    return v;
}

// Returns the end of a sentence, such as "has no integer "exp""; the callers put the row or
// element in front.
std::optional<std::string> checkCells(const json& row, const std::vector<Column>& columns) {
    if (!row.is_object()) return "is not an object";
    for (const auto& c : columns) {
        auto it = row.find(c.name);
        // Stays empty for a text column, which therefore skips the range test below.
        std::optional<int32_t> v =
            it != row.end() && c.type == Cell::Int ? engine::json::asInt(*it) : std::nullopt;
        bool ok = it != row.end() && (c.type == Cell::Int ? v.has_value() : it->is_string());
        if (!ok)
            return std::string("has no ") + (c.type == Cell::Int ? "integer" : "text") + " \"" + c.name +
                   "\"";
        // Both bounds are allowed: with 0 to 250, a value of 250 passes and 251 is refused.
        if (v && (*v < c.lo || *v > c.hi))
            return std::string("has \"") + c.name + "\" " + std::to_string(*v) + " outside " +
                   std::to_string(c.lo) + " to " + std::to_string(c.hi);
    }
    return std::nullopt;
}

std::optional<std::string> checkRows(const Shape& s, const json& doc) {
    if (!doc.is_object()) return std::string("must be an object of rows");
    int n = static_cast<int>(doc.size());
    if (n < s.minRows)
        return "has " + std::to_string(n) + " rows; rows 1 to " + std::to_string(s.minRows) + " are needed";
    // The n keys are distinct and each must lie in 1 to n, so together they leave no gap. Keys "1"
    // and "3" make n 2, and "3" is refused.
    for (const auto& [key, row] : doc.items()) {
        if (!rowNumber(key, n))
            return "has row key \"" + key + "\"; rows must be numbered 1 to " + std::to_string(n);
        if (auto e = checkCells(row, s.columns)) return "row \"" + key + "\" " + *e;
    }
    return std::nullopt;
}

// Needs a document whose cells have already passed checkCells, since the optionals are
// dereferenced untested.
std::optional<std::string> checkValues(const Shape& s, const json& doc) {
    if (s.field == &ConfigTables::experience) {
        // Starts at row 2, the first with a row before it. Equal neighbours are refused too, so
        // the column rises strictly.
        for (int i = 2; i <= static_cast<int>(doc.size()); ++i)
            if (*ConfigTables::cellInt(doc, i, "exp") <= *ConfigTables::cellInt(doc, i - 1, "exp"))
                return "row \"" + std::to_string(i) + "\" does not rise above the row before";
    }
    if (s.field == &ConfigTables::关卡配置) {
        for (int i = 1; i <= static_cast<int>(doc.size()); ++i) {
            int t = *ConfigTables::cellInt(doc, i, "leveltype");
            if (t < 1 || t > 11) return "row \"" + std::to_string(i) + "\" has a rules type outside 1 to 11";
        }
    }
    if (s.field == &ConfigTables::弹球奖励) {
        // This table is an array, so its elements count from 0 while the rows of the others count
        // from 1.
        for (size_t i = 0; i < doc.size(); ++i) {
            int pr = *engine::json::getInt(doc[i], "pr");
            if (pr < 0 || pr > 100) return "element " + std::to_string(i) + " has a chance outside 0 to 100";
        }
    }
    return std::nullopt;
}

std::optional<std::string> check(const Shape& s, const json& doc) {
    std::optional<std::string> e;
    switch (s.top) {
    case Top::Any:
        return std::nullopt;
    case Top::Array:
        if (!doc.is_array() || doc.empty()) return std::string("must be a non-empty array");
        // Stops at the first bad element, so the message names the earliest one.
        for (size_t i = 0; i < doc.size() && !e; ++i)
            if (auto c = checkCells(doc[i], s.columns)) e = "element " + std::to_string(i) + " " + *c;
        break;
    case Top::Rows:
        e = checkRows(s, doc);
        break;
    }
    // The value checks run only when the structure gave no error, as they rely on it.
    return e ? e : checkValues(s, doc);
}

// The result points into doc, so it must not outlive it. Null means that the document is not an
// object, or that the row or column is absent.
const json* cell(const json& doc, int row, const char* column) {
    if (!doc.is_object()) return nullptr;
    auto r = doc.find(std::to_string(row));
    if (r == doc.end() || !r->is_object()) return nullptr;
    auto c = r->find(column);
    return c == r->end() ? nullptr : &*c;
}

} // namespace

// Built from the shapes once, so the names keep the load order and cannot drift from what is
// checked.
const std::vector<std::string>& ConfigTables::paths() {
    static const std::vector<std::string> p = [] {
        std::vector<std::string> out;
        for (const auto& s : shapes())
            out.push_back(s.path);
        return out;
    }();
    return p;
}

std::optional<std::string> ConfigTables::checkShape(const std::string& path, const json& doc) {
    for (const auto& s : shapes())
        if (path == s.path) return check(s, doc);
    return "is not one of the game's tables";
}

// Stops at the first failure. Each table is stored as soon as it passes, so those before the
// failing one are already in place by then.
std::optional<std::string> ConfigTables::loadAll(const TextSource& text) {
    for (const auto& s : shapes()) {
        const std::string name = std::string("table \"") + s.path + "\"";
        auto t = text(s.path);
        if (!t) return name + " is missing";
        std::string err;
        auto doc = engine::json::parse(*t, &err);
        if (!doc) return name + " is not valid JSON: " + err;
        if (auto e = check(s, *doc)) return name + " " + *e;
        // Moved only after the check, which still needs the document.
        this->*s.field = std::move(*doc);
    }
    return std::nullopt;
}

// An absent cell and one that asInt does not take as an integer both come back empty.
std::optional<int32_t> ConfigTables::cellInt(const json& doc, int row, const char* column) {
    const json* c = cell(doc, row, column);
    return c ? engine::json::asInt(*c) : std::nullopt;
}

std::optional<std::string> ConfigTables::cellString(const json& doc, int row, const char* column) {
    const json* c = cell(doc, row, column);
    if (!c || !c->is_string()) return std::nullopt;
    return c->get<std::string>();
}

int ConfigTables::rowCount(const json& doc) {
    return doc.is_object() ? static_cast<int>(doc.size()) : 0;
}

// With 30 rows, 0 gives 1 and 31 gives 30. An empty table has no last row, so a positive row comes
// back unchanged.
int ConfigTables::rowOrLast(const json& doc, int row) {
    int n = rowCount(doc);
    if (row < 1) return 1;
    return row > n && n > 0 ? n : row;
}

int ConfigTables::关卡类型(int 关卡等级) const {
    int n = rowCount(关卡配置);
    // Levels past the last row start again from the first: with 100 rows, level 100 reads row 100
    // and level 101 reads (101 - 1) % 100 + 1 = 1. The test for n also avoids a remainder by zero,
    // and levels below 1 read row 1.
    int row = n > 0 && 关卡等级 >= 1 ? (关卡等级 - 1) % n + 1 : 1;
    auto t = cellInt(关卡配置, row, "leveltype");
    if (!t)
        throw std::runtime_error("table \"Config/关卡配置\" has no rules type for level " +
                                 std::to_string(row));
    return *t;
}

} // namespace tovrel
