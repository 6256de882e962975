// A state machine of clips on a node: named states, play by name (from the start or not), cross-fades
// with a normalised transition time, int parameters that drive transitions, and clip events that call
// bound operations. A disabled animator leaves every property where its clip left it; enabling it again
// starts the default state over (unless keepStateOnDisable).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Properties.h"

#include <map>
#include <string>
#include <vector>

namespace engine::anim {

struct Clip;
struct ClipEvent;
struct FloatTrack;
struct StepTrack;

struct AnimatorState {
    std::string name;
    std::string clip; // clip path
    float speed = 1.0f;
    int loop = -1; // -1: as the clip says; 0 or 1 overrides
};

// Taken when the current state is `from` ("" for any other state) and the condition holds.
struct AnimatorTransition {
    enum class Test { None, Equals, NotEquals, Greater, Less };
    std::string from, to;
    std::string parameter;
    Test test = Test::None;
    int value = 0;
    float exitTime = -1;   // normalised time the state must reach first; < 0 for none
    float duration = 0.0f; // normalised to the state being left
};

class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    std::map<std::string, int> parameters;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    // Plain play keeps a state that is already playing; fromStart restarts it. The new state's first
    // frame is applied at once.
    void play(const std::string& state, bool fromStart = false);
    void playFromStart(const std::string& state) { play(state, true); }
    // Blends from the current pose into state over normalizedDuration × the current state's length.
    void crossFade(const std::string& state, float normalizedDuration);

    // The state playing, or the one being faded into; empty before any state.
    const std::string& currentStateName() const;
    bool isInTransition() const { return rt_.fading; }
    // Time in the current state over its clip's length (grows past 1 while a looping clip repeats).
    float normalizedTime() const;
    bool hasState(const std::string& name) const { return indexOf(name) >= 0; }

    void setInteger(const std::string& name, int value) { parameters[name] = value; }
    int getInteger(const std::string& name) const;

    // Advances by dt seconds; the animation system calls it once a frame.
    void advance(float dt);

    static void describe(FieldList<Animator>& f);
    void onEnable() override;

private:
    struct Bound {
        NodeRef node;
        Component* component = nullptr; // checked against the node's components before use
        const render::FloatField* field = nullptr;
        const FloatTrack* track = nullptr;
        float from = 0; // value when a fade began
    };
    struct BoundStep {
        NodeRef node;
        Component* component = nullptr;
        const render::TextField* field = nullptr;
        const StepTrack* track = nullptr;
    };
    struct Playing {
        int state = -1;
        const Clip* clip = nullptr;
        float time = 0;           // within the clip
        float total = 0;          // since the state began
        bool startPending = true; // events at the start time still to fire
        std::vector<Bound> floats;
        std::vector<BoundStep> steps;
    };
    // A copy of the node rebuilds its bindings on its own nodes, so the runtime is not copied.
    struct Runtime {
        Playing cur, prev;
        bool fading = false;
        float fade = 0, fadeLength = 0;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };

    int indexOf(const std::string& name) const;
    int stateOrWarn(const std::string& name) const;
    void enter(Playing& p, int state);
    void bind(Playing& p);
    void snapshot(Playing& p);
    bool loops(const Playing& p) const;
    void step(Playing& p, float dt, std::vector<const ClipEvent*>& fired);
    void apply();
    void checkTransitions();
    void fire(const std::vector<const ClipEvent*>& events);
    bool alive(const Bound& b) const;

    Runtime rt_;
};

} // namespace engine::anim
