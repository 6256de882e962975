// The roster controller's lists and counts: making, evolving and removing cats, their layout and
// meow sources, and freezing or releasing all of them at once.
#include "core/Main_Jumao.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/Main_JumaoParts.h"
#include "core/MaoJiaoBase.h"
#include "core/MaoMoudleBase.h"
#include "core/MaoMoveBase.h"
#include "core/RosterRules.h"
#include "core/SceneLinks.h"
#include "core/maoButtonBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "services/Layout.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tovrel {

using namespace Main_JumaoParts;

// Builds the cat only: neither lists nor counts change here, so callers add the pair through 计入,
// or directly when restoring a save. The index is zero-based while list() and counts() take kinds
// from 1, so template 0 belongs to kind 1 and template 4 to kind 5.
std::pair<engine::Node*, MaoMoveBase*> Main_Jumao::复制猫(int templateIndex, engine::Vec2 pos) {
    if (templateIndex < 0 || templateIndex >= kKinds || !maoObj[templateIndex])
        throw std::runtime_error("no cat template " + std::to_string(templateIndex));
    engine::Node* parent = findNode(scene(), "Main_t/Main/maoguanli");
    if (!parent) throw std::runtime_error("no \"maoguanli\" for the cats");
    // Read before the new cat is listed, so with three cats the slot is 3, the first one free
    // behind them in the layout.
    int slot = 猫总数();
    // Scripts and the state dump find cats by name, so a new one never takes a name a cat still
    // holds (one walking away or left by a merge); the count is the name whenever it is free.
    auto taken = [parent](const std::string& name) {
        // A child already marked destroyed may still hang under the parent, and its name counts as
        // free.
        const auto& all = parent->children();
        return std::any_of(all.begin(), all.end(),
                           [&](const engine::Node* c) { return !c->destroyed() && c->name() == name; });
    };
    std::string name = "mao" + std::to_string(slot);
    // With three cats and "mao3" still held, the loop tries "mao4", then "mao5", until a name is
    // free.
    for (int n = slot + 1; taken(name); ++n)
        name = "mao" + std::to_string(n);
    engine::Node& cat = scene().instantiate(*maoObj[templateIndex], parent);
    cat.setName(name);
    cat.setLocalPosition({pos.x, pos.y, 10});
    cat.setActive(true);
    auto* move = cat.getComponent<MaoMoveBase>();
    if (!move) throw std::runtime_error("cat template without its behaviour");
    layerAdd -= 0.1f;
    if (auto* layout = node().getComponent<Layout>()) layout->setMao(static_cast<size_t>(slot), &cat);
    // The serial comes from a running counter, not from the slot, because slots shift when cats
    // leave. findByIndex tells cats apart by this number, so it must stay unique among live cats.
    move->index = maoAll++;
    return {&cat, move};
}

// Keeps a wanted position inside the field. The point is the cat's feet, which is why the upper
// bound is lowered by the cat's height while the lower one is not raised.
engine::Vec2 Main_Jumao::出现位置(engine::Vec2 want) {
    engine::Vec2 at{std::clamp(want.x, -kFieldHalfWidth + kCatHalfWidth, kFieldHalfWidth - kCatHalfWidth),
                    std::clamp(want.y, kFieldBottom, kFieldTop - kCatHeight)};
    // Behind the orange cat it would be hidden: it comes out just below its feet, drawn in front.
    engine::Vec3 feet = node().localPosition();
    engine::Vec2 body = 橘猫外形();
    // Hidden means both tests hold: the two widths overlap, and the feet lie between 0.3 below the
    // orange cat's feet and the top of its body. At exactly 0.3 below, the cat counts as visible.
    bool hidden =
        std::abs(at.x - feet.x) < body.x + kCatHalfWidth && at.y > feet.y - 0.3f && at.y < feet.y + body.y;
    // With the orange cat's feet at y 1, the new cat drops to y 0.4. The max keeps it in the field
    // when the orange cat stands near the bottom edge.
    if (hidden) at = {std::clamp(at.x, feet.x - 1.5f, feet.x + 1.5f), std::max(feet.y - 0.6f, kFieldBottom)};
    return at;
}

// Enters a cat the counts do not hold yet: list and total rise together, and 取出 is the reverse.
// Take care not to use it for cats restored from a save, which would be counted twice. The kind is
// 1 to 5.
void Main_Jumao::计入(engine::Node* cat, MaoMoveBase* move, int kind, int style) {
    list(kind).push_back({kind, style, cat, style > 0});
    counts(kind).y += 1;
    if (MaoMoudleBase* b = bank()) b->sysnMaoNum();
    // While the bell holds the cats, a newcomer must be held as well, or it would be the one cat
    // walking about.
    if (movekey) move->控制键 = true;
}

// Creates a brand new cat from a zero-based template index. It neither saves nor rebuilds the
// layout; callers do both once they have finished with the cat.
engine::Node* Main_Jumao::newMao(int mao, engine::Vec2 pos) {
    engine::Vec3 own = node().localPosition();
    // An x of exactly 0 means no wish, whatever y is. The orange cat's own position is used then,
    // and 出现位置 moves it to just below the feet.
    engine::Vec2 at = 出现位置(pos.x == 0.0f ? engine::Vec2{own.x, own.y} : pos);
    auto [cat, move] = 复制猫(mao, at);
    engine::Random& rnd = scene().random();
    move->terget = {rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f), 0};
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    计入(cat, move, mao + 1, 0);
    // Runs after 计入 because store prices depend on how many cats of a kind there are. openMaojiao
    // likewise needs the new total.
    syncStoreShow();
    openMaojiao();
    return cat;
}

// Rebuilds one cat from saved data. It bypasses 计入 and leaves counts() alone, and it neither saves
// nor refreshes the store.
void Main_Jumao::initNewMao(int mao, int style, bool 拟态1) {
    engine::Vec3 own = node().localPosition();
    auto [cat, move] = 复制猫(mao, {own.x, own.y});
    engine::Random& rnd = scene().random();
    if (style == 0) move->terget = {rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f), 0};
    move->xianzhiPoi = node().localScale().x * 1.5f;
    move->style = style;
    // Set before 检测拟态 runs, so that the check sees the restored value.
    if (拟态1) move->拟态 = 1;
    move->检测拟态();
    // Saved experience is handed out in order: the first cat created for a kind takes the front
    // entry, the second cat the next one. Creating cats in another order would swap their stars.
    // Once the queue is empty, further cats keep the template's values.
    auto& waiting = pending(mao + 1);
    if (!waiting.empty()) {
        move->经验 = waiting.front().经验;
        move->星级 = waiting.front().星级;
        waiting.erase(waiting.begin());
    }
    // Re-created from the save: the kind's count already holds it.
    list(mao + 1).push_back({mao + 1, style, cat, style > 0});
    if (MaoMoudleBase* b = bank()) b->sysnMaoNum();
    // Comes after stars and experience are restored, as the body size has to match the restored
    // state.
    move->同步身体大小();
    openMaojiao();
}

// Restores all cats of one kind, whichever kind is passed. In the counts y is the total and x the
// number with 拟态, so x 2 and y 5 give two cats with 拟态 followed by three plain ones.
void Main_Jumao::initNewBaimao(int mao) {
    engine::Vec3 c = counts(mao);
    int n = static_cast<int>(c.y);
    int girls = static_cast<int>(c.x);
    for (int i = 0; i < n; ++i) {
        initNewMao(mao - 1, 0, girls > 0);
        if (girls > 0) --girls;
    }
}

// Template 4 is kind 5. This saves and rebuilds the layout itself, so callers can return straight
// after it; a position of {0, 0} puts the cat by the orange one.
void Main_Jumao::addHuangmao(engine::Vec2 poi) {
    engine::Node* cat = newMao(4, poi);
    if (auto* move = cat->getComponent<MaoMoveBase>()) move->shengjixiaoguo();
    save();
    initLayout();
}

// Takes a kind from 1, unlike newMao, hence the subtraction below. Callers must expect null when
// the roster is full.
engine::Node* Main_Jumao::直接new一个猫(int mao, engine::Vec2 poi, bool 拟态1) {
    // The only way past the store's limit; it ends where a save of any kind still loads whole.
    if (猫总数() >= RosterRules::kMostCats) {
        xieRuTishi("猫咪太多啦, 先合成一些吧~");
        return nullptr;
    }
    auto [cat, move] = 复制猫(mao - 1, 出现位置(poi));
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    if (拟态1) counts(mao).x += 1;
    计入(cat, move, mao, 0);
    syncStoreShow();
    save();
    openMaojiao();
    // Must be set before 计算满星拟态猫, which reads the flag from each cat and not from the counts.
    if (拟态1) move->拟态 = 1;
    计算满星拟态猫();
    return cat;
}

engine::Node* Main_Jumao::upstarMao(int mao, engine::Node* m0) {
    if (!m0) throw std::runtime_error("no cat to evolve");
    // Copied now because 删除猫 destroys the node, and the evolved cat has to appear on the same
    // spot.
    engine::Vec3 at = m0->localPosition();
    删除猫(获取猫类型list(m0), m0);
    auto [cat, move] = 复制猫(mao - 1, {at.x, at.y});
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    counts(mao).x += 1;
    计入(cat, move, mao, 0);
    syncStoreShow();
    save();
    openMaojiao();
    计算满星拟态猫();
    return cat;
}

// Takes an item out of the roster but leaves its node alive; the caller decides what becomes of
// it. The result is null if the node is already gone, though the total still drops. Later items
// move down by one, so indexes found earlier are stale afterwards.
engine::Node* Main_Jumao::取出(std::vector<MaoXinXi>& a, size_t i) {
    engine::Node* cat = a[i].obj.get();
    // Behaviour and count are fetched before the erase, since a[i] is another item, or none, after
    // it.
    MaoMoveBase* move = moveOf(a[i]);
    engine::Vec3& count = counts(a[i].type);
    count.y -= 1;
    if (move && move->拟态 != 0) count.x -= 1;
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
    if (MaoMoudleBase* b = bank()) b->sysnMaoNum();
    return cat;
}

// Takes the cat out and destroys its node. Saving and rebuilding the layout are left to the
// caller, so that several removals can share one rebuild.
void Main_Jumao::移除(std::vector<MaoXinXi>& a, size_t i) {
    engine::Node* cat = 取出(a, i);
    if (!cat) return;
    if (auto* touch = cat->getComponent<maoButtonBase>()) touch->消失();
    scene().destroy(cat);
}

namespace {

// The item of the cat with that serial number, skipping cats away on an expedition.
std::optional<size_t> findByIndex(const std::vector<MaoXinXi>& a, const engine::Node* cat) {
    auto* move = cat ? cat->getComponent<MaoMoveBase>() : nullptr;
    if (!move) return std::nullopt;
    for (size_t i = 0; i < a.size(); ++i) {
        auto* m = moveOf(a[i]);
        // Serials are compared, not node pointers. A cat that is away never matches, so callers
        // treat it like one that is not on the list.
        if (!a[i].isExe && m && m->index == move->index) return i;
    }
    return std::nullopt;
}

} // namespace

void Main_Jumao::删除猫(std::vector<MaoXinXi>& a, engine::Node* m0) {
    auto i = findByIndex(a, m0);
    if (!i) return;
    // Read before 移除, because the spark appears where the cat stood.
    engine::Vec3 at = m0->localPosition();
    移除(a, *i);
    if (shengjilizi.size() > 2 && shengjilizi[2]) {
        engine::Node& spark = scene().instantiate(*shengjilizi[2]);
        spark.setLocalPosition(at);
        spark.setActive(true);
        if (auto* s = spark.getComponent<shengjiMoveBase>()) s->mubiaodian = {at.x, at.y};
    }
    initLayout();
}

// Sends a cat away for good. When no listed item matches, the node is destroyed without touching
// the counts, so a cat already taken out by 送走猫 is not subtracted twice.
void Main_Jumao::放逐猫咪(engine::Node* mao) {
    if (!mao) return;
    auto& a = 获取猫类型list(mao);
    if (auto i = findByIndex(a, mao)) {
        移除(a, *i);
        save();
    } else {
        // Released earlier: the roster and the save no longer hold it.
        if (auto* touch = mao->getComponent<maoButtonBase>()) touch->消失();
        scene().destroy(mao);
    }
    playEffect(scene(), "开始");
}

// Drops the cat from roster and save while its node lives on. False means nothing changed: the cat
// was not listed, or it is away. Bonus figures and prices are refreshed only after 取出, as both are
// worked out from the remaining cats.
bool Main_Jumao::送走猫(engine::Node* mao) {
    auto& a = 获取猫类型list(mao);
    auto i = findByIndex(a, mao);
    if (!i) return false;
    取出(a, *i);
    initLayout();
    计算满星拟态猫();
    syncStoreShow();
    save();
    return true;
}

void Main_Jumao::升星几率出现黄猫(engine::Node* obj) {
    // Only draws from 1 to 49 go on, about one call in two hundred.
    if (scene().random().range(1, 9999) >= 50) return;
    auto* move = obj ? obj->getComponent<MaoMoveBase>() : nullptr;
    // Just plain cats below kind 5 can turn; one with 拟态 is left as it is.
    if (!move || move->拟态 != 0 || move->猫类型() == 5) return;
    auto& a = 获取猫类型list(obj);
    auto i = findByIndex(a, obj);
    if (!i) return;
    engine::Vec3 at = obj->localPosition();
    移除(a, *i);
    playEffect(scene(), "tisheng");
    addHuangmao({at.x, at.y});
}

// A null node, or one without the cat behaviour, asks for kind 0, and list() answers that with an
// exception. Callers must pass a real cat.
std::vector<MaoXinXi>& Main_Jumao::获取猫类型list(engine::Node* obj) {
    auto* move = obj ? obj->getComponent<MaoMoveBase>() : nullptr;
    return list(move ? move->猫类型() : 0);
}

// Returns the full-star cats first and those with 拟态 second. Cats away count too; items whose node
// is gone do not.
std::pair<int, int> Main_Jumao::计算满星(const std::vector<MaoXinXi>& a) const {
    int full = 0, girls = 0;
    for (const MaoXinXi& item : a) {
        auto* cat = item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
        if (!cat) continue;
        if (cat->星级 == RosterRules::满星(item.type)) ++full;
        if (cat->拟态 != 0) ++girls;
    }
    return {full, girls};
}

// Also stores the result in the z of the kind's counts, so calling this is what brings that field
// up to date.
float Main_Jumao::getChuzhengMao(int mao) {
    auto& l = list(mao);
    int away = static_cast<int>(std::count_if(l.begin(), l.end(), [](const MaoXinXi& i) { return i.isExe; }));
    counts(mao).z = static_cast<float>(away);
    return static_cast<float>(away);
}

// Packs all cats into consecutive slots, kind 1 first. Two cats of kind 1 and one of kind 2 fill
// slots 0 to 2, and slot 3 is cleared.
void Main_Jumao::initLayout() {
    auto* layout = node().getComponent<Layout>();
    if (!layout) return;
    size_t slot = 0;
    for (int k = 1; k <= kKinds; ++k)
        for (const MaoXinXi& item : list(k))
            layout->setMao(slot++, item.obj);
    // A cat removed since the last rebuild must not be sorted twice from a stale slot.
    if (slot < layout->maoObj.size()) layout->maoObj[slot].reset();
}

void Main_Jumao::openMaojiao() {
    // A source number of 0 means this total opens no new meow source. The total must already
    // include the new cat.
    if (int source = RosterRules::猫脚(猫总数())) addMaojiao(source);
}

void Main_Jumao::addMaojiao(int num) {
    engine::Node* bg = findNode(scene(), "bg_map");
    engine::Node* source = bg ? bg->findChild("maojiao" + std::to_string(num)) : nullptr;
    if (auto* meow = componentOn<MaoJiaoBase>(source)) {
        meow->initMaojiao();
        meow->open();
        meow->play();
    }
    if (GMmanager) GMmanager->maojiao += 1;
}

// Visits cats in kind order, including those away, so callbacks that must spare them check isExe
// themselves. The callback must not add or remove cats: that would invalidate the list being
// walked.
void Main_Jumao::forEachCat(const std::function<void(engine::Node&, MaoMoveBase&)>& fn) {
    for (int k = 1; k <= kKinds; ++k)
        for (const MaoXinXi& item : list(k))
            if (MaoMoveBase* move = moveOf(item)) fn(*item.obj, *move);
}

void Main_Jumao::取消所有猫碰撞() {
    停止猫咪移动 = true;
    forEachCat([](engine::Node& cat, MaoMoveBase&) { setColliders(cat, false); });
}

void Main_Jumao::打开所有猫碰撞() {
    停止猫咪移动 = false;
    forEachCat([](engine::Node& cat, MaoMoveBase&) { setColliders(cat, true); });
}

void Main_Jumao::停止所有猫移动(engine::Node* mao, bool 是否关闭主角, bool 指定位置) {
    停止猫咪移动 = true;
    // Drops a release that 开始所有猫移动 left waiting; otherwise it could end the hold that starts here.
    待开始移动 = false;
    forEachCat([&](engine::Node& cat, MaoMoveBase& move) {
        if (move.isExe == 1) return;
        move.停止移动(指定位置);
        setColliders(cat, false);
    });
    // The loop has switched this cat's colliders off with the rest, so they come back on only
    // after it.
    if (mao && !是否关闭主角) setColliders(*mao, true);
}

// Ends a hold. Calls from a cat's button pass at most once per half second: after one at 10.0, a
// call at 10.4 is put off and one at 10.6 goes through.
void Main_Jumao::开始所有猫移动(bool 取消指定, bool 是否猫button) {
    if (是否猫button) {
        float now = static_cast<float>(scene().time().time);
        if (now - preMao <= 0.5f) {
            // Refusing the whole release would leave every collider off with no hold in progress.
            待开始移动 = true;
            // The or keeps a true from an earlier postponed call, which a later false must not
            // erase.
            待取消指定 = 待取消指定 || 取消指定;
            停止猫咪移动 = false;
            恢复触摸();
            return;
        }
        // Set only by accepted calls, so repeated quick presses do not lengthen the wait.
        preMao = now;
    }
    待开始移动 = 待取消指定 = false;
    停止猫咪移动 = false;
    if (停止移动 == 0) {
        // Without the bell the cats stay where they are, but never out of reach.
        恢复触摸();
        return;
    }
    // Gone items are skipped, so no cat after one is left halted with its touch area off.
    forEachCat([&](engine::Node& cat, MaoMoveBase& move) {
        if (move.isExe == 1) return;
        move.重置目标(取消指定);
        setColliders(cat, true);
    });
}

// Gives back touch alone; targets and movement stay as they are.
void Main_Jumao::恢复触摸() {
    forEachCat([](engine::Node& cat, MaoMoveBase& move) {
        if (move.isExe != 1) setColliders(cat, true);
    });
}

void Main_Jumao::停止所有猫行动() {
    if (停止移动 == 0) return;
    forEachCat([](engine::Node&, MaoMoveBase& move) {
        if (move.isExe != 1) move.最高级别控制 = true;
    });
}

void Main_Jumao::开始所有猫行动() {
    forEachCat([](engine::Node&, MaoMoveBase& move) {
        if (move.isExe != 1) move.最高级别控制 = false;
    });
}

void Main_Jumao::遣散所有猫(engine::Node* mao) {
    // Never more points than exist, even if the cat limit is higher.
    int points = std::min(限制数量, static_cast<int>(遣散点.size()));
    // Heights are drawn once: they start at 0.12, so after the first draw this test fails and
    // later calls reuse the same points.
    if (遣散点[0].y < 0.1f && points > 0)
        for (int i = 0; i < points; ++i)
            遣散点[static_cast<size_t>(i)].y = scene().random().rangeF(0.12f, 2.4f);
    size_t a = 0;
    forEachCat([&](engine::Node& cat, MaoMoveBase& move) {
        if (&cat == mao || move.isExe == 1 || move.指定位置.x >= 0) return;
        // More cats than points share the points in turn.
        float y = 遣散点[a % 遣散点.size()].y;
        move.指定位置 = {cat.localPosition().x, y};
        move.指定位置暂停 = true;
        ++a;
    });
    停止所有猫移动(nullptr, true, true);
}

void Main_Jumao::关闭所有猫的动画() {
    forEachCat([](engine::Node& cat, MaoMoveBase&) {
        if (auto* a = cat.getComponent<engine::anim::Animator>()) a->setEnabled(false);
    });
}

void Main_Jumao::打开所有猫的动画() {
    forEachCat([](engine::Node& cat, MaoMoveBase&) {
        if (auto* a = cat.getComponent<engine::anim::Animator>()) a->setEnabled(true);
    });
}

// Counts list items, cats away included. Names, slots, the roster limit and the yellow cat's odds
// all rest on this number.
int Main_Jumao::猫总数() const {
    size_t n = 0;
    for (int k = 1; k <= kKinds; ++k)
        n += list(k).size();
    return static_cast<int>(n);
}

std::vector<MaoXinXi>& Main_Jumao::list(int kind) {
    // Forwards to the const overload so the kinds are mapped in one place. The cast is sound
    // because this object is not const here.
    return const_cast<std::vector<MaoXinXi>&>(std::as_const(*this).list(kind));
}

const std::vector<MaoXinXi>& Main_Jumao::list(int kind) const {
    switch (kind) {
    case 1:
        return baimaoList;
    case 2:
        return heimaoList;
    case 3:
        return lanmaoList;
    case 4:
        return hongmaoList;
    case 5:
        return huangmaoList;
    default:
        throw std::out_of_range("no cat kind " + std::to_string(kind));
    }
}

// In each vector x is the number with 拟态, y the total and z the number away as of the last
// getChuzhengMao.
engine::Vec3& Main_Jumao::counts(int kind) {
    switch (kind) {
    case 1:
        return baimao;
    case 2:
        return heimao;
    case 3:
        return lanmao;
    case 4:
        return hongmao;
    case 5:
        return huangmao;
    default:
        throw std::out_of_range("no cat kind " + std::to_string(kind));
    }
}

// Saved experience waiting for its cats; initNewMao takes entries from the front.
std::vector<MaoExp>& Main_Jumao::pending(int kind) {
    switch (kind) {
    case 1:
        return baimaoexp;
    case 2:
        return heimaoexp;
    case 3:
        return lanmaoexp;
    case 4:
        return hongmaoexp;
    case 5:
        return huangmaoexp;
    default:
        throw std::out_of_range("no cat kind " + std::to_string(kind));
    }
}

} // namespace tovrel
