// Strict JSON readers and the compact writer used by save files, tables and scene data.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Empty or blank text is an empty object; anything unparsable is nullopt, with the reason in *error.
std::optional<Json> parse(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> parseOrdered(std::string_view text, std::string* error = nullptr);

// An int only from a JSON integer that fits 32 bits.
std::optional<int32_t> getInt(const Json& obj, std::string_view key);
std::optional<int32_t> getInt(const OrderedJson& obj, std::string_view key);
std::optional<int32_t> asInt(const Json& v);
std::optional<int32_t> asInt(const OrderedJson& v);
// A 64-bit count from a decimal string ("-12", "9000000000"); nothing else is accepted.
std::optional<int64_t> parseInt64(std::string_view text);
std::optional<int64_t> getInt64String(const OrderedJson& obj, std::string_view key);
std::optional<std::string> getString(const Json& obj, std::string_view key);
std::optional<std::string> getString(const OrderedJson& obj, std::string_view key);
std::optional<bool> getBool(const OrderedJson& obj, std::string_view key);

// Compact text with member order kept and every non-ASCII character as a \u escape.
std::string writeCompact(const OrderedJson& v);

// Lenient readers for scene data: a wrong or missing value gives the default.
float readFloat(const Json& j, const char* key, float def);
int readInt(const Json& j, const char* key, int def);
bool readBool(const Json& j, const char* key, bool def);
std::string readString(const Json& j, const char* key, const std::string& def = {});
Vec2 readVec2(const Json& j, const char* key, Vec2 def);
Vec3 readVec3(const Json& j, const char* key, Vec3 def);
// "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
Color readColor(const Json& j, const char* key, Color def);
std::optional<Color> parseColor(const Json& v);

} // namespace engine::json
