// A scene with a physics world, stepped the way the app steps it, and a component that writes
// down every contact, trigger and pointer callback it hears.
#pragma once

#include "engine/app/Runtime.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;
using namespace engine::physics;

// "node:CollisionEnter:other" lines, in the order heard.
struct EventLog : ComponentOf<EventLog> {
    static constexpr const char* kTypeName = "EventLog";
    std::vector<std::string>* out = nullptr;
    std::vector<Contact2D> contacts;
    std::function<void(EventLog&, const std::string&, const Contact2D&)> react;

    void note(const char* what, const Contact2D& c) {
        if (out) out->push_back(node().name() + ":" + what + ":" + c.otherName);
        contacts.push_back(c);
        if (react) react(*this, what, c);
    }
    void onCollisionEnter(const Contact2D& c) override { note("CollisionEnter", c); }
    void onCollisionStay(const Contact2D& c) override { note("CollisionStay", c); }
    void onCollisionExit(const Contact2D& c) override { note("CollisionExit", c); }
    void onTriggerEnter(const Contact2D& c) override { note("TriggerEnter", c); }
    void onTriggerStay(const Contact2D& c) override { note("TriggerStay", c); }
    void onTriggerExit(const Contact2D& c) override { note("TriggerExit", c); }

    void pointer(const char* what) {
        if (out) out->push_back(node().name() + ":" + what);
    }
    void onPointerDown(const PointerEvent&) override { pointer("Down"); }
    void onPointerUp(const PointerEvent&) override { pointer("Up"); }
    void onPointerClick(const PointerEvent&) override { pointer("Click"); }
    void onPointerEnter(const PointerEvent&) override { pointer("Enter"); }
    void onPointerExit(const PointerEvent&) override { pointer("Exit"); }
    void onPointerDrag(const PointerEvent&) override { pointer("Drag"); }
};

// The runtime without a renderer, for modules installed by hand.
struct ModuleHost {
    Runtime runtime{Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR})};
    Scene& scene = runtime.scene();
    Resources& resources = runtime.resources();
    ComponentRegistry& registry = runtime.registry();
    std::vector<std::unique_ptr<System>>& systems = runtime.systems();

    EngineSetup setup() { return runtime.setup(); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Scene scene;
    Input input;
    PhysicsWorld world{scene};
    std::vector<std::string> log;

    PhysicsTest() { scene.setService<Input>(&input); }

    // One app step: the world, then the components; destroys run at the frame's end.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.fixedStep(scene);
            scene.runFixedUpdate();
            scene.flushDestroyed();
        }
    }
    // One step with the log cleared first, returning what it heard.
    std::vector<std::string> stepLog() {
        log.clear();
        step();
        return log;
    }

    Node& body(const std::string& name, Vec2 at, BodyType type = BodyType::Dynamic, Node* parent = nullptr) {
        Node& n = scene.createNode(name, parent);
        n.setLocalPosition({at, 0});
        n.addComponent<RigidBody2D>().setBodyType(type);
        n.addComponent<EventLog>().out = &log;
        return n;
    }
    Node& ball(const std::string& name, Vec2 at, float radius = 0.5f, BodyType type = BodyType::Dynamic) {
        Node& n = body(name, at, type);
        n.addComponent<CircleCollider2D>().setRadius(radius);
        return n;
    }
    // A static box without a body of its own.
    Node& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        Node& n = scene.createNode(name);
        n.setLocalPosition({at, 0});
        auto& c = n.addComponent<BoxCollider2D>();
        c.setSize(size);
        c.setTrigger(trigger);
        n.addComponent<EventLog>().out = &log;
        return n;
    }
};

} // namespace physics_test
