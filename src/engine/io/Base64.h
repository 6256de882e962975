// Standard padded Base64 and the UTF-8 byte-order mark, as the save files use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view bytes);
// Whitespace is skipped; any other character outside the alphabet, or bad padding, is nullopt.
std::optional<std::string> base64Decode(std::string_view text);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline std::string_view stripBom(std::string_view s) {
    return s.substr(0, 3) == kUtf8Bom ? s.substr(3) : s;
}

} // namespace engine
