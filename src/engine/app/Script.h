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

// A pointer position: a fixed canvas or world point, or where a node shows when its command starts.
struct ScriptPoint {
    bool world = false; // point in world units instead of canvas points
    Vec2 point;
    std::string node; // a node path; when set, point and world are unused
};

struct ScriptAction {
    enum class Kind {
        Down,
        Move,
        Up,
        KeyDown,
        KeyUp,
        Wheel,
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
    int key = 0; // the key, or the wheel's notches
    int64_t seconds = 0;
    std::string text; // file, or the time for ClockSet
    int line = 0;
    // Pointer commands that name a node: their gesture, resolved to pixels at its first action, and how far
    // along from its start to its end this action is.
    int gesture = -1;
    float along = 0;
};

class ScriptPlayer {
public:
    // Parses a script; nullopt with "file:line: reason" in *error when it is malformed.
    static std::optional<ScriptPlayer> parse(const std::string& text, const std::string& name,
                                             std::string* error);
    static std::optional<ScriptPlayer> load(const std::filesystem::path& file, std::string* error);

    // Actions due at the start of frame n (input, clock) and after it is drawn (screenshots, dumps).
    // A node path that names no node ends the run there, and afterFrame reports the failure.
    void beforeFrame(Application& app, uint64_t frame);
    bool afterFrame(Application& app, uint64_t frame); // false when an output or a node path failed
    // Whether an action of this kind is due after frame n (a screenshot needs that frame drawn).
    bool hasAfter(uint64_t frame, ScriptAction::Kind kind) const;
    // The frame after the last action: the run ends there unless --frames says otherwise.
    uint64_t endFrame() const { return end_; }

private:
    struct Gesture {
        ScriptPoint from, to;
        Vec2 fromPx, toPx;
        bool resolved = false, failed = false;
    };
    // The pixel a pointer action goes to; nullopt (and the run failed) when a node path names no node.
    std::optional<Vec2> pointerPixel(Application& app, const ScriptAction& a);

    std::string name_;
    std::multimap<uint64_t, ScriptAction> before_, after_;
    std::vector<Gesture> gestures_;
    uint64_t end_ = 0;
    bool failed_ = false;
};

} // namespace engine
