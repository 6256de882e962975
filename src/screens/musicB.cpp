#include "screens/musicB.h"

#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"

#include <spdlog/spdlog.h>

namespace tovrel {

void musicB::describe(engine::FieldList<musicB>& f) {
    f.ref(&musicB::关卡管理);
}

void musicB::start() {
    关卡管理 = componentOn<LevelManagerBase>(scene().find("关卡"));
}

void musicB::播放出现音效() {
    // A star still hidden by its fade is not heard.
    auto* group = node().getComponent<engine::ui::CanvasGroup>();
    if (group && group->alpha <= 0) return;
    static const std::pair<const char*, const char*> kStars[] = {{"1", "一星"}, {"2", "二星"}, {"3", "三星"}};
    for (auto [name, sound] : kStars)
        if (node().name() == name) {
            playEffect(scene(), sound);
            return;
        }
    spdlog::debug("star hook on \"{}\", which is no star of 1 to 3", node().name());
}

} // namespace tovrel
