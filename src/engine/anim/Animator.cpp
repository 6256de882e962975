/*
 * Plays a node's clips. Once a frame, advance steps the current clip, and during a fade the one
 * being left, then tests the transitions, writes the sampled values to the scene and finally fires
 * the clip events that were passed. Entering a state resolves its clip's tracks to nodes and
 * fields, and apply writes through those bindings until another state is entered. States are held
 * as indices into the states list, with -1 for none, so the list must not shrink or be reordered
 * while one is playing. During a fade, cur is the state being entered and prev the one being left.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Clip.h"
#include "engine/core/Bindings.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::anim {
namespace {

// Lets currentStateName return a reference even when no state is playing.
const std::string kNone;

// A bare string is the clip path and keeps the default speed and loop; an object may also replace
// the name it was keyed by.
AnimatorState readState(const std::string& name, const nlohmann::json& v) {
    AnimatorState s;
    s.name = name;
    if (v.is_string()) {
        s.clip = v.get<std::string>();
        return s;
    }
    s.name = json::readString(v, "name", name);
    s.clip = json::readString(v, "clip");
    s.speed = json::readFloat(v, "speed", 1.0f);
    // Without a real boolean here loop stays -1, which leaves the choice to the clip.
    if (auto l = v.find("loop"); l != v.end() && l->is_boolean()) s.loop = l->get<bool>() ? 1 : 0;
    return s;
}

AnimatorTransition readTransition(const nlohmann::json& v) {
    using Test = AnimatorTransition::Test;
    AnimatorTransition t;
    t.from = json::readString(v, "from");
    // An empty from matches any state in checkTransitions, so "Any" is stored as empty.
    if (t.from == "Any") t.from.clear();
    t.to = json::readString(v, "to");
    t.parameter = json::readString(v, "parameter");
    const std::pair<const char*, Test> tests[] = {{"equals", Test::Equals},
                                                  {"notEquals", Test::NotEquals},
                                                  {"greater", Test::Greater},
                                                  {"less", Test::Less}};
    // If several tests are given, the last in this list wins: equals 1 with less 5 ends as Less 5.
    // Without an integer the test stays None.
    for (auto& [key, test] : tests)
        if (auto x = v.find(key); x != v.end() && x->is_number_integer())
            t.test = test, t.value = x->get<int>();
    t.exitTime = json::readFloat(v, "exitTime", -1);
    t.duration = json::readFloat(v, "duration", 0);
    return t;
}

bool same(NodeRef a, Component* ca, const render::FloatField* fa, NodeRef b, Component* cb,
          const render::FloatField* fb) {
    return a == b && ca == cb && fa == fb;
}

} // namespace

void Animator::describe(FieldList<Animator>& f) {
    f.read([](Animator& a, const nlohmann::json& j, ConfigContext&) {
        if (auto s = j.find("states"); s != j.end()) {
            // A given list replaces the old states, whereas parameters and transitions below are
            // added to what is already there.
            a.states.clear();
            if (s->is_array())
                for (const auto& v : *s)
                    a.states.push_back(readState("", v));
            else if (s->is_object())
                for (auto& [name, v] : s->items())
                    a.states.push_back(readState(name, v));
        }
        // Without a name the first state is the default. For states written as an object that is
        // the first by sorted key, not by file order.
        a.defaultState =
            json::readString(j, "defaultState", a.states.empty() ? a.defaultState : a.states.front().name);
        if (auto p = j.find("parameters"); p != j.end() && p->is_object())
            for (auto& [name, v] : p->items())
                if (v.is_number_integer()) a.parameters[name] = v.get<int>();
        if (auto t = j.find("transitions"); t != j.end() && t->is_array())
            for (const auto& v : *t) {
                AnimatorTransition tr = readTransition(v);
                // The states are already read, so both ends can be checked. A transition with an
                // unknown end is dropped rather than failing each time it would be taken.
                if (a.indexOf(tr.to) < 0 || (!tr.from.empty() && a.indexOf(tr.from) < 0))
                    spdlog::warn("animator on \"{}\": transition {} → {} names a state it does not have",
                                 a.node().name(), tr.from.empty() ? "Any" : tr.from, tr.to);
                else
                    a.transitions.push_back(tr);
            }
    });
    f.field("speed", &Animator::speed, kSceneData)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable, kSceneData);
}

// With duplicate names the first state wins.
int Animator::indexOf(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::currentStateName() const {
    return rt_.cur.state >= 0 ? states[rt_.cur.state].name : kNone;
}

// Uses total, which keeps growing after the clip wraps or stops: 2.5 s into a 1 s clip gives 2.5.
// Without a clip, or with one of zero length, the state counts as finished at 1, so an exit time
// up to 1 passes at once.
float Animator::normalizedTime() const {
    const Playing& p = rt_.cur;
    return p.clip && p.clip->length > 0 ? p.total / p.clip->length : 1.0f;
}

int Animator::getInteger(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0 : it->second;
}

// The state's own setting overrides the clip's. The state index must be valid here.
bool Animator::loops(const Playing& p) const {
    int l = states[p.state].loop;
    return l < 0 ? p.clip && p.clip->loop : l == 1;
}

// The component pointer may outlive its component, so it is compared by address with what the node
// holds now and not dereferenced. A binding without a component needs just its node.
bool Animator::alive(const Bound& b) const {
    Node* n = b.node.get();
    if (!n) return false;
    if (!b.component) return true;
    for (auto& c : n->components())
        if (c.get() == b.component) return true;
    return false;
}

// Resolves the clip's tracks against this node's subtree. A track that finds no target is left out
// and the rest still play.
void Animator::bind(Playing& p) {
    p.floats.clear();
    p.steps.clear();
    if (!p.clip) return;
    auto* props = scene().service<render::Properties>();
    auto* lib = scene().service<ClipLibrary>();
    auto warn = [&](const std::string& what) {
        // The key joins clip name and message but not this animator's node, so copies with the
        // same gap share one key.
        if (!lib || lib->firstTime(p.clip->name + what))
            spdlog::warn("animation \"{}\" on \"{}\": {}", p.clip->name, node().name(), what);
    };
    auto find = [&](const std::string& path) -> Node* {
        Node* n = path.empty() ? &node() : node().find(path);
        if (!n) warn("no node \"" + path + "\"");
        return n;
    };
    for (const FloatTrack& t : p.clip->floats) {
        Node* n = find(t.path);
        // Without the Properties service float tracks are dropped with no warning; active steps
        // can still bind.
        if (!n || !props) continue;
        auto target = props->findFloat(*n, t.type, t.field);
        if (!target) {
            warn("nothing on \"" + n->name() + "\" has " + (t.type.empty() ? "" : t.type + ".") + t.field);
            continue;
        }
        // The binding points into the clip's own track list, so the clip must stay alive and
        // unchanged while the state plays.
        p.floats.push_back({NodeRef(n), target.component, target.field, &t, 0});
    }
    for (const StepTrack& t : p.clip->steps) {
        Node* n = find(t.path);
        if (!n) continue;
        BoundStep b{NodeRef(n), nullptr, nullptr, &t};
        if (t.kind == StepTrack::Kind::Text) {
            auto target =
                props ? props->findText(*n, t.type, t.field) : render::FieldTarget<render::TextField>{};
            if (!target) {
                warn("nothing on \"" + n->name() + "\" has " + t.field);
                continue;
            }
            b.component = target.component, b.field = target.field;
        }
        p.steps.push_back(b);
    }
}

// Starts the record afresh at time 0. A state whose clip is empty or fails to load still becomes
// current, just with nothing bound.
void Animator::enter(Playing& p, int state) {
    p = Playing{};
    p.state = state;
    auto* lib = scene().service<ClipLibrary>();
    p.clip = lib && !states[state].clip.empty() ? lib->get(states[state].clip) : nullptr;
    bind(p);
}

void Animator::snapshot(Playing& p) {
    for (Bound& b : p.floats)
        if (alive(b)) b.from = b.field->get(*b.node, b.component);
}

void Animator::onEnable() {
    // The first enable has state -1 and so goes on to the default state even when the state is to
    // be kept.
    if (keepStateOnDisable && rt_.cur.state >= 0) return;
    int s = indexOf(defaultState);
    // An unknown default falls back to the first state.
    if (s < 0 && !states.empty()) s = 0;
    if (s < 0) return;
    rt_.fading = false;
    enter(rt_.cur, s);
    apply();
}

int Animator::stateOrWarn(const std::string& state) const {
    int s = indexOf(state);
    if (s < 0) spdlog::warn("animator on \"{}\" has no state \"{}\"", node().name(), state);
    return s;
}

void Animator::play(const std::string& state, bool fromStart) {
    int s = stateOrWarn(state);
    if (s < 0) return;
    // During a fade cur is already the target, so asking for it again lets the fade run on.
    if (!fromStart && rt_.cur.state == s) return;
    // Cuts a running fade, so the state being left stops writing its properties.
    rt_.fading = false;
    rt_.prev = Playing{};
    enter(rt_.cur, s);
    apply();
}

void Animator::crossFade(const std::string& state, float normalizedDuration) {
    int s = stateOrWarn(state);
    if (s < 0) return;
    if (rt_.cur.state == s) return;
    float len = rt_.cur.state >= 0 && rt_.cur.clip ? rt_.cur.clip->length : 0.0f;
    float stateSpeed = rt_.cur.state >= 0 ? std::max(1e-6f, states[rt_.cur.state].speed) : 1.0f;
    // A duration of 0.25 on a 2 s clip at state speed 2 gives 0.25 * 2 / 2 = 0.25 s. The
    // animator's own speed is left out because advance applies it to the fade. With no clip to
    // leave, the length is 0 and the change is immediate.
    float seconds = normalizedDuration * len / stateSpeed;
    if (seconds <= 0) return play(state, true);
    // Moving the whole record keeps its time and bindings, so the old clip goes on playing under
    // the fade.
    rt_.prev = std::move(rt_.cur);
    enter(rt_.cur, s);
    // Has to come after enter, which makes the bindings, and before apply, which overwrites the
    // values being read.
    snapshot(rt_.cur);
    rt_.fading = true;
    rt_.fade = 0;
    rt_.fadeLength = seconds;
    apply();
}

// Moves one record on by dt and collects the events it passed; calling them is left to fire.
void Animator::step(Playing& p, float dt, std::vector<const ClipEvent*>& fired) {
    if (!p.clip) return;
    dt = std::max(dt, 0.0f);
    float len = p.clip->length;
    // Events are taken after the old time and up to the new one, so an event exactly at the start
    // would be missed. The first step of a state includes it.
    bool inclusive = p.startPending;
    p.startPending = false;
    p.total += dt;
    auto collect = [&](float a, float b, bool incl) {
        for (const ClipEvent& e : p.clip->events)
            if ((e.time > a || (incl && e.time >= a)) && e.time <= b) fired.push_back(&e);
    };
    float from = p.time, to = p.time + dt;
    if (len <= 0 || !loops(p)) {
        // A clip that does not loop stops at its length. From then on the range is empty, so its
        // last event does not repeat.
        to = std::min(to, std::max(len, 0.0f));
        collect(from, to, inclusive);
        p.time = to;
        return;
    }
    // Each pass through a looping clip fires its events once.
    for (int guard = 0; to >= len && guard < 1000; ++guard) {
        // With length 1, time 0.9 and dt 0.3 this takes events in 0.9 to 1, then the line after
        // the loop takes 0 to 0.2, including 0. The guard bounds the work when dt is huge against
        // the length.
        collect(from, len, inclusive);
        from = 0, to -= len, inclusive = true;
    }
    collect(from, to, inclusive);
    p.time = to;
}

// Writes the pose for the current times without advancing anything, so play and crossFade can call
// it to show the new state at once.
void Animator::apply() {
    Playing& cur = rt_.cur;
    Playing& prev = rt_.prev;
    float w = rt_.fading && rt_.fadeLength > 0 ? std::clamp(rt_.fade / rt_.fadeLength, 0.0f, 1.0f) : 1.0f;
    auto findPrev = [&](const Bound& b) -> const Bound* {
        if (!rt_.fading) return nullptr;
        for (const Bound& a : prev.floats)
            if (same(a.node, a.component, a.field, b.node, b.component, b.field)) return &a;
        return nullptr;
    };
    for (const Bound& b : cur.floats) {
        if (!alive(b)) continue;
        float target = b.track->sample(cur.time);
        if (rt_.fading) {
            const Bound* a = findPrev(b);
            // A property both clips drive blends from the old clip's moving value, another from
            // its snapshot. From 10 towards 20 at w 0.25 gives 12.5.
            float from = a ? a->track->sample(prev.time) : b.from;
            target = from + (target - from) * w;
        }
        b.field->set(*b.node, b.component, target);
    }
    if (rt_.fading)
        for (const Bound& a : prev.floats) {
            bool shared = false;
            for (const Bound& b : cur.floats)
                shared = shared || same(a.node, a.component, a.field, b.node, b.component, b.field);
            // What just the old clip drives follows it at full strength until the fade ends, then
            // stays where it was left.
            if (!shared && alive(a)) a.field->set(*a.node, a.component, a.track->sample(prev.time));
        }
    // Switching a node on or off needs no component; text checks its component through alive
    // first.
    auto applyStep = [&](const BoundStep& s, float t) {
        Node* n = s.node.get();
        const nlohmann::json* v = s.track->at(t);
        if (!n || !v) return;
        if (s.track->kind == StepTrack::Kind::Active)
            n->setActive(v->get<bool>());
        else if (v->is_string() && alive(Bound{s.node, s.component, nullptr, nullptr, 0}))
            s.field->set(*n, s.component, v->get_ref<const std::string&>());
    };
    auto sameStep = [](const BoundStep& a, const BoundStep& b) {
        return a.node == b.node && a.component == b.component && a.track->kind == b.track->kind &&
               a.track->field == b.track->field;
    };
    // Jumps switch halfway through a fade.
    for (const BoundStep& s : cur.steps) {
        const BoundStep* old = nullptr;
        if (rt_.fading)
            for (const BoundStep& a : prev.steps)
                if (sameStep(a, s)) old = &a;
        // A step track that the old state lacks takes effect from the start of the fade.
        if (old && w < 0.5f)
            applyStep(*old, prev.time);
        else
            applyStep(s, cur.time);
    }
    if (rt_.fading)
        for (const BoundStep& a : prev.steps) {
            bool shared = false;
            for (const BoundStep& s : cur.steps)
                shared = shared || sameStep(a, s);
            if (!shared) applyStep(a, prev.time);
        }
}

void Animator::checkTransitions() {
    // A running fade finishes before another transition is considered.
    if (rt_.cur.state < 0 || rt_.fading) return;
    const std::string& now = states[rt_.cur.state].name;
    for (const AnimatorTransition& t : transitions) {
        // A transition to the state already playing is skipped; otherwise one from any state would
        // restart it for as long as its condition held.
        if ((!t.from.empty() && t.from != now) || t.to == now) continue;
        // With neither a test nor an exit time there is nothing to wait for, so such a transition
        // is not taken.
        if (t.test == AnimatorTransition::Test::None && t.exitTime < 0) continue;
        // Parameters are read but not reset, so whoever sets one must also clear it if it should
        // count once.
        int v = getInteger(t.parameter);
        bool ok = true;
        switch (t.test) {
        case AnimatorTransition::Test::Equals:
            ok = v == t.value;
            break;
        case AnimatorTransition::Test::NotEquals:
            ok = v != t.value;
            break;
        case AnimatorTransition::Test::Greater:
            ok = v > t.value;
            break;
        case AnimatorTransition::Test::Less:
            ok = v < t.value;
            break;
        case AnimatorTransition::Test::None:
            break;
        }
        if (!ok || (t.exitTime >= 0 && normalizedTime() < t.exitTime)) continue;
        if (t.duration > 0)
            crossFade(t.to, t.duration);
        else
            play(t.to, true);
        // List order is priority: the first transition that holds is taken, at most one per call.
        return;
    }
}

void Animator::fire(const std::vector<const ClipEvent*>& events) {
    if (events.empty()) return;
    auto* bindings = scene().service<Bindings>();
    for (const ClipEvent* e : events) {
        // Targets are looked up when the event fires, relative to this node, so they follow
        // changes in the tree.
        Node* target = e->target.empty() ? &node() : node().find(e->target);
        if (!target) {
            spdlog::warn("animation event \"{}\" on \"{}\": no node \"{}\"", e->op, node().name(), e->target);
            continue;
        }
        if (bindings) bindings->invoke({NodeRef(target), e->op, e->arg});
    }
}

void Animator::advance(float dt) {
    if (rt_.cur.state < 0) return;
    std::vector<const ClipEvent*> fired;
    step(rt_.cur, dt * speed * states[rt_.cur.state].speed, fired);
    if (rt_.fading) {
        // The state being left keeps its own speed and still fires its events.
        step(rt_.prev, dt * speed * states[rt_.prev.state].speed, fired);
        rt_.fade += dt * speed;
        if (rt_.fade >= rt_.fadeLength) {
            rt_.fading = false;
            rt_.prev = Playing{};
        }
    }
    checkTransitions();
    apply();
    // Runs last, so operations see the finished pose and may change state themselves. The pointers
    // lead into the clips, not the playing records, so a transition above does not disturb them.
    fire(fired);
}

} // namespace engine::anim
