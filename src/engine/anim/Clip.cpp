/*
 * Turns clip JSON into tracks and events sorted by time, and samples the tracks. Clip::fromJson
 * gives each track to readTrack, which asks channelsOf what it drives and floatsOf for the numbers
 * of a key, so one "position" track becomes a FloatTrack per axis. The samplers rely on the
 * sorted, non-empty key lists this produces. One bad track or event rejects the whole clip with a
 * message. ClipLibrary loads clips by path on first use, owns them and remembers a failed path.
 */
#include "engine/anim/Clip.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <cctype>
#include <spdlog/spdlog.h>

namespace engine::anim {
namespace {

// One float field to drive; an empty type leaves the component open.
struct Channel {
    std::string type, field;
};

// What a track's "property" drives: one or more float fields, or a step track.
bool channelsOf(const std::string& prop, const std::string& component, size_t width,
                std::vector<Channel>& out, StepTrack::Kind& step, bool& isStep) {
    static const char* kAxes[] = {"x", "y", "z"};
    isStep = false;
    // A named component bypasses the shorthands below: the property is one float field of it,
    // under the name given.
    if (!component.empty()) {
        out.push_back({component, prop});
        return true;
    }
    if (prop == "position" || prop == "scale") {
        // At least x and y, at most z. A scale keyed with the single number 2 sets x and y to 2
        // and leaves z alone.
        for (size_t i = 0; i < std::max<size_t>(width, 2) && i < 3; ++i)
            out.push_back({"Transform", prop + "." + kAxes[i]});
        return true;
    }
    if (prop == "rotation" || prop.rfind("position.", 0) == 0 || prop.rfind("scale.", 0) == 0) {
        out.push_back({"Transform", prop});
        return true;
    }
    if (prop == "color" || prop == "tint") {
        for (const char* c : {"color.r", "color.g", "color.b", "color.a"})
            out.push_back({"", c});
        return true;
    }
    if (prop == "groupAlpha") {
        out.push_back({"CanvasGroup", "alpha"});
        return true;
    }
    if (prop == "active") {
        isStep = true, step = StepTrack::Kind::Active;
        return true;
    }
    if (prop == "sprite") {
        isStep = true, step = StepTrack::Kind::Text;
        return true;
    }
    // "Image.fillAmount" names the component; "fillAmount", "alpha", "material._Width" take the first that
    // has it.
    size_t dot = prop.find('.');
    // The capital tells a component from a field path, and the split is at the first dot:
    // "Image.material._Width" gives Image and "material._Width". The cast is needed because
    // isupper is undefined for negative values.
    if (dot != std::string::npos && dot > 0 && std::isupper(static_cast<unsigned char>(prop[0])))
        out.push_back({prop.substr(0, dot), prop.substr(dot + 1)});
    else
        out.push_back({"", prop});
    return !prop.empty();
}

// A key's value as floats for each channel: a number, [x, y(, z)], or a colour.
std::optional<std::vector<float>> floatsOf(const nlohmann::json& v, const std::string& prop,
                                           size_t channels) {
    std::vector<float> out;
    if (prop == "color" || prop == "tint") {
        auto c = json::parseColor(v);
        if (!c) return std::nullopt;
        return std::vector<float>{c->r, c->g, c->b, c->a};
    }
    // A single number is repeated for every channel.
    if (v.is_number()) return std::vector<float>(channels, v.get<float>());
    // Too few numbers reject the key; extra ones are ignored.
    if (!v.is_array() || v.size() < channels) return std::nullopt;
    for (size_t i = 0; i < channels; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out.push_back(v[i].get<float>());
    }
    return out;
}

bool readTrack(const nlohmann::json& t, Clip& clip, std::string& error) {
    std::string prop = json::readString(t, "property");
    std::string component = json::readString(t, "component");
    std::string path = json::readString(t, "path");
    auto keys = t.find("keys");
    if (prop.empty() || keys == t.end() || !keys->is_array() || keys->empty()) {
        error = "a track needs a \"property\" and a non-empty \"keys\" list";
        return false;
    }
    // Vectors take their width from the first key, so "position" may animate x and y only.
    size_t width = 1;
    const nlohmann::json& first = (*keys)[0];
    // A first key of [0, [1, 2, 3]] has width 3. Later keys must then supply three numbers or a
    // single one.
    if (first.is_array() && first.size() == 2 && first[1].is_array()) width = first[1].size();
    std::vector<Channel> channels;
    StepTrack::Kind kind{};
    bool isStep = false;
    if (!channelsOf(prop, component, width, channels, kind, isStep)) {
        error = "unknown property \"" + prop + "\"";
        return false;
    }
    std::string interpName = json::readString(t, "interp", "linear");
    // An unknown name falls back to linear.
    Interp interp = interpName == "step"     ? Interp::Step
                    : interpName == "smooth" ? Interp::Smooth
                                             : Interp::Linear;
    if (isStep) {
        StepTrack s;
        s.kind = kind, s.path = path, s.type = component, s.field = prop;
        for (const auto& k : *keys) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                error = "a key of \"" + prop + "\" must be [time, value]";
                return false;
            }
            if (kind == StepTrack::Kind::Active && !k[1].is_boolean()) {
                error = "\"active\" keys take true or false";
                return false;
            }
            // The value stays JSON because active tracks hold booleans and text tracks strings.
            s.keys.push_back({k[0].get<float>(), k[1]});
        }
        // A stable sort keeps file order for equal times, so the later of two such keys is the one
        // StepTrack::at returns.
        std::stable_sort(s.keys.begin(), s.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        clip.steps.push_back(std::move(s));
        return true;
    }
    // The channels get a track each but share path, interpolation and key times.
    std::vector<FloatTrack> tracks(channels.size());
    for (size_t i = 0; i < channels.size(); ++i)
        tracks[i] = {path, channels[i].type, channels[i].field, interp, {}};
    for (const auto& k : *keys) {
        auto vals = k.is_array() && k.size() == 2 && k[0].is_number() ? floatsOf(k[1], prop, channels.size())
                                                                      : std::nullopt;
        // The tracks are still local here, so a bad key leaves nothing of this one in the clip.
        if (!vals) {
            error = "a key of \"" + prop + "\" must be [time, value] with " +
                    std::to_string(channels.size()) + " number(s)";
            return false;
        }
        for (size_t i = 0; i < channels.size(); ++i)
            tracks[i].keys.push_back({k[0].get<float>(), (*vals)[i]});
    }
    for (auto& tr : tracks) {
        std::stable_sort(tr.keys.begin(), tr.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        clip.floats.push_back(std::move(tr));
    }
    return true;
}

} // namespace

float FloatTrack::sample(float t) const {
    if (keys.empty()) return 0;
    // Outside the keys the nearest end value holds. These returns also guarantee a key on both
    // sides of t below.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Key<float>& k) { return x < k.time; });
    // upper_bound finds the first key after t, so the one before it is the last at or before t.
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    const Key<float>& a = keys[i];
    const Key<float>& b = keys[i + 1];
    float span = b.time - a.time;
    if (interp == Interp::Step || span <= 0) return a.value;
    float u = (t - a.time) / span;
    // Keys (1, 10) and (3, 20) at t 1.5 give u 0.25 and a value of 12.5.
    if (interp == Interp::Linear) return a.value + (b.value - a.value) * u;
    // Hermite through the neighbours (flat at the ends), so motion flows through the keys.
    auto slope = [&](size_t k) {
        if (k == 0 || k + 1 >= keys.size()) return 0.0f;
        // The slope spans both neighbours: values 0, 2, 6 at times 0, 1, 3 give the middle key 6 /
        // 3 = 2 per second.
        float dt = keys[k + 1].time - keys[k - 1].time;
        return dt > 0 ? (keys[k + 1].value - keys[k - 1].value) / dt : 0.0f;
    };
    // Slopes are per second while u runs from 0 to 1, so they are scaled by the span.
    float m0 = slope(i) * span, m1 = slope(i + 1) * span;
    float u2 = u * u, u3 = u2 * u;
    // The weights give exactly a.value at u 0 and b.value at u 1, so the curve meets its keys.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

// Before the first key its value already applies. With true at 0 and false at 1, t 1 gives false.
const nlohmann::json* StepTrack::at(float t) const {
    if (keys.empty()) return nullptr;
    const nlohmann::json* v = &keys.front().value;
    for (const auto& k : keys)
        if (k.time <= t) v = &k.value;
    return v;
}

std::optional<Clip> Clip::fromJson(const nlohmann::json& j, const std::string& name, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return std::optional<Clip>();
    };
    if (!j.is_object()) return fail("a clip must be a JSON object");
    Clip clip;
    // A name in the JSON replaces the path that ClipLibrary passes in.
    clip.name = json::readString(j, "name", name);
    clip.loop = json::readBool(j, "loop", false);
    std::string err;
    if (auto t = j.find("tracks"); t != j.end()) {
        if (!t->is_array()) return fail("\"tracks\" must be a list");
        for (const auto& tr : *t)
            if (!readTrack(tr, clip, err)) return fail(err);
    }
    if (auto e = j.find("events"); e != j.end()) {
        if (!e->is_array()) return fail("\"events\" must be a list");
        for (const auto& ev : *e) {
            std::string op = json::readString(ev, "op");
            if (op.empty() || !ev.contains("time") || !ev["time"].is_number())
                return fail("an event needs a \"time\" and an \"op\"");
            clip.events.push_back({ev["time"].get<float>(), op, json::readString(ev, "target"),
                                   ev.value("arg", nlohmann::json())});
        }
        // Animator::step scans events in this order, so sorting makes them fire by time; equal
        // times keep file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
    }
    float last = 0;
    // Reading back() relies on readTrack having refused empty key lists and sorted the rest.
    for (auto& f : clip.floats)
        last = std::max(last, f.keys.back().time);
    for (auto& s : clip.steps)
        last = std::max(last, s.keys.back().time);
    for (auto& e : clip.events)
        last = std::max(last, e.time);
    // An explicit length wins over the last key or event. A shorter one cuts off what lies beyond
    // it, a longer one holds the final values.
    clip.length = json::readFloat(j, "length", last);
    if (clip.length < 0) return fail("\"length\" must not be negative");
    return clip;
}

const Clip* ClipLibrary::get(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second.get();
    // The slot is made before loading, so a path that fails stays in the map as null and later
    // calls return null without reading or logging again.
    std::unique_ptr<Clip>& slot = clips_[path];
    auto text = resources_ ? resources_->text(path) : std::nullopt;
    if (!text) {
        spdlog::error("animation clip \"{}\" not found", path);
        return nullptr;
    }
    std::string err;
    auto doc = json::parse(*text, &err);
    auto clip = doc ? Clip::fromJson(*doc, path, &err) : std::nullopt;
    if (!clip) {
        spdlog::error("animation clip \"{}\": {}", path, err);
        return nullptr;
    }
    slot = std::make_unique<Clip>(std::move(*clip));
    // The clip is held by pointer, so its address survives other clips being added.
    return slot.get();
}

// Adding under a name in use destroys the clip held there, so pointers to the old one must no
// longer be used.
const Clip& ClipLibrary::add(const std::string& name, Clip clip) {
    auto& slot = clips_[name];
    slot = std::make_unique<Clip>(std::move(clip));
    return *slot;
}

} // namespace engine::anim
