// The file name keeps clear of the test targets; the class keeps its own name.
#include "explore/test.h"

#include "core/SceneLinks.h"
#include "explore/Mapdir.h"
#include "explore/kuai.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace tovrel {

void test::describe(engine::FieldList<test>& f) {
    f.field("升级", &test::升级, engine::kSceneData).field("主角", &test::主角, engine::kSceneData);
}

void test::生成升级() {
    engine::Node* at = 主角.get();
    if (auto* editor = at ? nullptr : componentOn<Mapdir>(findNode(scene(), "中心")))
        for (const auto& cell : editor->地面list)
            if (auto* k = cell ? cell->getComponent<kuai>() : nullptr; k && k->模块类型 == 100) {
                at = cell.get();
                break;
            }
    if (!at || !升级) return;
    engine::Node& fx = scene().instantiate(*升级, nullptr, at->worldPosition(), engine::Quat::identity());
    fx.setActive(true);
    // The effect belongs to the main screen's layer; it is reached by its operation's name.
    callBound(scene(), &fx, "uplvEf.开始");
}

} // namespace tovrel
