// Tweens of a float from one value to another over a time, with an easing. A killed tween stops
// where it is: its value stays as last applied and its completion never runs.
#pragma once

#include "engine/core/NodeRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::anim {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, SineInOut, BackOut, ElasticOut, BounceOut };
// "linear", "quadIn", … ; Linear for a name it does not know.
Ease easeFromName(std::string_view name);

class Tweens {
public:
    using Id = uint64_t;

    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Applies `from` at once, then each update until `to` is applied at the end, then onComplete.
    Id start(float from, float to, float seconds, std::function<void(float)> apply, Ease ease = Ease::Linear,
             std::function<void()> onComplete = {});
    // The tween dies quietly when the node is destroyed.
    bool setOwner(Id id, NodeRef owner);
    // Real seconds instead of engine seconds.
    bool setUnscaled(Id id, bool unscaled);
    bool kill(Id id);
    // Kills every tween owned by node.
    void killOwnedBy(const NodeRef& node);
    bool running(Id id) const;
    size_t count() const { return live_.size(); }

    void update(float dt, float unscaledDt);

private:
    struct Live;
    Live* find(Id id) const;
    std::vector<std::unique_ptr<Live>> live_;
    Id next_ = 1;
};

} // namespace engine::anim
