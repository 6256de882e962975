#include "field/MaoAward.h"

#include "engine/core/ConfigContext.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void MaoAward::configure(const nlohmann::json& j, engine::ConfigContext& ctx) {
    // The component's own "type" key names its class in scene data, so the kind comes as "kind".
    type = engine::json::readInt(j, "kind", type);
    daoju = ctx.nodeRef(j, "daoju");
    biaoqing = ctx.nodeRef(j, "biaoqing");
    chili = engine::json::readString(j, "chili", chili);
    if (auto it = j.find("拟态道具"); it != j.end() && it->is_array())
        for (size_t i = 0; i < 拟态道具.size() && i < it->size(); ++i)
            if ((*it)[i].is_string()) 拟态道具[i] = ctx.node((*it)[i].get<std::string>());
}

void MaoAward::visitRefs(engine::RefVisitor& v) {
    v.visit(daoju);
    for (auto& n : 拟态道具)
        v.visit(n);
    v.visit(biaoqing);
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
