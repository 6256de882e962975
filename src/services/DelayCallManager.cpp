/*
 * Queues callbacks with a due frame or due time and runs those that are due from update(). Each
 * public method that schedules fills in a Call and passes it to add(), which gives it an id and,
 * if it has a key, makes that key point to the id. Cancelling just marks a call; update() alone
 * takes entries out of the list, so callbacks may add or remove calls while it is walking.
 */
#include "services/DelayCallManager.h"

#include "services/SceneService.h"

#include <spdlog/spdlog.h>

namespace tovrel {

DelayCallManager* DelayCallManager::Instance(engine::Scene& scene) {
    return serviceOn<DelayCallManager>(scene, "bg_map");
}

double DelayCallManager::now(bool realTime) const {
    const engine::Time& t = scene().time();
    return realTime ? t.realTime : t.time;
}

// Ids tie a key to one particular call. Calls with an empty key are not entered in keys_, so they
// never replace each other and Remove cannot reach them.
void DelayCallManager::add(Call c) {
    c.id = nextId_++;
    if (!c.key.empty()) {
        // The newer call wins: the pending one under this key never runs.
        if (auto it = keys_.find(c.key); it != keys_.end())
            for (Call& old : calls_)
                if (old.id == it->second) old.cancelled = true;
        keys_[c.key] = c.id;
    }
    calls_.push_back(std::move(c));
}

void DelayCallManager::DelayFrame(Action callBack, const std::string& key) {
    Call c;
    c.action = std::move(callBack);
    c.dueFrame = scene().time().frameCount + 1;
    // A negative due makes update() compare frames instead of times: a call added in frame 10 is
    // due from frame 11.
    c.due = -1;
    c.key = key;
    add(std::move(c));
}

void DelayCallManager::DelayTime(float delayTime, Action callBack, const std::string& key) {
    Call c;
    c.action = std::move(callBack);
    c.due = now(false) + delayTime;
    c.key = key;
    add(std::move(c));
}

void DelayCallManager::DelayRealTime(float delayRealTime, Action callBack, const std::string& key) {
    Call c;
    c.action = std::move(callBack);
    c.realTime = true;
    c.due = now(true) + delayRealTime;
    c.key = key;
    add(std::move(c));
}

// The first run comes one interval from now: interval 0.5 and times 3, added at time 10, gives
// runs due at 10.5, 11 and 11.5.
void DelayCallManager::Repeat(float interval, int times, Action callBack, const std::string& key) {
    if (times <= 0) return;
    Call c;
    c.action = std::move(callBack);
    c.interval = interval;
    c.remaining = times;
    c.due = now(false) + interval;
    c.key = key;
    add(std::move(c));
}

void DelayCallManager::Remove(const std::string& key) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return;
    for (Call& c : calls_)
        if (c.id == it->second) c.cancelled = true;
    keys_.erase(it);
}

void DelayCallManager::update() {
    const uint64_t frame = scene().time().frameCount;
    // Calls added while these run are appended and wait for a later frame.
    size_t n = calls_.size();
    auto it = calls_.begin();
    for (size_t i = 0; i < n; ++i) {
        Call& c = *it;
        // A hair of slack: time summed from 1/60 s steps lands just short of round numbers.
        bool due = !c.cancelled && (c.due < 0 ? frame >= c.dueFrame : now(c.realTime) >= c.due - 1e-6);
        if (due) {
            try {
                if (c.action) c.action();
            } catch (const std::exception& e) {
                spdlog::error("delayed call failed: {}", e.what());
            }
            // The next run is counted from the due time, not from now, so a late frame does not
            // shift the rhythm. An action that removes its own key has set cancelled by this point
            // and is not run again.
            if (--c.remaining > 0 && !c.cancelled)
                c.due += c.interval;
            else
                c.cancelled = true;
        }
        if (c.cancelled) {
            // The id is compared because the action may have scheduled a new call under the same
            // key, whose entry must stay.
            if (auto k = keys_.find(c.key); k != keys_.end() && k->second == c.id) keys_.erase(k);
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tovrel
