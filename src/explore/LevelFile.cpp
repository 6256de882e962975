/*
 * Turns level text into a grid of cell codes and a grid back into text. Parsing reads the three
 * header members first, because the size they give decides which of the other keys are cells. The
 * first problem met ends the parse through refuse, so a caller gets a whole level or none.
 */
#include "explore/LevelFile.h"

#include "engine/io/Json.h"

#include <charconv>

namespace tovrel {
namespace {

std::optional<LevelFile> refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// A cell key is a plain decimal index: "07" or "+7" would never be written by the editor.
std::optional<int> cellIndex(std::string_view key) {
    // Nine digits at most stay below the limit of an int, and a lone "0" passes the leading-zero
    // test.
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    // from_chars stops at the first character it cannot use, so without the end test "12a" would
    // read as cell 12.
    if (ec != std::errc{} || end != key.data() + key.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<LevelFile> LevelFile::parse(std::string_view text, std::string* error) {
    std::string why;
    auto doc = engine::json::parse(text, &why);
    if (!doc) return refuse(error, "not JSON: " + why);
    if (!doc->is_object()) return refuse(error, "not a JSON object");
    LevelFile level;
    for (auto [key, field] : {std::pair{"1001", &level.宽}, {"1002", &level.高}, {"type", &level.type}}) {
        auto v = engine::json::getInt(*doc, key);
        if (!v) return refuse(error, std::string("\"") + key + "\" is missing or not an integer");
        *field = *v;
    }
    // Each side is bounded before the product is taken, so the multiplication cannot overflow.
    if (level.宽 < 1 || level.高 < 1 || level.宽 > kMaxCells || level.高 > kMaxCells ||
        level.宽 * level.高 > kMaxCells)
        return refuse(error, "a " + std::to_string(level.宽) + " x " + std::to_string(level.高) +
                                 " grid is not 1 to " + std::to_string(kMaxCells) + " cells");
    level.cells.assign(static_cast<size_t>(level.宽 * level.高), 0);
    for (const auto& [key, value] : doc->items()) {
        if (key == "1001" || key == "1002" || key == "type") continue;
        // Other members and cells past the grid are never read, as the loader never walks them.
        auto index = cellIndex(key);
        // A 3 x 2 grid skips key "6" before its value is looked at, so a non-integer there does
        // not refuse the level.
        if (!index || *index >= level.宽 * level.高) continue;
        auto v = engine::json::asInt(value);
        if (!v) return refuse(error, "cell " + key + " is not an integer");
        level.cells[static_cast<size_t>(*index)] = *v;
    }
    return level;
}

std::string LevelFile::write() const {
    engine::json::OrderedJson doc = engine::json::OrderedJson::object();
    doc["1001"] = 宽;
    doc["1002"] = 高;
    doc["type"] = type;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != 0) doc[std::to_string(i)] = cells[i];
    return doc.dump();
}

} // namespace tovrel
