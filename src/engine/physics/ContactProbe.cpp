/*
 * Counts contact callbacks and, on each enter, records the other side and starts a scale pulse
 * that update plays out on a node.
 */
#include "engine/physics/ContactProbe.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine::physics {

void ContactProbe::describe(FieldList<ContactProbe>& f) {
    f.field("pulse", &ContactProbe::pulse, kSceneData)
        .field("pulseScale", &ContactProbe::pulseScale, kSceneData)
        .field("pulseTime", &ContactProbe::pulseTime, kSceneData)
        .field("enters", &ContactProbe::enters, kDumped)
        .field("stays", &ContactProbe::stays, kDumped)
        .field("exits", &ContactProbe::exits, kDumped)
        .field("triggerEnters", &ContactProbe::triggerEnters, kDumped)
        .field("triggerStays", &ContactProbe::triggerStays, kDumped)
        .field("triggerExits", &ContactProbe::triggerExits, kDumped)
        .field("lastOther", &ContactProbe::lastOther, kDumped);
}

// An enter during a pulse restarts it from full strength.
void ContactProbe::began(const Contact2D& c) {
    lastOther = c.otherName;
    lastPoint = c.point;
    pulseStart_ = scene().time().time;
}

void ContactProbe::onCollisionEnter(const Contact2D& c) {
    ++enters;
    began(c);
}

void ContactProbe::onTriggerEnter(const Contact2D& c) {
    ++triggerEnters;
    began(c);
}

void ContactProbe::update() {
    Node* n = pulse.get();
    // Only an empty reference falls back to the first child; a set one that finds no node pulses
    // nothing.
    if (!n && pulse.empty()) n = node().child(0);
    if (!n || pulseStart_ < 0 || pulseTime <= 0) return;
    // Falls from 1 to 0 over pulseTime: with the defaults, 0.125 s in leaves 0.5, a scale of 1.15.
    float left = 1.0f - static_cast<float>(scene().time().time - pulseStart_) / pulseTime;
    float s = 1.0f + (pulseScale - 1.0f) * std::max(0.0f, left);
    n->setLocalScale({s, s, 1});
    // Cleared after the clamped scale of exactly 1 is written, so the node never stays enlarged.
    if (left <= 0) pulseStart_ = -1;
}

} // namespace engine::physics
