/*
 * Runs float tweens whose progress is counted here in seconds, with tweeny supplying the curve
 * between the two values. start stores an entry and returns its id, and update advances the
 * entries, applies their values and runs completions. Killing or finishing marks an entry dead;
 * entries are erased at the end of update, so callbacks may start and kill tweens while the list
 * is being walked.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cstdint>
// tweeny uses fixed-width integers without including their header.
#include <tweeny/tweeny.h>

namespace engine::anim {

struct Tweens::Live {
    Id id;
    tweeny::tween<float> tween;
    float seconds, elapsed = 0;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    NodeRef owner;
    bool unscaled = false;
    bool dead = false;
};

namespace {

// Gives tweeny's templated easings one plain signature, so they fit in a table of function
// pointers.
template <class E> float eased(float p, float a, float b) {
    return E::template run<float>(p, a, b);
}

using Easing = float (*)(float, float, float);
using te = tweeny::easing;
const std::pair<Ease, Easing> kEasings[] = {
    {Ease::Linear, eased<te::linearEasing>},        {Ease::QuadIn, eased<te::quadraticInEasing>},
    {Ease::QuadOut, eased<te::quadraticOutEasing>}, {Ease::QuadInOut, eased<te::quadraticInOutEasing>},
    {Ease::CubicOut, eased<te::cubicOutEasing>},    {Ease::SineInOut, eased<te::sinusoidalInOutEasing>},
    {Ease::BackOut, eased<te::backOutEasing>},      {Ease::ElasticOut, eased<te::elasticOutEasing>},
    {Ease::BounceOut, eased<te::bounceOutEasing>},
};

tweeny::tween<float> make(float from, float to, Ease e) {
    Easing fn = kEasings[0].second;
    for (auto& [k, f] : kEasings)
        if (k == e) fn = f;
    // The 1000 is a nominal length: update seeks by a fraction from 0 to 1, and the real duration
    // is kept in Live::seconds.
    auto t = tweeny::from(from).to(to).during(1000).via(fn);
    // Its first peek reads garbage unless it has been positioned.
    t.seek(0.0f);
    return t;
}

} // namespace

Ease easeFromName(std::string_view n) {
    const std::pair<std::string_view, Ease> names[] = {
        {"quadIn", Ease::QuadIn},         {"quadOut", Ease::QuadOut},     {"quadInOut", Ease::QuadInOut},
        {"cubicOut", Ease::CubicOut},     {"sineInOut", Ease::SineInOut}, {"backOut", Ease::BackOut},
        {"elasticOut", Ease::ElasticOut}, {"bounceOut", Ease::BounceOut}};
    for (auto& [k, e] : names)
        if (k == n) return e;
    // "linear" is not in the table and gets here like an unknown name.
    return Ease::Linear;
}

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens::Id Tweens::start(float from, float to, float seconds, std::function<void(float)> apply, Ease ease,
                         std::function<void()> onComplete) {
    // Ids count up from 1, so callers can use 0 for no tween. A negative duration becomes 0, which
    // finishes on the first update.
    auto live = std::make_unique<Live>(Live{next_++,
                                            make(from, to, ease),
                                            std::max(seconds, 0.0f),
                                            0,
                                            std::move(apply),
                                            std::move(onComplete),
                                            {},
                                            false,
                                            false});
    Id id = live->id;
    // Runs before the entry is in the list, so this first call cannot find or kill its own tween
    // by id.
    if (live->apply) live->apply(from);
    live_.push_back(std::move(live));
    return id;
}

// Dead entries stay in the list until update ends, so they are passed over here and count as not
// running.
Tweens::Live* Tweens::find(Id id) const {
    for (auto& l : live_)
        if (l->id == id && !l->dead) return l.get();
    return nullptr;
}

bool Tweens::setOwner(Id id, NodeRef owner) {
    Live* l = find(id);
    if (l) l->owner = owner;
    return l != nullptr;
}

bool Tweens::setUnscaled(Id id, bool unscaled) {
    Live* l = find(id);
    if (l) l->unscaled = unscaled;
    return l != nullptr;
}

bool Tweens::kill(Id id) {
    Live* l = find(id);
    if (l) l->dead = true;
    return l != nullptr;
}

void Tweens::killOwnedBy(const NodeRef& node) {
    for (auto& l : live_)
        if (!l->owner.empty() && l->owner == node) l->dead = true;
}

bool Tweens::running(Id id) const {
    return find(id) != nullptr;
}

void Tweens::update(float dt, float unscaledDt) {
    // Callbacks may start or kill tweens; new ones wait for the next update.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference survives a callback that starts tweens: the vector may reallocate, but the
        // entries are heap objects of their own.
        Live& l = *live_[i];
        if (l.dead) continue;
        // An owner that was set but no longer resolves is a destroyed node; an empty owner means
        // the tween belongs to nobody.
        if (!l.owner.empty() && !l.owner) {
            l.dead = true;
            continue;
        }
        l.elapsed += l.unscaled ? unscaledDt : dt;
        float p = l.seconds > 0 ? std::min(l.elapsed / l.seconds, 1.0f) : 1.0f;
        float v = l.tween.seek(p, true);
        if (l.apply) l.apply(v);
        // apply may have killed this very tween, and then its completion must not run.
        if (p >= 1.0f && !l.dead) {
            // Marked dead before the callback, so running already says false for this id inside
            // it.
            l.dead = true;
            if (l.onComplete) l.onComplete();
        }
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& l) { return l->dead; }), live_.end());
}

} // namespace engine::anim
