/*
 * Rings one of three notes for the node it sits on, chosen by that node's name, provided the node
 * is more than half opaque.
 */
#include "screens/musicB.h"

#include "core/SceneLinks.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace tovrel {

void musicB::describe(engine::FieldList<musicB>& f) {
    f.ref(&musicB::关卡管理);
}

void musicB::start() {
    if (!关卡管理) 关卡管理 = engine::NodeRef(findNode(scene(), "关卡"));
}

void musicB::播放出现音效() {
    auto* group = node().getComponent<engine::ui::CanvasGroup>();
    auto* image = node().getComponent<engine::ui::Image>();
    // A canvas group's alpha takes precedence over the image's own; a node with neither counts as
    // 0 and stays silent.
    float shown = group ? group->alpha : image ? image->color.a : 0.f;
    // A star the rating did not earn stays faint and silent.
    if (shown <= 0.5f) return;
    static const std::pair<const char*, const char*> kNotes[] = {{"1", "一星"}, {"2", "二星"}, {"3", "三星"}};
    for (auto [name, note] : kNotes)
        if (node().name() == name) playEffect(scene(), note);
}

} // namespace tovrel
