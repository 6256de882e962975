#include "explore/Install.h"

#include "explore/LevelManager.h"
#include "explore/block.h"
#include "explore/castleMove.h"
#include "explore/catColor.h"
#include "explore/catMove.h"
#include "explore/delivery.h"
#include "explore/monsterMove.h"
#include "explore/roleMove.h"
#include "explore/tansuoShiwan.h"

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
    engine::Bindings& b = setup.bindings;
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
    // The played level, not the template every copy is made from.
    setup.dumpHooks.push_back([&scene = setup.scene](nlohmann::ordered_json& out) {
        engine::Node* level = scene.find("关卡");
        auto* lm = level ? level->getComponent<LevelManager>() : nullptr;
        if (!lm) return;
        out["关卡"] = engine::json::dump(*lm);
        if (auto* hero = lm->hero()) out["关卡"]["主角"] = engine::json::dump(*hero);
        // The rival the race reads: the last one placed.
        for (const auto& unit : lm->单位list)
            if (auto* rival = unit ? unit->getComponent<catMove>() : nullptr)
                out["关卡"]["猫娘"] = engine::json::dump(*rival);
    });
}

} // namespace tovrel
