#include "engine/physics/Module.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

namespace engine::physics {

void install(EngineSetup& setup) {
    setup.registry.add<RigidBody2D>();
    setup.registry.add<BoxCollider2D>();
    setup.registry.add<CircleCollider2D>();
    // The constructor makes the world the scene's PhysicsWorld service.
    setup.systems.push_back(std::make_unique<PhysicsWorld>(setup.scene));
}

} // namespace engine::physics
