/*
 * Shows the board's state in text labels and shot pips. Each late update compares the board's
 * counters with the values last shown and rewrites only on a change; the initial -1 values match
 * no real count, so the first pass draws everything. It reads the board and never changes it.
 */
#include "yarnball/gachaTally.h"

#include "yarnball/gacha.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tovrel {

void gachaTally::describe(engine::FieldList<gachaTally>& f) {
    f.read([](gachaTally& t, const nlohmann::json& j, engine::ConfigContext& ctx) {
         t.板 = ctx.component<gacha>(j, "板");
         t.最近 = ctx.component<engine::render::WorldText>(j, "最近");
         t.轮次 = ctx.component<engine::render::WorldText>(j, "轮次");
         t.数量.clear();
         if (auto it = j.find("数量"); it != j.end() && it->is_array())
             for (const auto& p : *it) {
                 // An entry that is no string or has no label keeps an empty slot, so the labels
                 // after it stay matched to their kinds.
                 engine::Node* n = p.is_string() ? ctx.node(p.get<std::string>()) : nullptr;
                 t.数量.emplace_back(n ? n->getComponent<engine::render::WorldText>() : nullptr);
             }
         t.次数.clear();
         if (auto it = j.find("次数"); it != j.end() && it->is_array())
             for (const auto& p : *it)
                 t.次数.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
     })
        .field("满", &gachaTally::满, engine::kSceneData)
        .field("空", &gachaTally::空, engine::kSceneData)
        .ref(&gachaTally::板)
        .ref(&gachaTally::数量)
        .ref(&gachaTally::最近)
        .ref(&gachaTally::轮次)
        .ref(&gachaTally::次数);
}

void gachaTally::lateUpdate() {
    gacha* g = 板.get();
    if (!g) return;
    // Only the length is compared. The sums are then added up afresh from the whole record, so a
    // list cleared by the board's start brings them back to zero.
    if (g->奖励记录.size() != shown_) {
        shown_ = g->奖励记录.size();
        std::array<long long, gachaData::kKinds> sums{};
        for (const 弹球数据& d : g->奖励记录)
            if (d.type >= 1 && d.type <= gachaData::kKinds) sums[static_cast<size_t>(d.type - 1)] += d.award;
        for (size_t k = 0; k < 数量.size() && k < sums.size(); ++k)
            if (auto* t = 数量[k].get()) t->setText("×" + std::to_string(sums[k]));
        if (auto* t = 最近.get()) {
            if (g->奖励记录.empty()) {
                t->setText("拉下弹珠试试手气");
            } else {
                const 弹球数据& d = g->奖励记录.back();
                // A kind without a name leaves the name blank rather than reading past the list.
                std::string name = d.type >= 1 && static_cast<size_t>(d.type) <= 名称.size()
                                       ? 名称[static_cast<size_t>(d.type - 1)]
                                       : "";
                t->setText("刚刚获得 " + name + " ×" + std::to_string(d.award));
            }
        }
    }
    if (g->持续次数 != shots_ || g->局数 != board_) {
        shots_ = g->持续次数;
        board_ = g->局数;
        // With 3 of 5 shots left, pips 0 to 2 show 满 and pips 3 and 4 show 空.
        for (size_t i = 0; i < 次数.size(); ++i)
            if (engine::Node* pip = 次数[i].get())
                if (auto* s = pip->getComponent<engine::render::SpriteRenderer>())
                    s->setSprite(static_cast<int>(i) < shots_ ? 满 : 空);
        if (auto* t = 轮次.get()) t->setText("第" + std::to_string(board_) + "轮");
    }
}

} // namespace tovrel
