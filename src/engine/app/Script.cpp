/*
 * Parses a text script of input commands and replays it against the running application. parse
 * keeps a running frame number and files each action under its frame, in before_ or after_.
 * beforeFrame feeds the first group to the input, the calendar and the pause state; afterFrame
 * takes screenshots, writes dumps and quits. Points that depend on the live scene are kept in
 * gestures_ and become pixels in pointerPixel when first played. If that fails, failed_ stops all
 * further actions before frames and makes afterFrame return false.
 */
#include "engine/app/Script.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <spdlog/spdlog.h>
#include <sstream>

namespace engine {
namespace {

// The whole word must be a number, so "12px" fails. from_chars ignores the locale and takes no
// leading plus sign.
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

// A minus sign parses but is then refused by the range test. out may have been written even when
// the result is false, so callers must test the result first.
bool count(const std::string& s, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0 && out <= kMostFrames;
}

// "+3d", "+90m", "-1h", "+30s" or "+30".
bool duration(const std::string& s, int64_t& seconds) {
    // Requiring two characters also guarantees that digits is not empty when back() reads its last
    // character.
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
    // Dividing the limit by scale, before multiplying, keeps the product from overflowing. For
    // days the limit is 31622400000 / 86400 = 366000, so "+366000d" passes and "+366001d" fails. A
    // lone "+d" has no digits left and fails too.
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || n < 0 || n > kMostSeconds / scale)
        return false;
    // "-1h" gives -3600 and "+90m" gives 5400. seconds is written only on success.
    seconds = (s[0] == '-' ? -n : n) * scale;
    return true;
}

// A line's words: whitespace separates them, "double quotes" keep a node name's spaces, # starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    bool quoted = false, inWord = false;
    for (char ch : line) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
        } else if (ch == '"') {
            // Marking the word as begun makes "" an empty word instead of nothing. A quote may
            // also open inside a word: Room/"Big Door" becomes the single word Room/Big Door.
            quoted = inWord = true;
        } else if (ch == '#') {
            break;
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            // The word is cleared after the move because a moved-from string has no specified
            // content.
            if (inWord) words.push_back(std::move(word)), word.clear(), inWord = false;
        } else {
            word += ch, inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return !quoted;
}

// The first node on the path whose every step is active: copies of a template share its name.
Node* activeOnPath(const std::vector<Node*>& level, const std::vector<std::string_view>& parts, size_t i) {
    for (Node* n : level) {
        if (n->name() != parts[i] || !n->activeSelf() || n->destroyed()) continue;
        if (i + 1 == parts.size()) return n;
        // If nothing matches below this node, the search goes on with its siblings. With two
        // active nodes named Row where only the second has an active Button, "Row/Button" finds
        // the second one's.
        if (Node* found = activeOnPath(n->children(), parts, i + 1)) return found;
    }
    return nullptr;
}

// "A/B" becomes {"A", "B"}, with the first part matched against the scene's roots. The parts are
// views into path and live only as long as this call.
Node* activeNode(const Scene& scene, std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        // For the last part slash is npos, and substr cuts the oversized length at the end of the
        // path.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return activeOnPath(scene.roots(), parts, 0);
}

// Where a finger would touch the node: a UI rectangle's centre, a collider's or sprite's centre through the
// main camera, or else the node's position.
Vec2 nodePixel(Application& app, const Node& n) {
    if (auto layout = ui::Canvas::layoutOf(n)) {
        const render::Rect& r = layout->rect;
        return layout->toPixels.apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
    Vec3 w = n.worldPosition();
    std::optional<Vec2> centre;
    // A collider takes precedence over a sprite. A sprite without a rectangle leaves centre empty,
    // and the node's own position is used.
    if (auto* collider = n.getComponent<physics::Collider2D>())
        centre = collider->offset();
    else if (auto* sprite = n.getComponent<render::SpriteRenderer>())
        if (auto r = sprite->localRect()) centre = Vec2{r->x + r->w * 0.5f, r->y + r->h * 0.5f};
    if (centre) {
        // The centre is in the node's local space, so the world matrix applies its position,
        // rotation and scale. Only x and y are replaced; w keeps the node's depth.
        Vec2 p = n.worldMatrix().apply(*centre);
        w.x = p.x, w.y = p.y;
    }
    return app.worldToPixels(w);
}

} // namespace

std::optional<ScriptPlayer> ScriptPlayer::load(const std::filesystem::path& file, std::string* error) {
    // Binary mode leaves line ends as they are; a carriage return before the newline is whitespace
    // to splitWords.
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
    p.name_ = name;
    // The frame the next command falls on. wait, tap, hold, swipe and a key press move it on;
    // other commands act on the current frame and leave it there.
    uint64_t frame = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // The first bad line ends the whole parse, with a message of the form name:line: reason.
        auto bad = [&](const std::string& why) {
            if (error) *error = name + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        std::vector<std::string> w;
        if (!splitWords(raw, w)) return bad("a quote is not closed");
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        ScriptAction a;
        a.line = lineNo;
        // Reads "[world] X Y" or "node PATH" starting at w[i]; advances i past it.
        auto point = [&](size_t& i, ScriptPoint& at) {
            if (i + 1 < w.size() && w[i] == "node") {
                at.node = w[i + 1];
                i += 2;
                return !at.node.empty();
            }
            // Without a prefix, at.world keeps what the caller set, which lets swipe pass its
            // first point's space on to the second.
            if (i < w.size() && (w[i] == "world" || w[i] == "canvas")) at.world = w[i++] == "world";
            if (i + 1 >= w.size()) return false;
            bool ok = number(w[i], at.point.x) && number(w[i + 1], at.point.y);
            i += 2;
            return ok;
        };
        // Pointer actions of one command; one that names a node or mixes canvas and world points becomes a
        // gesture, its ends turned into pixels when it starts.
        auto pointer = [&](const ScriptPoint& from, const ScriptPoint& to) {
            // Plain points need no scene, so the action carries the point itself. Only from is
            // stored here; swipe works out its later points on its own.
            if (from.node.empty() && to.node.empty() && from.world == to.world) {
                a.world = from.world, a.point = from.point;
                return;
            }
            // Actions copied from a share this index, so the down, moves and up of one command use
            // the same pair of pixels.
            a.gesture = static_cast<int>(p.gestures_.size());
            Gesture& g = p.gestures_.emplace_back();
            g.from = from, g.to = to;
        };
        auto frames = [&](size_t i, int64_t& n) { return i < w.size() && count(w[i], n); };
        using K = ScriptAction::Kind;
        if (cmd == "wait") {
            int64_t n = 0;
            if (!frames(1, n) || w.size() != 2) return bad("wait needs a number of frames");
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            size_t i = 1;
            ScriptPoint at;
            if (!point(i, at) || i != w.size()) return bad(cmd + " needs a point: [world] X Y or node PATH");
            pointer(at, at);
            a.kind = cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Up;
            p.before_.emplace(frame, a);
        } else if (cmd == "tap" || cmd == "hold") {
            size_t i = 1;
            ScriptPoint at;
            if (!point(i, at)) return bad(cmd + " needs a point: [world] X Y or node PATH");
            int64_t n = 1;
            // tap keeps n at 1 and never reads a count. For hold, i++ steps past the count so that
            // the next check can spot surplus words.
            if (cmd == "hold" && (!frames(i++, n) || n < 1))
                return bad("hold needs a number of frames after the point");
            if (i != w.size()) return bad("too many values for " + cmd);
            pointer(at, at);
            a.kind = K::Down;
            p.before_.emplace(frame, a);
            a.kind = K::Up;
            p.before_.emplace(frame + static_cast<uint64_t>(n), a);
            // "hold 10 20 30" at frame 5 presses on 5 and releases on 35, and the next command
            // also starts on 35.
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "swipe") {
            size_t i = 1;
            ScriptPoint from, to;
            if (!point(i, from)) return bad("swipe needs two points and a number of frames");
            // "swipe world 1 2 3 4 30" thus has both ends in world units. After a node, bare
            // numbers are canvas units.
            to.world = from.world && from.node.empty();
            if (!point(i, to)) return bad("swipe needs two points and a number of frames");
            int64_t n = 0;
            if (!frames(i++, n) || n < 1 || n > kMostSwipeFrames || i != w.size())
                return bad("swipe needs a number of frames (1 to " + std::to_string(kMostSwipeFrames) + ")");
            pointer(from, to);
            ScriptAction start = a;
            start.kind = K::Down;
            p.before_.emplace(frame, start);
            // With n = 4 the press is on the starting frame, moves follow at 0.25, 0.5 and 0.75 of
            // the way, and the release lands on the fourth frame after it, at the end point.
            for (int64_t k = 1; k <= n; ++k) {
                ScriptAction m = start;
                m.kind = k == n ? K::Up : K::Move;
                float t = static_cast<float>(k) / static_cast<float>(n);
                // A plain swipe can store the finished point. A gesture stores only the fraction,
                // since its ends are not known until it plays.
                if (m.gesture < 0)
                    m.point = from.point + (to.point - from.point) * t;
                else
                    m.along = t;
                p.before_.emplace(frame + static_cast<uint64_t>(k), m);
            }
            frame += static_cast<uint64_t>(n);
        } else if (cmd == "wheel") {
            size_t i = 2;
            ScriptPoint at;
            auto n = w.size() > 1 ? json::parseInt64(w[1]) : std::nullopt;
            // The tests run left to right: n is checked before it is read, and point() advances i
            // before i is compared with the word count.
            if (!n || *n < -100 || *n > 100 || *n == 0 || !point(i, at) || i != w.size())
                return bad("wheel needs a number of notches (-100 to 100, not 0) and a point");
            pointer(at, at);
            a.kind = K::Wheel;
            // The notches travel in the key field, and beforeFrame turns them back into a float.
            a.key = static_cast<int>(*n);
            p.before_.emplace(frame, a);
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
                    // A press at frame 5 is released at 6, where the next command starts, so the
                    // key stays down for one whole frame.
                    p.before_.emplace(++frame, a);
                }
            }
        } else if (cmd == "clock") {
            if (w.size() != 2) return bad("clock needs +N[d|h|m|s] or YYYY-MM-DDTHH:MM:SS");
            // A duration must start with a sign, so a date fails here and falls through to the
            // date parser.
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
            // Filed to run after the frame, so the file shows the state that frame ended with.
            p.after_.emplace(frame, a);
        } else if (cmd == "pause" || cmd == "resume" || cmd == "quit") {
            if (w.size() != 1) return bad(cmd + " takes no values");
            // quit waits until its frame has run, while pause and resume take effect before it.
            a.kind = cmd == "pause" ? K::Pause : cmd == "resume" ? K::Resume : K::Quit;
            (a.kind == K::Quit ? p.after_ : p.before_).emplace(frame, a);
        } else {
            return bad("unknown command \"" + cmd + "\"");
        }
    }
    // One past the last frame used, so even an empty script has an end of 1.
    p.end_ = frame + 1;
    return p;
}

std::optional<Vec2> ScriptPlayer::pointerPixel(Application& app, const ScriptAction& a) {
    auto fixed = [&](const ScriptPoint& at) {
        return at.world ? app.worldToPixels({at.point.x, at.point.y, 0}) : app.canvasToPixels(at.point);
    };
    if (a.gesture < 0) return fixed({a.world, a.point, {}});
    Gesture& g = gestures_[static_cast<size_t>(a.gesture)];
    if (!g.resolved) {
        // Set before the attempt, so a failure is neither retried nor logged again. The pixels
        // stay fixed from here on: a swipe does not follow a node that moves under it.
        g.resolved = true;
        auto resolve = [&](const ScriptPoint& at, Vec2& px) {
            Node* n = at.node.empty() ? nullptr : activeNode(app.scene(), at.node);
            if (!at.node.empty() && !n) {
                // A second lookup, made only for the message, tells a missing node from an
                // inactive one.
                const char* why = app.scene().findPath(at.node) ? " (it is not active)" : "";
                spdlog::error("{}:{}: no node {}{}", name_, a.line, at.node, why);
                return false;
            }
            px = n ? nodePixel(app, *n) : fixed(at);
            return true;
        };
        g.failed = !resolve(g.from, g.fromPx) || !resolve(g.to, g.toPx);
        if (g.failed) {
            failed_ = true;
            app.requestQuit();
        }
    }
    if (g.failed) return std::nullopt;
    // From (100, 200) to (300, 200), an along of 0.25 gives (150, 200). For a tap both ends are
    // the same point, so along makes no difference.
    return g.fromPx + (g.toPx - g.fromPx) * a.along;
}

void ScriptPlayer::beforeFrame(Application& app, uint64_t frame) {
    auto [b, e] = before_.equal_range(frame);
    for (auto it = b; it != e && !failed_; ++it) {
        const ScriptAction& a = it->second;
        using K = ScriptAction::Kind;
        std::optional<Vec2> px;
        if (a.kind == K::Down || a.kind == K::Move || a.kind == K::Up || a.kind == K::Wheel) {
            px = pointerPixel(app, a);
            // pointerPixel has already set failed_ and asked to quit, so the rest of this frame's
            // actions are dropped.
            if (!px) break;
        }
        switch (a.kind) {
        case K::Down:
            app.input().pointerDown(*px);
            break;
        case K::Move:
            app.input().pointerMove(*px);
            break;
        case K::Up:
            app.input().pointerUp(*px);
            break;
        case K::Wheel:
            // The pointer moves first, so that the notches apply at the given point.
            app.input().pointerMove(*px);
            app.input().wheel(static_cast<float>(a.key));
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
            // parse() accepted this same text before storing it, so t holds a value.
            auto t = DateTime::parse(a.text);
            auto& cal = app.scene().calendar();
            // jump takes a difference: from 09:00:00 to 10:30:00 it is 5400 seconds, and an
            // earlier target gives a negative one.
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
    // After a failed gesture the screenshots and dumps filed for this frame are still made, but
    // the result is false.
    bool ok = !failed_;
    auto [b, e] = after_.equal_range(frame);
    for (auto it = b; it != e; ++it) {
        const ScriptAction& a = it->second;
        std::string err;
        using K = ScriptAction::Kind;
        if (a.kind == K::Screenshot && !app.saveScreenshot(a.text, &err)) ok = false;
        if (a.kind == K::Dump && !app.writeDump(a.text, &err)) ok = false;
        // This only asks to quit; the loop goes on, so other files due on the same frame are still
        // written.
        if (a.kind == K::Quit) app.requestQuit();
        if (!err.empty()) spdlog::error("script line {}: {}", a.line, err);
    }
    return ok;
}

// Looks ahead without running anything, so a caller can learn before a frame whether, say, a
// Screenshot will follow it. A frame with no actions gives false.
bool ScriptPlayer::hasAfter(uint64_t frame, ScriptAction::Kind kind) const {
    auto [b, e] = after_.equal_range(frame);
    return std::any_of(b, e, [kind](const auto& entry) { return entry.second.kind == kind; });
}

} // namespace engine
