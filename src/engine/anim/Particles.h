// Node particles: each particle is a sprite node with a lifetime, a velocity and a fade, so the game
// can colour, restart and destroy them like any node. The emitter makes them in bursts or at a rate.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine::anim {

// Moves its node and fades its sprite; destroys the node when its life is over.
class Particle : public ComponentOf<Particle> {
public:
    static constexpr const char* kTypeName = "Particle";

    float lifetime = 1.0f;
    float age = 0;
    Vec3 velocity;
    Vec3 gravity;
    float spin = 0; // degrees per second
    float startAlpha = 1, endAlpha = 0;
    float startScale = 1, endScale = 1;

    static void describe(FieldList<Particle>& f);
    void update() override;
};

class ParticleEmitter : public ComponentOf<ParticleEmitter> {
public:
    static constexpr const char* kTypeName = "ParticleEmitter";

    std::string sprite;   // used when there is no template
    NodeRef templateNode; // an inactive node copied for each particle
    float rate = 10;      // particles per second while playing
    int burst = 0;        // particles at each start
    float duration = 1;   // seconds of emission per cycle
    bool loop = true;
    bool playOnEnable = true;
    int maxParticles = 100;
    float lifetimeMin = 0.8f, lifetimeMax = 1.2f;
    float speedMin = 1, speedMax = 2;
    float direction = 90, spread = 30; // degrees: centre of the cone and its half-width
    float radius = 0;                  // particles start within this distance
    float sizeMin = 0.2f, sizeMax = 0.3f;
    float endScale = 1;
    Vec3 gravity;
    float spinMin = 0, spinMax = 0;
    Color startColor = Color::white();
    Color startColorAlt = Color::white(); // each particle takes a random mix of the two
    float endAlpha = 0;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    // True: particles hang from the emitter's parent and stay where they were born when it moves.
    bool worldSpace = false;

    void play();
    void stop() { playing_ = false; }
    // Clears the particles alive and plays from the beginning.
    void restart();
    void emit(int n);
    bool isPlaying() const { return playing_; }
    int aliveCount() const;

    static void describe(FieldList<ParticleEmitter>& f);
    void onEnable() override;
    void update() override;

private:
    Node* holder() const;
    bool playing_ = false;
    float time_ = 0, owed_ = 0;
    std::vector<NodeRef> alive_;
};

} // namespace engine::anim
