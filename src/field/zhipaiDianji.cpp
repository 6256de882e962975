/*
 * Turns a pointer release on the map into a switch of one board's automatic sending. Each update
 * drops releases the interface has taken, then passes the names of the colliders under the pointer
 * through 牌号 until one gives a board number.
 */
#include "field/zhipaiDianji.h"

#include "core/GameMain.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/PointerGate.h"

namespace tovrel {

void zhipaiDianji::describe(engine::FieldList<zhipaiDianji>& f) {
    f.ref(&zhipaiDianji::GM);
}

int zhipaiDianji::牌号(std::string_view name) {
    static constexpr std::string_view kBoards[] = {"上", "右下", "左下", "右", "左"};
    // The array order fixes the numbers: "上" is 1, "左" is 5.
    for (int i = 0; i < 5; ++i)
        if (name == kBoards[i]) return i + 1;
    return 0;
}

void zhipaiDianji::update() {
    if (!GM) GM = componentOn<GameMain>(findNode(scene(), "bg_map"));
    auto* in = scene().service<engine::Input>();
    auto* world = scene().service<engine::physics::PhysicsWorld>();
    if (!GM || !in || !world || !in->pointerWentUp()) return;
    // A release on a window or button over a board belongs to that window.
    if (auto* gate = scene().service<engine::ui::PointerGate>(); gate && gate->taken()) return;
    for (engine::physics::Collider2D* hit :
         world->overlapPointAll(world->screenToWorld(in->pointerPosition())))
        if (int board = 牌号(hit->node().name())) {
            GM->开启自动(board);
            // Overlapping colliders switch one board at most.
            return;
        }
}

} // namespace tovrel
