// The roster controller's store: prices, buying a white cat, merges into the next kind and feeding
// a small cat its experience.
#include "core/Main_Jumao.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_JumaoParts.h"
#include "core/MaoMoudleBase.h"
#include "core/MaoMoveBase.h"
#include "core/RosterRules.h"
#include "core/SceneLinks.h"
#include "core/maoButtonBase.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tovrel {

using namespace Main_JumaoParts;

// The price depends on how many cats of that kind there are, so it can change with each purchase
// or removal, and syncStoreShow must run again afterwards. Kind 5 is not for sale and throws.
int Main_Jumao::商店价格(int kind) const {
    static const char* const columns[] = {"baimao", "heimao", "lanmao", "hongmao"};
    if (kind < 1 || kind > 4) throw std::out_of_range("no store price for kind " + std::to_string(kind));
    int row = RosterRules::价格行(static_cast<int>(counts(kind).y), 限制数量);
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    // A missing controller, table, row or cell all end as an empty value and throw below, so no
    // cat is ever sold at a made-up price.
    auto v = tables ? ConfigTables::cellInt(tables->consume, row, columns[kind - 1]) : std::nullopt;
    if (!v)
        throw std::runtime_error("table \"Config/consume\" has no " + std::string(columns[kind - 1]) +
                                 " in row " + std::to_string(row));
    return *v;
}

// Yields odds, not a price: callers compare it with a draw from 0 to 249, so a value of 5 is met
// by draws 0 to 4. The row follows the total of all cats, and the argument is ignored.
int Main_Jumao::getHuangmaoNum(int) const {
    int row = RosterRules::价格行(猫总数(), 限制数量);
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto v = tables ? ConfigTables::cellInt(tables->consume, row, "huangmao") : std::nullopt;
    if (!v)
        throw std::runtime_error("table \"Config/consume\" has no huangmao in row " + std::to_string(row));
    return *v;
}

void Main_Jumao::syncStoreShow() {
    engine::Node* store = findNode(scene(), "Main_t/Main/Canvas/store");
    if (!store) return;
    auto price = [&](const char* button, int value) {
        if (engine::Node* b = store->findChild(button)) setLabel(b->findChild("Text"), std::to_string(value));
    };
    price("baimao", getBaimaoNum());
    price("heimao", getHeimaoNum());
    price("lanmao", getLanmaoNum());
    price("hongmao", getHongmaoNum());
    if (engine::Node* feed = store->findChild("jumaoshiyong")) {
        engine::Node* text = feed->findChild("Text");
        // From level 50 the feed button shows a message instead of a price.
        if (level().x >= 50) {
            if (engine::Node* t1 = feed->findChild("Text1")) t1->setActive(false);
            setLabel(text, "你已经很胖了, 不能再吃了");
            // Two lines, broken at the comma's space, inside the price pill.
            if (auto* label = text ? text->getComponent<engine::ui::Text>() : nullptr) {
                label->fontSize = 15;
                label->wrap = true;
                label->shrinkToFit = false;
            }
        } else {
            // The label shows the price of a whole step: one level's price times the step size.
            setLabel(text, std::to_string(升级步长() * getJumaoNum()));
        }
    }
    if (engine::Node* cz = store->findChild("chuzheng"); cz && GMmanager)
        setLabel(cz->findChild("Text"), std::to_string(GMmanager->dayCZSize - GMmanager->curCZsize));
}

// Makes a newly made cat touchable at once, but only if the scene has "storeBack".
void Main_Jumao::打开碰撞(engine::Node* cat) {
    if (!scene().find("storeBack")) return;
    setColliders(*cat, true);
}

// The order matters: room, then price, then the yellow cat's chance, and payment last. Each early
// return leaves the food untouched.
void Main_Jumao::addBaimao() {
    if (RosterRules::满员(猫总数(), 限制数量)) {
        xieRuTishi(kFull);
        return;
    }
    // Read before newMao, which raises the count and may move the price to another row.
    int p = getBaimaoNum();
    if (mZhi.ziyuan < p) {
        // Only makes the offer. The purchase ends here, and the player has to press the button
        // again after the video.
        奖励窗口写入(
            shortOfText(获得资源数量(), false), [this] { 白猫升级看广告(); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    // A yellow cat replaces the white one and is free, since food is deducted only further down.
    if (scene().random().range(0, 249) < getHuangmaoNum()) {
        addHuangmao({0, 0});
        return;
    }
    if (MaoMoudleBase* b = bank()) b->reduceFood(p);
    engine::Node* cat = newMao(0, {0, 0});
    打开碰撞(cat);
    save();
    playEffect(scene(), "goumai");
    initLayout();
}

// Merges n full-star plain cats of the source kind into one cat of the next kind.
void Main_Jumao::合成升级(int source) {
    // Indexed by source kind minus one, so only kinds 1 to 3 can be merged.
    static const char* const words[] = {"小白猫", "小灰猫", "小蓝猫"};
    int target = source + 1, n = RosterRules::合成数量(source);
    // The merge removes n cats and adds one. The check is told of the n - 1 places this frees, two
    // when n is 3, so a full roster can still merge.
    if (RosterRules::满员(猫总数(), 限制数量, n - 1)) {
        xieRuTishi(kFull);
        return;
    }
    int p = 商店价格(target);
    if (mZhi.ziyuan < p) {
        奖励窗口写入(
            shortOfText(获得资源数量(), source > 1), [this] { 播放广告(5); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    auto& from = list(source);
    // Holds references to nodes rather than indexes, because each removal below shifts the rest of
    // the list.
    std::vector<engine::NodeRef> eligible;
    for (const MaoXinXi& item : from) {
        auto* m = moveOf(item);
        // Cats away, below full stars or with 拟态 are never used up.
        if (m && !item.isExe && m->星级 >= RosterRules::满星(source) && m->拟态 == 0)
            eligible.push_back(item.obj);
    }
    // Guarantees at least n eligible cats, which the unchecked accesses below rely on.
    if (static_cast<int>(counts(source).y) < n || static_cast<int>(eligible.size()) < n) {
        playEffect(scene(), "feifacaozuo");
        xieRuTishi("没有可以升级的猫咪！\n需要" + std::to_string(n) + "只满级的" + words[source - 1] + "哦~");
        return;
    }
    // The first cat's place is where the new cat appears and where the sparks fly, so it is copied
    // before that cat is destroyed.
    engine::Vec3 q = eligible[0]->localPosition();
    for (int i = 0; i < n; ++i) {
        engine::Node* cat = eligible[static_cast<size_t>(i)].get();
        engine::Vec3 at = cat->localPosition();
        // Searched afresh for each cat. If B and D are taken from A, B, C, D, removing B moves D
        // from index 2 + 1 to index 2.
        auto it =
            std::find_if(from.begin(), from.end(), [&](const MaoXinXi& m) { return m.obj.get() == cat; });
        移除(from, static_cast<size_t>(it - from.begin()));
        // The first cat already stands at the meeting point, so it sends no spark.
        if (i == 0 || static_cast<size_t>(source - 1) >= shengjilizi.size() || !shengjilizi[source - 1])
            continue;
        engine::Node& spark = scene().instantiate(*shengjilizi[source - 1]);
        spark.setLocalPosition(at);
        spark.setActive(true);
        if (auto* s = spark.getComponent<shengjiMoveBase>()) s->mubiaodian = {q.x, q.y};
    }
    playEffect(scene(), "tisheng");
    // Drawn after the source cats are gone: either result uses them up, but the yellow cat costs
    // no food.
    if (scene().random().range(0, 249) < getHuangmaoNum()) {
        addHuangmao({q.x, q.y});
        return;
    }
    if (MaoMoudleBase* b = bank()) b->reduceFood(p);
    // newMao wants a zero-based template index, hence the minus one.
    engine::Node* cat = newMao(target - 1, {q.x, q.y});
    if (auto* move = cat->getComponent<MaoMoveBase>()) move->shengjixiaoguo();
    打开碰撞(cat);
    save();
    initLayout();
}

// Feeds one portion per call. A cat at full stars gets the refusal sound; one whose experience is
// already at its maximum returns silently and costs nothing.
void Main_Jumao::增加猫经验(engine::Node* 猫) {
    auto* cat = 猫 ? 猫->getComponent<MaoMoveBase>() : nullptr;
    if (!cat) return;
    int k = cat->猫类型();
    if (cat->星级 >= RosterRules::满星(k)) {
        playEffect(scene(), "feifacaozuo");
        return;
    }
    if (cat->经验 >= cat->最大经验) return;
    std::optional<int32_t> c = 喂食单价(*cat);
    if (!c) {
        playEffect(scene(), "feifacaozuo");
        return;
    }
    // Exactly the price is not enough.
    if (mZhi.ziyuan <= *c) return;
    cat->增加经验(1);
    if (MaoMoudleBase* b = bank()) b->reduceFood(*c);
    // Only the portion that exactly fills the bar goes on to award a star.
    if (cat->经验 != cat->最大经验) return;
    playEffect(scene(), "jiazaiwancheng");
    cat->addStar();
    cat->经验 = 0;
    // Follows addStar and the reset, so the body is sized for the new star.
    cat->同步身体大小();
    if (k == 4 && cat->星级 == 5)
        if (auto* touch = 猫->getComponent<maoButtonBase>()) touch->jieshu();
}

// The base comes from the "exp" column in the row of the cat's kind, then is adjusted for 拟态 and
// stars. Unlike 商店价格, missing data gives an empty value instead of an exception, and the caller
// plays the refusal sound.
std::optional<int32_t> Main_Jumao::喂食单价(const MaoMoveBase& cat) const {
    int k = cat.猫类型();
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto e = tables ? ConfigTables::cellInt(tables->level, k, "exp") : std::nullopt;
    if (!e) return std::nullopt;
    return RosterRules::喂食单价(*e, k, cat.拟态, cat.星级);
}

} // namespace tovrel
