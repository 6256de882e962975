/*
 * Holds the resource total and keeps the two counters on screen in step with it. addFood() and
 * reduceFood() both go through change(), which updates the total, copies it to the roster, saves,
 * raises a tip and redraws the labels. initMoudle() must have run before that, as it finds the
 * labels and the GameMain that saves.
 */
#include "field/MaoMoudle.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "field/tishishangsheng.h"

#include "engine/core/Scene.h"

namespace tovrel {
namespace {

// The last descendant named "text" below a counter.
engine::Node* lastText(engine::Scene& scene, const char* counter) {
    engine::Node* root = findNode(scene, counter);
    if (!root) return nullptr;
    auto all = root->findDescendants("text");
    return all.empty() ? nullptr : all.back();
}

} // namespace

void MaoMoudle::describe(engine::FieldList<MaoMoudle>& f) {
    f.ref(&MaoMoudle::ziyuanObj).ref(&MaoMoudle::maoNumObj).ref(&MaoMoudle::gm);
    f.field("food", &MaoMoudle::food, engine::kDumped);
    f.write("maoNum", [](const MaoMoudle& m, nlohmann::ordered_json& out) { out = m.maoNum(); });
    f.field("isInit", &MaoMoudle::isInit, engine::kDumped);
    // Dumps the same text the counter shows.
    f.write("显示", [](const MaoMoudle& m, nlohmann::ordered_json& out) { out = 数字单位(m.food); });
}

void MaoMoudle::initMoudle() {
    // The lookups run once; later calls keep whatever was found the first time, nulls included.
    if (isInit) return;
    engine::Node* bg = findNode(scene(), "bg_map");
    gm = bg ? bg->getComponent<GameMain>() : nullptr;
    ziyuanObj = lastText(scene(), "ziyuanshuliang");
    maoNumObj = lastText(scene(), "maoshuliang");
    isInit = true;
}

std::string MaoMoudle::数字单位(int64_t t) {
    struct Unit {
        int64_t above;
        const char* name;
    };
    // Strictly above: 10000 itself still shows in digits.
    static const Unit kUnits[] = {
        {100000000, "亿"}, {10000000, "千万"}, {1000000, "百万"}, {100000, "十万"}, {10000, "万"},
    };
    // Largest unit first, so the first match wins, and the division drops the remainder: 123456
    // gives "1十万" and 25000 gives "2万". Exactly 100000 fails its own threshold and shows as "10万".
    // Zero and negative totals stay in digits.
    for (const Unit& u : kUnits)
        if (t > u.above) return std::to_string(t / u.above) + u.name;
    return std::to_string(t);
}

void MaoMoudle::change(int64_t delta, const std::string& tip) {
    food = 加到总数(food, delta);
    // Copied before saveData(), so the roster already holds the new total when the save is made.
    if (auto* roster = node().getComponent<Main_Jumao>()) roster->mZhi.ziyuan = food;
    if (gm) gm->saveData();
    // Without the template only the tip is skipped; the counters are still redrawn below.
    if (engine::Node* tmpl = findNode(scene(), "Main_t/Main/Canvas/增加提示")) {
        engine::Node& copy = scene().instantiate(*tmpl);
        // Rising at the template's layer, under any window opened over the field.
        copy.setSiblingIndex(tmpl->siblingIndex() + 1);
        copy.setLocalScale({1, 1, 1});
        copy.setActive(true);
        if (auto* t = copy.getComponent<tishishangsheng>()) {
            t->重置();
            t->type = true;
        }
        setLabel(copy.findChild("Text"), tip);
    }
    sysnShow();
}

void MaoMoudle::addFood(int64_t num) {
    // A zero change causes no save and no "+0" tip.
    if (num == 0) return;
    change(num, "+" + std::to_string(num));
}

void MaoMoudle::reduceFood(int32_t num) {
    if (num == 0) return;
    // Widened before the sign is turned, so even the smallest int32_t does not overflow. Spending
    // 50 passes −50 and the tip "-50".
    change(-static_cast<int64_t>(num), "-" + std::to_string(num));
}

void MaoMoudle::sysnShow() {
    setLabel(ziyuanObj.get(), 数字单位(food));
    sysnMaoNum();
}

int32_t MaoMoudle::maoNum() const {
    // The roster sits on this same node; without one the count is 0.
    auto* roster = node().getComponent<Main_Jumao>();
    return roster ? roster->猫总数() : 0;
}

void MaoMoudle::sysnMaoNum() {
    setLabel(maoNumObj.get(), std::to_string(maoNum()));
}

} // namespace tovrel
