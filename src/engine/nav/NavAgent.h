// An agent that walks its node across the nav mesh to a destination, steering around other
// agents. Moving the node by code (a drag) moves the agent; arriving tells the node's components.
#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace engine::nav {

class NavWorld;
class NavAgent;

// Components on an agent's node that want to hear when it arrives.
class ArrivalListener {
public:
    virtual ~ArrivalListener() = default;
    virtual void onDestinationReached(NavAgent& agent) = 0;
};

class NavAgent : public ComponentOf<NavAgent> {
public:
    static constexpr const char* kTypeName = "NavAgent";

    NavAgent() = default;
    NavAgent(const NavAgent&) = default;
    ~NavAgent() override;

    // "speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "updateRotation"
    static void describe(FieldList<NavAgent>& f);
    void onEnable() override;
    void onDisable() override;

    // Heads for the nearest reachable point to p. Sending the same point again (every step, say)
    // changes nothing; a new point re-arms the arrival event.
    void setDestination(Vec2 p);
    std::optional<Vec2> destination() const { return destination_; }
    // Forgets the destination and stops.
    void resetPath();
    // Stops on the spot but keeps the destination; false walks on.
    void setStopped(bool stopped);
    bool stopped() const { return stopped_; }
    // Jumps to the nearest point on the mesh.
    void warp(Vec2 p);

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degPerSec) { angularSpeed_ = degPerSec; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a) { acceleration_ = a; }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d) { stoppingDistance_ = d; }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    // Turn the node so its local +x faces the way it walks, at most angularSpeed degrees a second.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    Vec2 velocity() const;
    // Along the path to the (reachable) destination; 0 with none.
    float remainingDistance() const;
    // On the mesh and walked by the world.
    bool onMesh() const;
    // The destination was reached and nothing new was asked since.
    bool arrived() const { return live_.arrived; }
    // The point actually walked to (the destination moved onto the mesh), once known.
    std::optional<Vec2> steeringTarget() const;

private:
    friend class NavWorld;
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = default; // used to reset
        NavWorld* world = nullptr;
        int index = -1;             // the world's walker
        std::optional<Vec2> target; // the destination moved onto the mesh
        Vec2 writtenPos;            // where the world last put the node
        bool written = false;
        bool requestPending = false;
        bool arrived = false;
        bool announce = false;
    };
    void attachWorld();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.1f;
    bool updateRotation_ = false;
    bool stopped_ = false;
    std::optional<Vec2> destination_;
    Live live_;
};

} // namespace engine::nav
