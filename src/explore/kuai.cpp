/*
 * Stores a cell's code and shows the matching picture, which it asks of the Mapdir on its parent
 * node, so a cell must be a direct child of the editor's node.
 */
#include "explore/kuai.h"

#include "explore/Mapdir.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void kuai::describe(engine::FieldList<kuai>& f) {
    f.field("位置", &kuai::位置, engine::kSceneData | engine::kDumped)
        .field("模块类型", &kuai::模块类型, engine::kSceneData | engine::kDumped);
}

void kuai::更换模块类型(int type) {
    // Stored before the early return, so the code is kept even when no picture can be shown.
    模块类型 = type;
    engine::Node* picture = node().findChild("图");
    auto* sprite = picture ? picture->getComponent<engine::render::SpriteRenderer>() : nullptr;
    engine::Node* centre = node().parent();
    auto* editor = centre ? centre->getComponent<Mapdir>() : nullptr;
    if (!sprite || !editor) return;
    Mapdir::画 g = editor->图(type);
    picture->setActive(!g.sprite.empty());
    sprite->setSprite(g.sprite);
    sprite->size = g.size;
    sprite->color = g.color;
}

} // namespace tovrel
