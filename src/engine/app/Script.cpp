#include "engine/app/Script.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"

#include <charconv>
#include <fstream>
#include <spdlog/spdlog.h>
#include <sstream>

namespace engine {
namespace {

bool number(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// A year of frames: more is a typing slip, and would overflow the frame count.
constexpr int64_t kMostFrames = 60LL * 60 * 60 * 24 * 366;
// A swipe records every frame of its path.
constexpr int64_t kMostSwipeFrames = 60LL * 60 * 10;
// A thousand years.
constexpr int64_t kMostSeconds = 60LL * 60 * 24 * 366 * 1000;

bool count(const std::string& s, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0 && out <= kMostFrames;
}

// "+3d", "+90m", "-1h", "+30s" or "+30".
bool duration(const std::string& s, int64_t& seconds) {
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return false;
    int64_t scale = 1;
    std::string digits = s.substr(1);
    switch (digits.back()) {
    case 'd':
        scale = 86400;
        digits.pop_back();
        break;
    case 'h':
        scale = 3600;
        digits.pop_back();
        break;
    case 'm':
        scale = 60;
        digits.pop_back();
        break;
    case 's':
        digits.pop_back();
        break;
    default:
        break;
    }
    int64_t n = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || n < 0 || n > kMostSeconds / scale)
        return false;
    seconds = (s[0] == '-' ? -n : n) * scale;
    return true;
}

} // namespace

std::optional<ScriptPlayer> ScriptPlayer::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read script " + file.string();
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string(), error);
}

std::optional<ScriptPlayer> ScriptPlayer::parse(const std::string& text, const std::string& name,
                                                std::string* error) {
    ScriptPlayer p;
    uint64_t frame = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        auto bad = [&](const std::string& why) {
            if (error) *error = name + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        const std::string& cmd = w[0];
        ScriptAction a;
        a.line = lineNo;
        // Reads "[world] X Y" starting at w[i]; advances i past it.
        auto point = [&](size_t& i, ScriptAction& act) {
            if (i < w.size() && (w[i] == "world" || w[i] == "canvas")) act.world = w[i++] == "world";
            if (i + 1 >= w.size()) return false;
            bool ok = number(w[i], act.point.x) && number(w[i + 1], act.point.y);
            i += 2;
            return ok;
        };
        auto frames = [&](size_t i, int64_t& n) { return i < w.size() && count(w[i], n); };
        using K = ScriptAction::Kind;
        if (cmd == "wait") {
            int64_t n = 0;
            if (!frames(1, n) || w.size() != 2) return bad("wait needs a number of frames");
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            size_t i = 1;
            if (!point(i, a) || i != w.size()) return bad(cmd + " needs a point: [world] X Y");
            a.kind = cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Up;
            p.before_.emplace(frame, a);
        } else if (cmd == "tap" || cmd == "hold") {
            size_t i = 1;
            if (!point(i, a)) return bad(cmd + " needs a point: [world] X Y");
            int64_t n = 1;
            if (cmd == "hold" && (!frames(i++, n) || n < 1))
                return bad("hold needs a number of frames after the point");
            if (i != w.size()) return bad("too many values for " + cmd);
            a.kind = K::Down;
            p.before_.emplace(frame, a);
            a.kind = K::Up;
            p.before_.emplace(frame + static_cast<uint64_t>(n), a);
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "swipe") {
            size_t i = 1;
            ScriptAction from = a, to = a;
            if (!point(i, from)) return bad("swipe needs two points and a number of frames");
            to.world = from.world;
            if (i + 1 >= w.size() || !number(w[i], to.point.x) || !number(w[i + 1], to.point.y))
                return bad("swipe needs two points and a number of frames");
            i += 2;
            int64_t n = 0;
            if (!frames(i++, n) || n < 1 || n > kMostSwipeFrames || i != w.size())
                return bad("swipe needs a number of frames (1 to " + std::to_string(kMostSwipeFrames) + ")");
            from.kind = K::Down;
            p.before_.emplace(frame, from);
            for (int64_t k = 1; k <= n; ++k) {
                ScriptAction m = from;
                m.kind = k == n ? K::Up : K::Move;
                float t = static_cast<float>(k) / static_cast<float>(n);
                m.point = from.point + (to.point - from.point) * t;
                p.before_.emplace(frame + static_cast<uint64_t>(k), m);
            }
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "key") {
            if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "press"))
                return bad("key needs down, up or press and a key name");
            a.key = Input::keyFromName(w[2]);
            if (a.key == SDLK_UNKNOWN) return bad("unknown key \"" + w[2] + "\"");
            if (w[1] == "up") {
                a.kind = K::KeyUp;
                p.before_.emplace(frame, a);
            } else {
                a.kind = K::KeyDown;
                p.before_.emplace(frame, a);
                if (w[1] == "press") {
                    a.kind = K::KeyUp;
                    p.before_.emplace(++frame, a);
                }
            }
        } else if (cmd == "clock") {
            if (w.size() != 2) return bad("clock needs +N[d|h|m|s] or YYYY-MM-DDTHH:MM:SS");
            if (duration(w[1], a.seconds))
                a.kind = K::ClockJump;
            else if (DateTime::parse(w[1]))
                a.kind = K::ClockSet, a.text = w[1];
            else
                return bad("clock needs +N[d|h|m|s] or YYYY-MM-DDTHH:MM:SS");
            p.before_.emplace(frame, a);
        } else if (cmd == "screenshot" || cmd == "dump") {
            if (w.size() != 2) return bad(cmd + " needs a file name");
            a.kind = cmd == "dump" ? K::Dump : K::Screenshot;
            a.text = w[1];
            p.after_.emplace(frame, a);
        } else if (cmd == "pause" || cmd == "resume" || cmd == "quit") {
            if (w.size() != 1) return bad(cmd + " takes no values");
            a.kind = cmd == "pause" ? K::Pause : cmd == "resume" ? K::Resume : K::Quit;
            (a.kind == K::Quit ? p.after_ : p.before_).emplace(frame, a);
        } else {
            return bad("unknown command \"" + cmd + "\"");
        }
    }
    p.end_ = frame + 1;
    return p;
}

void ScriptPlayer::beforeFrame(Application& app, uint64_t frame) {
    auto [b, e] = before_.equal_range(frame);
    for (auto it = b; it != e; ++it) {
        const ScriptAction& a = it->second;
        Vec2 px = a.world ? app.worldToPixels({a.point.x, a.point.y, 0}) : app.canvasToPixels(a.point);
        using K = ScriptAction::Kind;
        switch (a.kind) {
        case K::Down:
            app.input().pointerDown(px);
            break;
        case K::Move:
            app.input().pointerMove(px);
            break;
        case K::Up:
            app.input().pointerUp(px);
            break;
        case K::KeyDown:
            app.input().keyDown(a.key);
            break;
        case K::KeyUp:
            app.input().keyUp(a.key);
            break;
        case K::ClockJump:
            app.scene().calendar().jump(a.seconds);
            break;
        case K::ClockSet: {
            auto t = DateTime::parse(a.text);
            auto& cal = app.scene().calendar();
            cal.jump(t->secondsSinceEpoch() - cal.now().secondsSinceEpoch());
            break;
        }
        case K::Pause:
            app.setPaused(true);
            break;
        case K::Resume:
            app.setPaused(false);
            break;
        default:
            break;
        }
    }
}

bool ScriptPlayer::afterFrame(Application& app, uint64_t frame) {
    bool ok = true;
    auto [b, e] = after_.equal_range(frame);
    for (auto it = b; it != e; ++it) {
        const ScriptAction& a = it->second;
        std::string err;
        using K = ScriptAction::Kind;
        if (a.kind == K::Screenshot && !app.saveScreenshot(a.text, &err)) ok = false;
        if (a.kind == K::Dump && !app.writeDump(a.text, &err)) ok = false;
        if (a.kind == K::Quit) app.requestQuit();
        if (!err.empty()) spdlog::error("script line {}: {}", a.line, err);
    }
    return ok;
}

} // namespace engine
