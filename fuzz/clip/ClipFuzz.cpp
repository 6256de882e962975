// Feeds arbitrary bytes to the clip reader. A clip it accepts has its keys and events in time
// order, a length that is not negative, and tracks that can be sampled anywhere.
#include "engine/anim/Clip.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Equal times pass, as only a step back in time fails. An empty list passes too, so the track
// checks test for emptiness themselves.
template <class Keys> bool inOrder(const Keys& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const auto& a, const auto& b) { return a.time < b.time; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = engine::json::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    std::string err;
    auto clip = engine::anim::Clip::fromJson(*doc, "fuzz", &err);
    if (!clip) {
        if (err.empty()) fault("a refused clip gives no reason");
        return 0;
    }
    // Written as a negated >= so that a NaN length fails as well; length < 0 would let it through.
    if (!(clip->length >= 0)) fault("a negative or undefined length");
    if (!inOrder(clip->events)) fault("events out of time order");
    // An infinite length makes the later times infinite, and the float check skips those.
    const float times[] = {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length + 1.0f};
    for (const auto& track : clip->floats) {
        if (track.keys.empty() || !inOrder(track.keys)) fault("a float track without keys in time order");
        // Keys that are infinite or NaN can give such a sample, so only tracks with finite keys
        // are held to finite samples.
        bool finite = std::all_of(track.keys.begin(), track.keys.end(), [](const auto& k) {
            return std::isfinite(k.value) && std::isfinite(k.time);
        });
        for (float t : times)
            if (finite && std::isfinite(t) && !std::isfinite(track.sample(t)))
                fault("a sample that is not a number");
    }
    for (const auto& track : clip->steps) {
        if (track.keys.empty() || !inOrder(track.keys)) fault("a step track without keys in time order");
        // This includes -1, so a key must come back even before the clip begins.
        for (float t : times)
            if (!track.at(t)) fault("a step track with no key in force");
    }
    return 0;
}
