/*
 * Tells one listener, from tick, what the account record and the rules say. Nothing is sent until
 * the age is known; then comes the ready code and, for a minor who may not play, a single stop
 * after a grace period.
 */
#include "platform/LocalFcm.h"

#include "platform/AccountSystem.h"

#include "engine/core/Scene.h"

namespace tovrel {

void LocalFcm::initSDK(const FcmParams&, Listener listener) {
    listener_ = std::move(listener);
    started = true;
}

void LocalFcm::releaseSDK() {
    listener_ = {};
    started = false;
}

void LocalFcm::tick() {
    if (!listener_) return;
    const LocalAccountRecord& r = system_.record;
    if (r.age == LocalAccountRecord::Age::Unknown) return;
    if (!userReported_) {
        userReported_ = true;
        listener_(kUserReady, "user verified");
    }
    if (stopSent_ || r.age != LocalAccountRecord::Age::Minor) return;
    engine::DateTime now = scene_.calendar().now();
    bool mayPlay = system_.rules.judge(now, r.played(now.wholeDays())) == MinorRules::Verdict::Play;
    double t = scene_.time().time;
    if (mayPlay) {
        stopAt_ = -1;
        return;
    }
    // -1 means no stop is pending. With a grace of 3, a refusal first seen at 50.0 is sent at the
    // first tick from 53.0 on; if play is allowed again before that, the wait starts anew.
    if (stopAt_ < 0) stopAt_ = t + system_.settings().standIn.graceSeconds;
    if (t < stopAt_) return;
    stopSent_ = true;
    listener_(kMustStop, "minors may not play now");
}

} // namespace tovrel
