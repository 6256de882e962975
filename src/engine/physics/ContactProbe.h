// Counts the contacts and triggers its node hears and gives a child a short pulse on each new one;
// the counts show in the state dump. For showcases and for trying out colliders.
#pragma once

#include "engine/core/Component.h"

namespace engine::physics {

class ContactProbe : public ComponentOf<ContactProbe> {
public:
    static constexpr const char* kTypeName = "ContactProbe";

    // "pulse": the node to pulse (default: the first child), "pulseScale", "pulseTime"
    static void describe(FieldList<ContactProbe>& f);
    void update() override;

    void onCollisionEnter(const Contact2D& c) override;
    void onCollisionStay(const Contact2D&) override { ++stays; }
    void onCollisionExit(const Contact2D&) override { ++exits; }
    void onTriggerEnter(const Contact2D& c) override;
    void onTriggerStay(const Contact2D&) override { ++triggerStays; }
    void onTriggerExit(const Contact2D&) override { ++triggerExits; }

    int enters = 0, stays = 0, exits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    std::string lastOther;
    Vec2 lastPoint;
    NodeRef pulse;
    float pulseScale = 1.3f;
    float pulseTime = 0.25f;

private:
    void began(const Contact2D& c);
    double pulseStart_ = -1;
};

} // namespace engine::physics
