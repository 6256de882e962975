/*
 * Turns JSON text and values into plain C++ types without letting a parse error or a wrong type
 * throw at the caller. Lookups by key go through member(), and integers through intOf(), so the
 * Json and OrderedJson overloads keep the same rules. The get functions report a missing or unfit
 * value as nullopt, while the read functions put a caller's default in its place. Nothing is kept
 * between calls.
 */
#include "engine/io/Json.h"

#include <charconv>
#include <limits>

namespace engine::json {
namespace {

bool blank(std::string_view t) {
    for (char c : t)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Exceptions from the parser stop here and become nullopt, with their text in *error when the
// caller passed a string. On success *error is left untouched, so it can't serve as the success
// test.
template <class J> std::optional<J> parseAny(std::string_view text, std::string* error) {
    // The parser treats blank input as a syntax error, so it is answered before parsing.
    if (blank(text)) return J::object();
    try {
        return J::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Shared by asInt(), getInt() and readInt(). A float is refused even when whole: 3 gives 3, but
// 3.0 gives nullopt.
template <class J> std::optional<int32_t> intOf(const J& v) {
    if (!v.is_number_integer()) return std::nullopt;
    // The library stores non-negative literals as unsigned, and these must be range-checked as
    // such. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the check below.
    if (v.is_number_unsigned()) {
        auto u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    auto i = v.template get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(i);
}

// The pointer refers into obj, so it holds only while obj lives and is unchanged. A value that is
// not an object has no members and gives null like a missing key, which spares callers a check of
// their own.
template <class J> const J* member(const J& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

} // namespace

std::optional<Json> parse(std::string_view text, std::string* error) {
    return parseAny<Json>(text, error);
}
std::optional<OrderedJson> parseOrdered(std::string_view text, std::string* error) {
    return parseAny<OrderedJson>(text, error);
}

std::optional<int32_t> asInt(const Json& v) {
    return intOf(v);
}
std::optional<int32_t> asInt(const OrderedJson& v) {
    return intOf(v);
}
// A missing key, a wrong type and an out-of-range number all come back as nullopt; a caller that
// must tell them apart has to look at the object itself.
std::optional<int32_t> getInt(const Json& obj, std::string_view key) {
    auto* m = member(obj, key);
    return m ? intOf(*m) : std::nullopt;
}
std::optional<int32_t> getInt(const OrderedJson& obj, std::string_view key) {
    auto* m = member(obj, key);
    return m ? intOf(*m) : std::nullopt;
}

std::optional<int64_t> parseInt64(std::string_view t) {
    // Has to come before the first character is read below, since an empty view has none.
    if (t.empty()) return std::nullopt;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    if (*b == '+') return std::nullopt;
    int64_t v = 0;
    auto r = std::from_chars(b, e, v);
    // from_chars stops at the first character it can't use, so the end is checked too: "12a"
    // parses 12 but leaves r.ptr at the 'a' and is refused. A value beyond 64 bits sets r.ec.
    if (r.ec != std::errc{} || r.ptr != e) return std::nullopt;
    return v;
}

// The number must be stored as a JSON string: "5" is read, a bare 5 is not.
std::optional<int64_t> getInt64String(const OrderedJson& obj, std::string_view key) {
    auto* m = member(obj, key);
    if (!m || !m->is_string()) return std::nullopt;
    return parseInt64(m->get_ref<const std::string&>());
}

std::optional<std::string> getString(const Json& obj, std::string_view key) {
    auto* m = member(obj, key);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}
std::optional<std::string> getString(const OrderedJson& obj, std::string_view key) {
    auto* m = member(obj, key);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}
std::optional<bool> getBool(const OrderedJson& obj, std::string_view key) {
    auto* m = member(obj, key);
    if (!m || !m->is_boolean()) return std::nullopt;
    return m->get<bool>();
}

std::string writeCompact(const OrderedJson& v) {
    // Indent -1 puts everything on one line. The replace handler swaps invalid UTF-8 for U+FFFD,
    // where the default handler would throw.
    return v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

float readFloat(const Json& j, const char* key, float def) {
    auto* m = member(j, key);
    return m && m->is_number() ? m->get<float>() : def;
}
int readInt(const Json& j, const char* key, int def) {
    auto* m = member(j, key);
    if (!m || !m->is_number()) return def;
    if (auto i = intOf(*m)) return *i;
    // Floats are accepted here, unlike in getInt(), and lose their fraction: 2.9 gives 2 and -2.9
    // gives -2.
    return static_cast<int>(m->get<double>());
}
bool readBool(const Json& j, const char* key, bool def) {
    auto* m = member(j, key);
    return m && m->is_boolean() ? m->get<bool>() : def;
}
std::string readString(const Json& j, const char* key, const std::string& def) {
    auto* m = member(j, key);
    return m && m->is_string() ? m->get<std::string>() : def;
}

Vec2 readVec2(const Json& j, const char* key, Vec2 def) {
    auto* m = member(j, key);
    // Elements after the second are ignored, whatever their type.
    if (!m || !m->is_array() || m->size() < 2 || !(*m)[0].is_number() || !(*m)[1].is_number()) return def;
    return {(*m)[0].get<float>(), (*m)[1].get<float>()};
}

// Two numbers are enough, and z then comes from def: [1, 2] with a def.z of 5 gives (1, 2, 5). One
// non-number anywhere in the array, even past the third place, gives the whole default.
Vec3 readVec3(const Json& j, const char* key, Vec3 def) {
    auto* m = member(j, key);
    if (!m || !m->is_array() || m->size() < 2) return def;
    for (const auto& e : *m)
        if (!e.is_number()) return def;
    return {(*m)[0].get<float>(), (*m)[1].get<float>(), m->size() > 2 ? (*m)[2].get<float>() : def.z};
}

std::optional<Color> parseColor(const Json& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        unsigned value = 0;
        auto r = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
        // The parse must reach the end of the string, so "#12345g" is refused rather than read as
        // a shorter number.
        if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
        if (s.size() == 7) return Color::rgb(value);
        // With eight digits alpha is the low byte: "#ff800080" shifts down to the colour ff8000
        // and leaves 0x80, so alpha is 128 / 255, about 0.5.
        return Color::rgb(value >> 8, (value & 0xff) / 255.0f);
    }
    if (v.is_array() && v.size() >= 3) {
        for (const auto& e : v)
            if (!e.is_number()) return std::nullopt;
        // Array components are taken as they stand, without clamping, and a missing fourth one
        // means opaque.
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() > 3 ? v[3].get<float>() : 1};
    }
    return std::nullopt;
}

Color readColor(const Json& j, const char* key, Color def) {
    auto* m = member(j, key);
    if (!m) return def;
    return parseColor(*m).value_or(def);
}

} // namespace engine::json
