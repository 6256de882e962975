// Behaviour attached to a node: the engine calls it at start, each step, each frame and on events.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Node;
class Scene;

// What a component learns about a contact or trigger with another body.
struct Contact2D {
    NodeRef other;
    std::string otherTag;
    std::string otherName;
    Vec2 relativeVelocity;
    Vec2 point;
    bool isTrigger = false;
};

// A pointer event as delivered to UI elements and to touched colliders.
struct PointerEvent {
    Vec2 screen; // pixels, origin top-left
    Vec2 world;  // world units under the pointer for the camera that hit
    int button = 0;
};

class Component {
public:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& node() const { return *node_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Identity used by scene data, bindings and dumps.
    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    // What scene data sets, what --dump-state shows and which handles a copy re-points.
    virtual const FieldTable& fields() const {
        static const FieldTable none;
        return none;
    }

    // The per-step and per-frame calls the type overrides: the scene makes no others.
    enum Phase : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    virtual unsigned phases() const { return kFixedUpdate | kUpdate | kLateUpdate; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationQuit() {}

    virtual void onCollisionEnter(const Contact2D&) {}
    virtual void onCollisionStay(const Contact2D&) {}
    virtual void onCollisionExit(const Contact2D&) {}
    virtual void onTriggerEnter(const Contact2D&) {}
    virtual void onTriggerStay(const Contact2D&) {}
    virtual void onTriggerExit(const Contact2D&) {}
    // Which of the six contact callbacks above this type overrides, bit i in the order they are
    // declared, so contacts skip components that would not hear them.
    virtual unsigned contactHooks() const { return 0x3f; }

    // Pointer on a UI element of this node, or on a collider of this node.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}

private:
    friend class Scene;
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool enabledNotified_ = false;
};

// dynamic_cast for components: whether a dynamic type converts to T is worked out once per type, as
// dynamic_cast compares type names base by base on every call and the engine asks each frame. A few
// slots by type address answer most asks before the map: a scan of a node's components asks per type.
template <class T> T* componentCast(Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        bool converts = false;
    };
    thread_local std::array<Slot, 16> recent;
    thread_local std::unordered_map<const std::type_info*, bool> converts;
    const std::type_info* type = &typeid(*c);
    Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type != type) {
        auto it = converts.find(type);
        if (it == converts.end()) it = converts.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        slot = {type, it->second};
    }
    if (!slot.converts) return nullptr;
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

// Gives a component its type name, copy and field description; T must declare
// `static constexpr const char* kTypeName`, and may declare `static void describe(FieldList<T>&)`.
template <class T, class Base = Component> class ComponentOf : public Base {
public:
    std::string_view typeName() const override { return T::kTypeName; }
    const FieldTable& fields() const override {
        if constexpr (Described<T>)
            return fieldTableOf<T>();
        else
            return Base::fields();
    }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    // A call left to Component's empty one still names Component's member.
    unsigned phases() const override {
        using Empty = void (Component::*)();
        return (std::is_same_v<decltype(&T::fixedUpdate), Empty> ? 0u : Component::kFixedUpdate) |
               (std::is_same_v<decltype(&T::update), Empty> ? 0u : Component::kUpdate) |
               (std::is_same_v<decltype(&T::lateUpdate), Empty> ? 0u : Component::kLateUpdate);
    }
    unsigned contactHooks() const override {
        // A callback not overridden anywhere below Component still names Component's own.
        using Hook = void (Component::*)(const Contact2D&);
        constexpr bool kOwn[] = {!std::is_same_v<decltype(&T::onCollisionEnter), Hook>,
                                 !std::is_same_v<decltype(&T::onCollisionStay), Hook>,
                                 !std::is_same_v<decltype(&T::onCollisionExit), Hook>,
                                 !std::is_same_v<decltype(&T::onTriggerEnter), Hook>,
                                 !std::is_same_v<decltype(&T::onTriggerStay), Hook>,
                                 !std::is_same_v<decltype(&T::onTriggerExit), Hook>};
        unsigned bits = 0;
        for (unsigned i = 0; i < 6; ++i)
            bits |= kOwn[i] ? 1u << i : 0u;
        return bits;
    }
};

} // namespace engine
