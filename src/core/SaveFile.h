// The save files' envelope (JSON text → UTF-8 → Base64, with a byte-order mark) and the reading
// of a damaged file: what can still be decoded is kept, and the caller learns that it was damaged.
#pragma once

#include "engine/io/Files.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tovrel {

class SaveFile {
public:
    // What a read found.
    enum class State {
        Missing,    // no file: a new game
        Fine,       // decoded and parsed completely
        Damaged,    // truncated or partly broken: the members that survived are in doc
        Unreadable, // nothing could be decoded
    };
    struct Read {
        State state = State::Missing;
        nlohmann::json doc = nlohmann::json::object();
        std::string bytes; // the file as found, for keeping it aside
        std::string error;
    };

    // Far above the largest record the game writes (every cat it can hold, with its pairs); a bigger
    // file is not read at all, so a damaged one cannot take the memory of many copies of itself.
    static constexpr std::uintmax_t kMostBytes = 1 << 20;

    // File bytes for a record text.
    static std::string encode(std::string_view text);
    // The record object in file bytes; a reader accepts them with or without the mark.
    static Read decode(std::string_view bytes);

    static bool write(const engine::DataFolder& folder, std::string_view name, std::string_view text,
                      std::string* error = nullptr);
    static Read read(const engine::DataFolder& folder, std::string_view name);
    // Keeps a damaged or unreadable file as "<name>.unreadable-<stamp>"; nullopt when it cannot. A
    // damaged file is copied and stays in place, an unreadable one is moved.
    static std::optional<std::filesystem::path> keepAside(const engine::DataFolder& folder,
                                                          std::string_view name, const Read& found,
                                                          std::string_view stamp);
};

} // namespace tovrel
