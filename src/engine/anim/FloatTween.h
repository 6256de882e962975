// Scene data's way to tween a named float field of a component on the node ("Image" "fillAmount",
// "SpriteRenderer" "material._LengthRate", "Transform" "rotation" …) once, looping or back and forth.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

#include <string>

namespace engine::anim {

class FloatTween : public ComponentOf<FloatTween> {
public:
    static constexpr const char* kTypeName = "FloatTween";

    std::string component; // empty: the first component with the field
    std::string property;
    float from = 0, to = 1, duration = 1;
    Ease ease = Ease::Linear;
    enum class Repeat { Once, Loop, PingPong } repeat = Repeat::Once;

    // Starts over from `from`.
    void play();
    void stop();
    bool isPlaying() const;

    static void describe(FieldList<FloatTween>& f);
    void onEnable() override { play(); }
    void onDisable() override { stop(); }

private:
    void run(float a, float b);
    // A copy of the node runs its own tween, never the original's.
    struct Handle {
        Tweens::Id id = 0;
        Handle() = default;
        Handle(const Handle&) {}
        Handle& operator=(const Handle&) { return *this; }
    } tween_;
};

} // namespace engine::anim
