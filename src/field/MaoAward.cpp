#include "field/MaoAward.h"

#include "engine/core/ConfigContext.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void MaoAward::describe(engine::FieldList<MaoAward>& f) {
    // The component's own "type" key names its class in scene data, so the kind comes as "kind".
    f.field("kind", &MaoAward::type, engine::kSceneData).field("daoju", &MaoAward::daoju, engine::kSceneData);
    f.field("biaoqing", &MaoAward::biaoqing, engine::kSceneData)
        .field("chili", &MaoAward::chili, engine::kSceneData);
    f.read([](MaoAward& a, const nlohmann::json& j, engine::ConfigContext& ctx) {
        if (auto it = j.find("拟态道具"); it != j.end() && it->is_array())
            for (size_t i = 0; i < a.拟态道具.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) a.拟态道具[i] = ctx.node((*it)[i].get<std::string>());
    });
    f.ref(&MaoAward::拟态道具);
}

void MaoAward::start() {
    static const char* const kItems[] = {"rou", "xiangchang", "yu", "baoxiang", "zuanshi"};
    awardSize = type;
    if (daoju && type >= 1 && type <= 5)
        if (engine::Node* item = daoju->findChild(kItems[type - 1])) daoju = item;
    if (auto* face = biaoqing ? biaoqing->getComponent<engine::render::SpriteRenderer>() : nullptr)
        putong = face->sprite();
}

} // namespace tovrel
