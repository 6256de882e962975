// Input scripts: timed pointer, key and clock actions, screenshots and dumps (docs/script.md).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Application;

struct ScriptAction {
    enum class Kind {
        Down,
        Move,
        Up,
        KeyDown,
        KeyUp,
        ClockJump,
        ClockSet,
        Screenshot,
        Dump,
        Pause,
        Resume,
        Quit
    };
    Kind kind{};
    bool world = false; // point in world units instead of canvas points
    Vec2 point;
    int key = 0;
    int64_t seconds = 0;
    std::string text; // file, or the time for ClockSet
    int line = 0;
};

class ScriptPlayer {
public:
    // Parses a script; nullopt with "file:line: reason" in *error when it is malformed.
    static std::optional<ScriptPlayer> parse(const std::string& text, const std::string& name,
                                             std::string* error);
    static std::optional<ScriptPlayer> load(const std::filesystem::path& file, std::string* error);

    // Actions due at the start of frame n (input, clock) and after it is drawn (screenshots, dumps).
    void beforeFrame(Application& app, uint64_t frame);
    bool afterFrame(Application& app, uint64_t frame); // false when an output failed
    // Whether an action of this kind is due after frame n (a screenshot needs that frame drawn).
    bool hasAfter(uint64_t frame, ScriptAction::Kind kind) const;
    // The frame after the last action: the run ends there unless --frames says otherwise.
    uint64_t endFrame() const { return end_; }

private:
    std::multimap<uint64_t, ScriptAction> before_, after_;
    uint64_t end_ = 0;
};

} // namespace engine
