// Keyed delayed calls: next frame, after game time, after real time, or repeated; a newer call
// under the same key replaces the pending one.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace tovrel {

class DelayCallManager : public engine::ComponentOf<DelayCallManager> {
public:
    static constexpr const char* kTypeName = "DelayCallManager";
    using Action = std::function<void()>;

    // The live service; added to "bg_map" when there is none. Null only when "bg_map" is missing.
    static DelayCallManager* Instance(engine::Scene& scene);

    void DelayFrame(Action callBack, const std::string& key = {});
    void DelayTime(float delayTime, Action callBack, const std::string& key = {});
    void DelayRealTime(float delayRealTime, Action callBack, const std::string& key = {});
    void Repeat(float interval, int times, Action callBack, const std::string& key = {});
    void Remove(const std::string& key);

    void update() override;
    size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        uint64_t id;
        Action action;
        bool realTime = false;
        uint64_t dueFrame = 0; // DelayFrame: the frame it runs in
        double due = 0;        // otherwise: the time it runs at
        float interval = 0;
        int remaining = 1;
        std::string key;
        bool cancelled = false;
    };
    void add(Call c);
    double now(bool realTime) const;

    std::list<Call> calls_;
    std::unordered_map<std::string, uint64_t> keys_;
    uint64_t nextId_ = 1;
};

} // namespace tovrel
