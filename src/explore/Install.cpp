/*
 * Makes the level and editor components known to the engine by filling the setup it is handed.
 * Types go into the registry, their methods into the bindings under text names, and two hooks
 * write live state as JSON. Methods without arguments are bound directly, while those that take
 * numbers go through a lambda that checks the JSON first. The lambdas run after this function has
 * returned, so whatever they refer to must live that long.
 */
#include "explore/Install.h"

#include "explore/LevelManager.h"
#include "explore/Mapdir.h"
#include "explore/bianjiShiwan.h"
#include "explore/block.h"
#include "explore/castleMove.h"
#include "explore/catColor.h"
#include "explore/catMove.h"
#include "explore/createScene.h"
#include "explore/delivery.h"
#include "explore/kuai.h"
#include "explore/lvChange.h"
#include "explore/monsterMove.h"
#include "explore/roleMove.h"
#include "explore/tansuoShiwan.h"
#include "explore/test.h"

#include "engine/core/Scene.h"
#include "engine/io/FieldsJson.h"

namespace tovrel {

void installExplore(engine::EngineSetup& setup) {
    setup.registry.add<LevelManager>();
    setup.registry.add<roleMove>();
    setup.registry.add<block>();
    setup.registry.add<delivery>();
    setup.registry.add<tansuoShiwan>();
    setup.registry.add<catMove>();
    setup.registry.add<catColor>();
    setup.registry.add<monsterMove>();
    setup.registry.add<castleMove>();
    setup.registry.add<Mapdir>();
    setup.registry.add<kuai>();
    setup.registry.add<lvChange>();
    setup.registry.add<bianjiShiwan>();
    setup.registry.add<test>();
    setup.registry.add<createScene>();
    engine::Bindings& b = setup.bindings;
    // The pair type admits only methods without arguments. 下一关 stands in this table and in the
    // next with a different method, so the class given to addMethod is what tells the two apart.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (LevelManager::*)()>>{
             {"关闭结算", &LevelManager::关闭结算},
             {"下一关", &LevelManager::下一关},
             {"重来", &LevelManager::重来},
             {"返回", &LevelManager::返回},
             {"三倍奖励", &LevelManager::三倍奖励},
             {"复活并3倍", &LevelManager::复活并3倍},
             {"跳关", &LevelManager::跳关},
             {"打开目标", &LevelManager::打开目标},
             {"关闭设置目标", &LevelManager::关闭设置目标},
             {"关闭携程", &LevelManager::关闭携程},
         })
        b.addMethod<LevelManager>(name, fn);
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (Mapdir::*)()>>{
             {"保存", &Mapdir::保存},
             {"确定关卡", &Mapdir::确定关卡},
             {"下一关", &Mapdir::下一关},
             {"上一关", &Mapdir::上一关},
             {"设置XY", &Mapdir::设置XY},
             {"打开关卡选择", &Mapdir::打开关卡选择},
             {"关闭关卡选择", &Mapdir::关闭关卡选择},
             {"试玩", &Mapdir::试玩},
         })
        b.addMethod<Mapdir>(name, fn);
    // The JSON argument is ignored and the flag is false on each call.
    b.addMethod<Mapdir>("加载场景", [](Mapdir& m, const nlohmann::json&) { m.加载场景(false); });
    // Arguments: [width step, height step] and the step through the folder indices.
    b.addMethod<Mapdir>("改变大小", [](Mapdir& m, const nlohmann::json& a) {
        // The size is checked before the elements are read, and their types before they are
        // converted, as a conversion from a wrong type throws. [1, 0] calls 改变大小(1, 0), while [1]
        // and [1.5, 0] do nothing.
        if (a.is_array() && a.size() == 2 && a[0].is_number_integer() && a[1].is_number_integer())
            m.改变大小(a[0].get<int>(), a[1].get<int>());
    });
    for (const auto& entry : std::initializer_list<std::pair<const char*, void (Mapdir::*)(int)>>{
             {"改变类型", &Mapdir::改变类型}, {"选择", &Mapdir::选择}, {"翻页", &Mapdir::翻页}}) {
        // A copy, not the structured binding: clang does not capture those.
        auto fn = entry.second;
        // fn is captured by value because the list and its entries are gone once the loop ends,
        // before a bound call can come.
        b.addMethod<Mapdir>(entry.first, std::function<void(Mapdir&, const nlohmann::json&)>(
                                             [fn](Mapdir& m, const nlohmann::json& a) {
                                                 // 2 is passed on; "2", 2.0 or a missing argument
                                                 // leaves the editor unchanged.
                                                 if (a.is_number_integer()) (m.*fn)(a.get<int>());
                                             }));
    }
    b.addMethod<lvChange>("选择关卡", &lvChange::选择关卡);
    b.addMethod<test>("生成升级", &test::生成升级);
    // The played level, not the template every copy is made from.
    setup.dumpHooks.push_back([&scene = setup.scene](nlohmann::ordered_json& out) {
        // The node is looked up on each dump, not kept, so a level that has been replaced is still
        // found. Without the node or its component the entry is left out.
        engine::Node* level = scene.find("关卡");
        auto* lm = level ? level->getComponent<LevelManager>() : nullptr;
        if (!lm) return;
        // This assignment replaces the whole value, so it has to come before the hero and the
        // rival are added inside it.
        out["关卡"] = engine::json::dump(*lm);
        if (auto* hero = lm->hero()) out["关卡"]["主角"] = engine::json::dump(*hero);
        // The rival the race reads: the last one placed.
        for (const auto& unit : lm->单位list)
            if (auto* rival = unit ? unit->getComponent<catMove>() : nullptr)
                out["关卡"]["猫娘"] = engine::json::dump(*rival);
    });
    setup.dumpHooks.push_back([&scene = setup.scene](nlohmann::ordered_json& out) {
        // The hook holds the scene by reference, so the scene must outlive it. The entry is
        // written only when this node carries a Mapdir.
        engine::Node* centre = scene.find("中心");
        if (auto* editor = centre ? centre->getComponent<Mapdir>() : nullptr)
            out["编辑器"] = engine::json::dump(*editor);
    });
}

} // namespace tovrel
