#include "engine/physics/Module.h"

#include "engine/io/FieldsJson.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactProbe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayProbe.h"
#include "engine/physics/RigidBody2D.h"

namespace engine::physics {

void install(EngineSetup& setup) {
    setup.registry.add<RigidBody2D>();
    setup.registry.add<BoxCollider2D>();
    setup.registry.add<CircleCollider2D>();
    setup.registry.add<ContactProbe>();
    setup.registry.add<RayProbe>();
    // The constructor makes the world the scene's PhysicsWorld service.
    setup.systems.push_back(std::make_unique<PhysicsWorld>(setup.scene));
    // Every probe's counts by node name (the dump's own member holds only the first probe).
    setup.dumpHooks.push_back([&scene = setup.scene](nlohmann::ordered_json& out) {
        nlohmann::ordered_json probes = nlohmann::ordered_json::object();
        scene.forEachNode([&](Node& n) {
            if (auto* p = n.getComponent<ContactProbe>(); p && n.activeInHierarchy())
                probes[n.name()] = json::dump(*p);
        });
        if (!probes.empty()) out["contactProbes"] = std::move(probes);
    });
}

} // namespace engine::physics
