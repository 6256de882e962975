#include "core/Main_Jumao.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/MaoMoudleBase.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Layout.h"
#include "services/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {
namespace {

nlohmann::ordered_json countsOf(const engine::Vec3& c) {
    return {c.x, c.y, c.z};
}

nlohmann::ordered_json pairsOf(const std::vector<MaoExp>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& p : list)
        a.push_back({p.星级, p.经验});
    return a;
}

MaoMoveBase* moveOf(const MaoXinXi& item) {
    return item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
}

void setColliders(engine::Node& cat, bool on) {
    for (auto* c : cat.getComponents<engine::physics::BoxCollider2D>())
        c->setEnabled(on);
}

// The default decimal text of a float: 0.1 → "0.1", 6 → "6".
std::string floatText(float v) {
    return fmt::format("{:.7g}", v);
}

// The close catchers: each is active exactly while its window is open.
constexpr const char* kPromptCloser = "Main_t/Main/Canvas/tishichuangkouguanbi";
constexpr const char* kRewardCloser = "Main_t/Main/Canvas/奖励窗口关闭";
constexpr const char* kAwardCloser = "Main_t/Main/Canvas/jangliguangbi";
constexpr const char* kBonusCloser = "Main_t/Main/Canvas/增益窗口关闭";
constexpr const char* kRewardWindow = "Main_t/Main/Canvas/奖励窗口";

void writeWindowText(engine::Node* window, const std::string& str, int fontsize) {
    engine::Node* label = window ? window->findChild("Text") : nullptr;
    auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr;
    if (!text) return;
    text->setText(str);
    text->fontSize = static_cast<float>(fontsize);
}

constexpr const char* kFull = "已达到最大上限, 请选择升级猫咪！";

std::string shortOfText(int n, bool trailingSpace) {
    return "资源不足了喵~, 是否观看广告以获得 " + std::to_string(n) + " 资源？" + (trailingSpace ? " " : "");
}

} // namespace

void Main_Jumao::configure(const nlohmann::json& j, engine::ConfigContext& ctx) {
    if (auto it = j.find("maoObj"); it != j.end() && it->is_array())
        for (size_t i = 0; i < maoObj.size() && i < it->size(); ++i)
            if ((*it)[i].is_string()) maoObj[i] = ctx.node((*it)[i].get<std::string>());
    if (auto it = j.find("shengjilizi"); it != j.end() && it->is_array())
        for (const auto& p : *it)
            shengjilizi.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
    tishichuangkou = ctx.nodeRef(j, "tishichuangkou");
    tishixinxi = ctx.nodeRef(j, "tishixinxi");
    增益窗口 = ctx.nodeRef(j, "增益窗口");
    经验条 = ctx.nodeRef(j, "经验条");
    食用效果 = ctx.nodeRef(j, "食用效果");
    系统增益 = engine::json::readFloat(j, "系统增益", 系统增益);
    layoutTime = engine::json::readFloat(j, "layoutTime", layoutTime);
}

void Main_Jumao::visitRefs(engine::RefVisitor& v) {
    for (auto& m : maoObj)
        v.visit(m);
    v.visit(GMmanager);
    v.visit(mainCamera);
    v.visit(tishichuangkou);
    for (auto& s : shengjilizi)
        v.visit(s);
    for (int k = 1; k <= kKinds; ++k)
        for (auto& item : list(k))
            v.visit(item.obj);
    v.visit(经验条);
    v.visit(m经验条);
    v.visit(食用效果);
    v.visit(tishixinxi);
    v.visit(增益窗口);
    v.visit(jumaoshiyongs);
    v.visit(草丛_);
}

nlohmann::ordered_json Main_Jumao::dump() const {
    nlohmann::ordered_json j;
    j["growUp"] = growUp;
    j["拟态"] = 拟态;
    j["mZhi"] = {{"ziyuan", mZhi.ziyuan}, {"mao", mZhi.mao}};
    j["baimao"] = countsOf(baimao);
    j["heimao"] = countsOf(heimao);
    j["lanmao"] = countsOf(lanmao);
    j["hongmao"] = countsOf(hongmao);
    j["huangmao"] = countsOf(huangmao);
    for (int k = 1; k <= kKinds; ++k) {
        static const char* const names[] = {"baimaoList", "heimaoList", "lanmaoList", "hongmaoList",
                                            "huangmaoList"};
        j[names[k - 1]] = list(k).size();
    }
    j["baimaoexp"] = pairsOf(baimaoexp);
    j["heimaoexp"] = pairsOf(heimaoexp);
    j["lanmaoexp"] = pairsOf(lanmaoexp);
    j["hongmaoexp"] = pairsOf(hongmaoexp);
    j["huangmaoexp"] = pairsOf(huangmaoexp);
    j["maoAll"] = maoAll;
    j["maoSize"] = maoSize;
    j["maxLevel"] = maxLevel;
    j["上次下线时间"] = 上次下线时间;
    j["停止移动"] = 停止移动;
    j["限制数量"] = 限制数量;
    j["每日赠送"] = 每日赠送;
    j["倍数"] = 倍数;
    j["每日抽奖次数"] = 每日抽奖次数;
    j["每日抽奖第一次"] = 每日抽奖第一次;
    j["第一次获取时间收益"] = 第一次获取时间收益;
    j["系统增益"] = 系统增益;
    j["满星猫增益"] = 满星猫增益;
    j["拟态猫增益"] = 拟态猫增益;
    j["时间增益"] = 时间增益;
    j["等级增益"] = 等级增益;
    j["拟态收益"] = 拟态收益;
    j["总收益"] = 总收益;
    j["停止猫咪移动"] = 停止猫咪移动;
    j["开始时间"] = 开始时间;
    j["diPoi"] = diPoi;
    j["标题文本"] = 标题文本;
    j["提示窗口文本"] = 提示窗口文本;
    j["奖励窗口文本"] = 奖励窗口文本;
    j["提示文本"] = 提示文本;
    j["movekey"] = movekey;
    // Which windows are open, by their close catchers.
    nlohmann::ordered_json open = nlohmann::ordered_json::object();
    for (auto [key, closer] :
         std::initializer_list<std::pair<const char*, const char*>>{{"prompt", kPromptCloser},
                                                                    {"reward", kRewardCloser},
                                                                    {"award", kAwardCloser},
                                                                    {"bonus", kBonusCloser}})
        open[key] = 窗口开着(closer);
    j["windows"] = std::move(open);
    // What the store shows, so runs can check prices without reading labels.
    try {
        j["prices"] = {{"baimao", getBaimaoNum()},     {"heimao", getHeimaoNum()},
                       {"lanmao", getLanmaoNum()},     {"hongmao", getHongmaoNum()},
                       {"huangmao", getHuangmaoNum()}, {"jumao", 升级步长() * getJumaoNum()}};
        j["level"] = level().x;
    } catch (const std::exception&) {
        j["prices"] = nullptr;
    }
    return j;
}

void Main_Jumao::guarded(const char* step, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("start-up step {} skipped: {}", step, e.what());
    }
}

void Main_Jumao::start() {
    float now = static_cast<float>(scene().time().time);
    停止猫咪移动 = false;
    限制数量 = 30;
    for (int k = 1; k <= kKinds; ++k)
        counts(k) = {};
    OldScale = node().localScale();
    数值增量 = 5;
    mXiaohao = {1, 3, 2, 4, 0};
    每日赠送 = 4;
    每日抽奖次数 = 5;
    每日抽奖第一次 = 1;
    maoAll = 0;
    BigNum = 300;
    拟态 = 0;
    第一次获取时间收益 = 1;
    layoutTimeStart = now;
    disableAnimator(tishichuangkou.get());
    guarded("sound service", [&] {
        SoundManager* sound = SoundManager::Instance(scene());
        if (sound && !sound->m_ASBGM) sound->Init();
    });

    guarded("main controller", [&] {
        engine::Node* bg = findNode(scene(), "bg_map");
        GMmanager = bg ? bg->getComponent<GameMain>() : nullptr;
        if (!GMmanager) throw std::runtime_error("no GameMain on \"bg_map\"");
    });
    guarded("camera", [&] { mainCamera = findNode(scene(), "Main Camera"); });
    guarded("initCloseAnima", [&] { GMmanager->initCloseAnima(); });
    guarded("initAndCreateAllMao", [&] { initAndCreateAllMao(); });
    guarded("store labels", [&] { syncStoreShow(); });
    guarded("experience bar", [&] {
        if (!经验条) 经验条 = findNode(scene(), "Main_t/Main/Canvas/经验条");
    });
    guarded("eating effect", [&] {
        if (!食用效果) 食用效果 = findNode(scene(), "Main_t/Main/食用效果");
    });
    guarded("bonus figures", [&] { 计算满星拟态猫(); });
}

void Main_Jumao::initAndCreateAllMao() {
    if (!GMmanager) throw std::runtime_error("no main controller");
    GameMain& gm = *GMmanager;
    gm.initMain();
    if (!gm.jsonConfig) throw std::runtime_error("no JsonConfig on \"bg_map\"");
    gm.jsonConfig->initJson();
    gm.loadDada();
    maxLevel = 50;
    for (int k = 1; k <= kKinds; ++k)
        initNewBaimao(k);
    initLayout();
    syncBiaoti();
    detectionExpAlter();
    syncStoreShow();
    开始时间 = static_cast<float>(scene().time().time);
    显示时限奖励();
    engine::Node* ui = gm.UI ? gm.UI.get() : findNode(scene(), "Main_t/Main/Canvas/shezhi");
    callBound(scene(), ui, "mUIScript.gengxinJiemian");
}

void Main_Jumao::syncBiaoti() {
    if (!GMmanager) return;
    标题文本 = "第" + std::to_string(GMmanager->总游戏时间) + "天";
    setLabel(findNode(scene(), "Main_t/Main/Canvas/biaoti/xianshi"), 标题文本);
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
        if (level().x >= 50) {
            if (engine::Node* t1 = feed->findChild("Text1")) t1->setActive(false);
            setLabel(text, "你已经很胖了, 不能再吃了");
            // Two lines, broken at the comma's space, inside the price pill.
            if (auto* label = text ? text->getComponent<engine::ui::Text>() : nullptr) {
                label->fontSize = 20;
                label->wrap = true;
                label->shrinkToFit = false;
            }
        } else {
            setLabel(text, std::to_string(升级步长() * getJumaoNum()));
        }
    }
    if (engine::Node* cz = store->findChild("chuzheng"); cz && GMmanager)
        setLabel(cz->findChild("Text"), std::to_string(GMmanager->dayCZSize - GMmanager->curCZsize));
}

void Main_Jumao::显示时限奖励() {
    int64_t m = scene().calendar().minutes() - 上次下线时间;
    int64_t n = m < 630 ? m / 30 + 1 : 21;
    engine::Node* parcels = findNode(scene(), "时限奖励");
    if (!parcels) return;
    for (int64_t i = 1; i < n; ++i)
        if (engine::Node* p = parcels->findChild(std::to_string(i))) p->setActive(true);
}

std::pair<int, int> Main_Jumao::计算满星(const std::vector<MaoXinXi>& a) const {
    int full = 0, girls = 0;
    for (const MaoXinXi& item : a) {
        auto* cat = item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
        if (!cat) continue;
        if (cat->星级 == item.type + 1) ++full;
        if (cat->拟态 != 0) ++girls;
    }
    return {full, girls};
}

void Main_Jumao::计算满星拟态猫() {
    if (!GMmanager) throw std::runtime_error("no main controller");
    int f = 0, g = 0;
    for (int k = 1; k <= kKinds; ++k) {
        auto [full, girls] = 计算满星(list(k));
        f += full;
        g += girls;
    }
    满星猫增益 = static_cast<float>(f) / 10.0f;
    拟态猫增益 = static_cast<float>(g) / 10.0f;
    float level = GMmanager->getCurLevel().x / 10.0f;
    等级增益 = level >= 4.9f ? 6.0f : level;
    拟态收益 = 2.0f * static_cast<float>(拟态);
    时间增益 = std::min(static_cast<float>(GMmanager->总游戏时间) / 10.0f, 6.0f);
    总收益 = std::min(等级增益 + 拟态收益 + 满星猫增益 + 拟态猫增益 + 时间增益 + 系统增益 +
                          static_cast<float>(倍数),
                      66.0f);
    if (engine::Node* counter = scene().find("ziyuanshuliang"))
        setLabel(counter->findChild("增益"), "*" + floatText(总收益));
    if (engine::Node* title = scene().find("biaoti"))
        setLabel(title->findChild("Text"), std::to_string(GMmanager->分数时间));
}

float Main_Jumao::getChuzhengMao(int mao) {
    auto& l = list(mao);
    int away = static_cast<int>(std::count_if(l.begin(), l.end(), [](const MaoXinXi& i) { return i.isExe; }));
    counts(mao).z = static_cast<float>(away);
    return static_cast<float>(away);
}

void Main_Jumao::tishichuangkouxieru(const std::string& str, std::function<void()> ac, int fontsize) {
    if (窗口开着(kPromptCloser)) return;
    tishihuidiao = std::move(ac);
    提示窗口文本 = str;
    提示窗口字号 = fontsize;
    writeWindowText(tishichuangkou.get(), str, fontsize);
    打开窗口(kPromptCloser, tishichuangkou.get());
}

void Main_Jumao::tishichuangkoudianji() {
    确认窗口(kPromptCloser, tishichuangkou.get(), "prompt window");
    if (GMmanager) GMmanager->提示锁 = false;
}

void Main_Jumao::tishichuangkouguanbi() {
    关闭窗口(kPromptCloser, tishichuangkou.get());
    if (GMmanager) GMmanager->提示锁 = false;
}

bool Main_Jumao::窗口开着(const char* closer) const {
    engine::Node* n = findNode(scene(), closer);
    return n && n->activeInHierarchy();
}

void Main_Jumao::打开窗口(const char* closer, engine::Node* window) {
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(true);
    if (window) window->setActive(true);
    playWindowClip(window, "guanyuwomen");
    playEffect(scene(), "zhanting");
    取消所有猫碰撞();
}

void Main_Jumao::关闭窗口(const char* closer, engine::Node* window) {
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(false);
    playWindowClip(window, "guanyuwomen1");
    playEffect(scene(), "zhanting");
    打开所有猫碰撞();
}

void Main_Jumao::确认窗口(const char* closer, engine::Node* window, const char* name) {
    playWindowClip(window, "guanyuwomen1");
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(false);
    auto action = std::move(tishihuidiao);
    tishihuidiao = nullptr;
    try {
        if (action) action();
    } catch (const std::exception& e) {
        spdlog::error("the {}'s action failed: {}", name, e.what());
    }
    打开所有猫碰撞();
    playEffect(scene(), "zhanting");
}

MaoMoudleBase* Main_Jumao::bank() const {
    return node().getComponent<MaoMoudleBase>();
}

GameMain& Main_Jumao::gm() const {
    if (!GMmanager) throw std::runtime_error("no main controller");
    return *GMmanager;
}

void Main_Jumao::save() {
    if (GMmanager) GMmanager->saveData();
}

void Main_Jumao::播放广告(int type) {
    callBound(scene(), findNode(scene(), "bg_map"), "GameMain.播放广告", type);
}

int Main_Jumao::猫总数() const {
    size_t n = 0;
    for (int k = 1; k <= kKinds; ++k)
        n += list(k).size();
    return static_cast<int>(n);
}

// ---- prices ----

int Main_Jumao::商店价格(int kind) const {
    static const char* const columns[] = {"baimao", "heimao", "lanmao", "hongmao"};
    if (kind < 1 || kind > 4) throw std::out_of_range("no store price for kind " + std::to_string(kind));
    int row = std::max(std::min(static_cast<int>(counts(kind).y), 限制数量), 1);
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto v = tables ? ConfigTables::cellInt(tables->consume, row, columns[kind - 1]) : std::nullopt;
    if (!v)
        throw std::runtime_error("table \"Config/consume\" has no " + std::string(columns[kind - 1]) +
                                 " in row " + std::to_string(row));
    return *v;
}

int Main_Jumao::getHuangmaoNum(int) const {
    int row = mZhi.mao == 0 ? 1 : std::max(std::min(mZhi.mao, 限制数量), 1);
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto v = tables ? ConfigTables::cellInt(tables->consume, row, "huangmao") : std::nullopt;
    if (!v)
        throw std::runtime_error("table \"Config/consume\" has no huangmao in row " + std::to_string(row));
    return *v;
}

// ---- making and removing cats ----

std::pair<engine::Node*, MaoMoveBase*> Main_Jumao::复制猫(int templateIndex, engine::Vec2 pos) {
    if (templateIndex < 0 || templateIndex >= kKinds || !maoObj[templateIndex])
        throw std::runtime_error("no cat template " + std::to_string(templateIndex));
    engine::Node* parent = findNode(scene(), "Main_t/Main/maoguanli");
    if (!parent) throw std::runtime_error("no \"maoguanli\" for the cats");
    engine::Node& cat = scene().instantiate(*maoObj[templateIndex], parent);
    cat.setName("mao" + std::to_string(maoSize));
    cat.setLocalPosition({pos.x, pos.y, 10});
    cat.setActive(true);
    auto* move = cat.getComponent<MaoMoveBase>();
    if (!move) throw std::runtime_error("cat template without its behaviour");
    if (MaoMoudleBase* b = bank()) b->addMaoSize(1);
    mZhi.mao += 1;
    layerAdd -= 0.1f;
    if (auto* layout = node().getComponent<Layout>()) layout->setMao(static_cast<size_t>(maoSize), &cat);
    maoSize += 1;
    move->index = maoAll++;
    return {&cat, move};
}

void Main_Jumao::计入(engine::Node* cat, MaoMoveBase* move, int kind, int style) {
    list(kind).push_back({kind, style, cat, style > 0});
    if (movekey) move->控制键 = true;
}

engine::Node* Main_Jumao::newMao(int mao, engine::Vec2 pos) {
    engine::Vec3 own = node().localPosition();
    engine::Vec2 at = pos.x == 0.0f ? engine::Vec2{own.x, own.y} : pos;
    auto [cat, move] = 复制猫(mao, at);
    engine::Random& rnd = scene().random();
    move->terget = {rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f), 0};
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    计入(cat, move, mao + 1, 0);
    syncStoreShow();
    openMaojiao();
    return cat;
}

void Main_Jumao::initNewMao(int mao, int style, bool 拟态1) {
    engine::Vec3 own = node().localPosition();
    auto [cat, move] = 复制猫(mao, {own.x, own.y});
    engine::Random& rnd = scene().random();
    if (style == 0) move->terget = {rnd.rangeF(-1.5f, 1.5f), rnd.rangeF(-1.5f, 1.5f), 0};
    move->xianzhiPoi = node().localScale().x * 1.5f;
    move->style = style;
    if (拟态1) move->拟态 = 1;
    move->检测拟态();
    auto& waiting = pending(mao + 1);
    if (!waiting.empty()) {
        move->经验 = waiting.front().经验;
        move->星级 = waiting.front().星级;
        waiting.erase(waiting.begin());
    }
    list(mao + 1).push_back({mao + 1, style, cat, style > 0});
    move->同步身体大小();
    openMaojiao();
}

void Main_Jumao::initNewBaimao(int mao) {
    engine::Vec3 c = counts(mao);
    int n = static_cast<int>(c.y);
    int girls = static_cast<int>(c.x);
    for (int i = 0; i < n; ++i) {
        initNewMao(mao - 1, 0, girls > 0);
        if (girls > 0) --girls;
    }
}

void Main_Jumao::addHuangmao(engine::Vec2 poi) {
    huangmao.y += 1;
    engine::Node* cat = newMao(4, poi);
    if (auto* move = cat->getComponent<MaoMoveBase>()) move->shengjixiaoguo();
    save();
    initLayout();
}

engine::Node* Main_Jumao::直接new一个猫(int mao, engine::Vec2 poi, bool 拟态1) {
    auto [cat, move] = 复制猫(mao - 1, poi);
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    counts(mao).y += 1;
    if (拟态1) counts(mao).x += 1;
    计入(cat, move, mao, 0);
    syncStoreShow();
    save();
    openMaojiao();
    if (拟态1) move->拟态 = 1;
    计算满星拟态猫();
    return cat;
}

engine::Node* Main_Jumao::upstarMao(int mao, engine::Node* m0) {
    if (!m0) throw std::runtime_error("no cat to evolve");
    engine::Vec3 at = m0->localPosition();
    删除猫(获取猫类型list(m0), m0);
    auto [cat, move] = 复制猫(mao - 1, {at.x, at.y});
    move->xianzhiPoi = 1.5f;
    move->重置目标(true);
    counts(mao).x += 1;
    counts(mao).y += 1;
    计入(cat, move, mao, 0);
    syncStoreShow();
    save();
    openMaojiao();
    计算满星拟态猫();
    return cat;
}

void Main_Jumao::移除(std::vector<MaoXinXi>& a, size_t i) {
    engine::Node* cat = a[i].obj.get();
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
    if (!cat) return;
    callBound(scene(), cat, "maoButton.消失");
    scene().destroy(cat);
}

namespace {

// The item of the cat with that serial number, skipping cats away on an expedition.
std::optional<size_t> findByIndex(const std::vector<MaoXinXi>& a, const engine::Node* cat) {
    auto* move = cat ? cat->getComponent<MaoMoveBase>() : nullptr;
    if (!move) return std::nullopt;
    for (size_t i = 0; i < a.size(); ++i) {
        auto* m = moveOf(a[i]);
        if (!a[i].isExe && m && m->index == move->index) return i;
    }
    return std::nullopt;
}

} // namespace

void Main_Jumao::删除猫(std::vector<MaoXinXi>& a, engine::Node* m0) {
    auto i = findByIndex(a, m0);
    if (!i) return;
    int kind = a[*i].type;
    bool girl = m0->getComponent<MaoMoveBase>()->拟态 != 0;
    engine::Vec3 at = m0->localPosition();
    移除(a, *i);
    if (shengjilizi.size() > 2 && shengjilizi[2]) {
        engine::Node& spark = scene().instantiate(*shengjilizi[2]);
        spark.setLocalPosition(at);
        spark.setActive(true);
        if (auto* s = spark.getComponent<shengjiMoveBase>()) s->mubiaodian = {at.x, at.y};
    }
    counts(kind).y -= 1;
    if (girl) counts(kind).x -= 1;
    maoSize -= 1;
    mZhi.mao -= 1;
    if (MaoMoudleBase* b = bank()) b->deleteMaoSize(1);
    initLayout();
}

void Main_Jumao::放逐猫咪(engine::Node* mao) {
    auto& a = 获取猫类型list(mao);
    auto i = findByIndex(a, mao);
    if (!i) return;
    int kind = a[*i].type;
    bool girl = mao->getComponent<MaoMoveBase>()->拟态 != 0;
    移除(a, *i);
    counts(kind).y -= 1;
    if (girl) counts(kind).x -= 1;
    maoSize -= 1;
    mZhi.mao -= 1;
    if (MaoMoudleBase* b = bank()) b->deleteMaoSize(1);
    playEffect(scene(), "开始");
    save();
}

void Main_Jumao::升星几率出现黄猫(engine::Node* obj) {
    if (scene().random().range(1, 9999) >= 50) return;
    auto* move = obj ? obj->getComponent<MaoMoveBase>() : nullptr;
    if (!move || move->拟态 != 0 || move->猫类型() == 5) return;
    auto& a = 获取猫类型list(obj);
    auto i = findByIndex(a, obj);
    if (!i) return;
    int kind = a[*i].type;
    engine::Vec3 at = obj->localPosition();
    移除(a, *i);
    counts(kind).y -= 1;
    maoSize -= 1;
    mZhi.mao -= 1;
    if (MaoMoudleBase* b = bank()) b->deleteMaoSize(1);
    playEffect(scene(), "tisheng");
    addHuangmao({at.x, at.y});
}

std::vector<MaoXinXi>& Main_Jumao::获取猫类型list(engine::Node* obj) {
    auto* move = obj ? obj->getComponent<MaoMoveBase>() : nullptr;
    return list(move ? move->猫类型() : 0);
}

// ---- the store ----

void Main_Jumao::打开碰撞(engine::Node* cat) {
    if (!scene().find("storeBack")) return;
    setColliders(*cat, true);
}

void Main_Jumao::addBaimao() {
    if (maoSize >= 限制数量) {
        xieRuTishi(kFull);
        return;
    }
    int p = getBaimaoNum();
    if (mZhi.ziyuan < p) {
        奖励窗口写入(
            shortOfText(获得资源数量(), false), [this] { 白猫升级看广告(); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    if (scene().random().range(0, 249) < getHuangmaoNum()) {
        addHuangmao({0, 0});
        return;
    }
    if (MaoMoudleBase* b = bank()) b->reduceFood(p);
    baimao.y += 1;
    engine::Node* cat = newMao(0, {0, 0});
    打开碰撞(cat);
    save();
    playEffect(scene(), "goumai");
    initLayout();
}

// Merges n full-star plain cats of the source kind into one cat of the next kind.
void Main_Jumao::合成升级(int source) {
    static const char* const words[] = {"小白猫", "小灰猫", "小蓝猫"};
    int target = source + 1, n = source + 1;
    if (maoSize >= 限制数量 + source) {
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
    std::vector<engine::NodeRef> eligible;
    for (const MaoXinXi& item : from) {
        auto* m = moveOf(item);
        if (m && !item.isExe && m->星级 >= source + 1 && m->拟态 == 0) eligible.push_back(item.obj);
    }
    if (static_cast<int>(counts(source).y) < n || static_cast<int>(eligible.size()) < n) {
        playEffect(scene(), "feifacaozuo");
        xieRuTishi("没有可以升级的猫咪！\n需要" + std::to_string(n) + "只满级的" + words[source - 1] + "哦~");
        return;
    }
    engine::Vec3 q = eligible[0]->localPosition();
    for (int i = 0; i < n; ++i) {
        engine::Node* cat = eligible[static_cast<size_t>(i)].get();
        engine::Vec3 at = cat->localPosition();
        auto it =
            std::find_if(from.begin(), from.end(), [&](const MaoXinXi& m) { return m.obj.get() == cat; });
        移除(from, static_cast<size_t>(it - from.begin()));
        if (i == 0 || static_cast<size_t>(source - 1) >= shengjilizi.size() || !shengjilizi[source - 1])
            continue;
        engine::Node& spark = scene().instantiate(*shengjilizi[source - 1]);
        spark.setLocalPosition(at);
        spark.setActive(true);
        if (auto* s = spark.getComponent<shengjiMoveBase>()) s->mubiaodian = {q.x, q.y};
    }
    maoSize -= n;
    counts(source).y -= static_cast<float>(n);
    mZhi.mao -= n;
    if (MaoMoudleBase* b = bank()) b->deleteMaoSize(n);
    playEffect(scene(), "tisheng");
    if (scene().random().range(0, 249) < getHuangmaoNum()) {
        addHuangmao({q.x, q.y});
        return;
    }
    if (MaoMoudleBase* b = bank()) b->reduceFood(p);
    counts(target).y += 1;
    engine::Node* cat = newMao(target - 1, {q.x, q.y});
    if (auto* move = cat->getComponent<MaoMoveBase>()) move->shengjixiaoguo();
    打开碰撞(cat);
    save();
    initLayout();
}

void Main_Jumao::增加猫经验(engine::Node* 猫) {
    auto* cat = 猫 ? 猫->getComponent<MaoMoveBase>() : nullptr;
    if (!cat) return;
    int k = cat->猫类型();
    if (cat->星级 >= k + 1) {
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
    if (cat->经验 != cat->最大经验) return;
    playEffect(scene(), "jiazaiwancheng");
    cat->addStar();
    cat->经验 = 0;
    cat->同步身体大小();
    if (k == 4 && cat->星级 == 5) callBound(scene(), 猫, "maoButton.jieshu");
}

std::optional<int32_t> Main_Jumao::喂食单价(const MaoMoveBase& cat) const {
    int k = cat.猫类型();
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto e = tables ? ConfigTables::cellInt(tables->level, k, "exp") : std::nullopt;
    if (!e) return std::nullopt;
    int32_t c = *e * k * 2;
    if (cat.拟态 != 0) c = c * cat.拟态 * 10;
    if (cat.星级 > 0) c = c * (cat.星级 + 1);
    return c;
}

// ---- display ----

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
    static const int kAt[] = {1, 8, 18, 30, 45};
    for (int i = 0; i < 5; ++i)
        if (mZhi.mao == kAt[i]) addMaojiao(i + 1);
}

void Main_Jumao::addMaojiao(int num) {
    engine::Node* bg = findNode(scene(), "bg_map");
    engine::Node* source = bg ? bg->findChild("maojiao" + std::to_string(num)) : nullptr;
    callBound(scene(), source, "MaoJiao.initMaojiao");
    callBound(scene(), source, "MaoJiao.open");
    callBound(scene(), source, "MaoJiao.play");
    if (GMmanager) GMmanager->maojiao += 1;
}

void Main_Jumao::xieRuTishi(const std::string& text) {
    提示文本 = text;
    if (!tishixinxi) return;
    engine::Node* label =
        tishixinxi->getComponent<engine::ui::Text>() ? tishixinxi.get() : tishixinxi->findChild("Text");
    setLabel(label, text);
    tishixinxi->setActive(true);
    playWindowClip(tishixinxi.get(), "levelup");
}

void Main_Jumao::奖励窗口写入(const std::string& str, std::function<void()> ac, int fontsize) {
    if (窗口开着(kRewardCloser)) return;
    tishihuidiao = std::move(ac);
    奖励窗口文本 = str;
    engine::Node* window = findNode(scene(), kRewardWindow);
    writeWindowText(window, str, fontsize);
    打开窗口(kRewardCloser, window);
}

void Main_Jumao::奖励窗口点击() {
    确认窗口(kRewardCloser, findNode(scene(), kRewardWindow), "reward window");
}

void Main_Jumao::奖励窗口关闭() {
    关闭窗口(kRewardCloser, findNode(scene(), kRewardWindow));
}

void Main_Jumao::closeJiangli() {
    if (engine::Node* button = findNode(scene(), kAwardCloser)) button->setActive(false);
    playWindowClip(findNode(scene(), "Main_t/Main/Canvas/jiangli"), "guanyuwomen1");
}

void Main_Jumao::增益窗口打开() {
    if (窗口开着(kBonusCloser)) return;
    写增益窗口();
    打开窗口(kBonusCloser, 增益窗口.get());
}

void Main_Jumao::写增益窗口() {
    if (!增益窗口) return;
    auto write = [&](const char* label, const std::string& text) {
        if (engine::Node* n = 增益窗口->find(label)) setLabel(n, text);
    };
    write("满星猫咪", floatText(满星猫增益));
    write("娘化猫咪", floatText(拟态猫增益));
    write("橘猫等级", floatText(等级增益));
    write("橘猫娘化", floatText(拟态收益));
    write("游戏时间", floatText(时间增益));
    write("系统补偿", floatText(系统增益));
    write("总倍数", floatText(总收益));
    write("额外倍数", std::to_string(倍数));
}

void Main_Jumao::增加倍数() {
    倍数 += 10;
    gm().倍数天数 = 3;
    save();
    guarded("bonus figures", [this] { 计算满星拟态猫(); });
    // Offered from the bonus window itself, which is then still open and shows the new figures at once.
    if (窗口开着(kBonusCloser))
        写增益窗口();
    else
        增益窗口打开();
}

void Main_Jumao::增益窗口关闭() {
    关闭窗口(kBonusCloser, 增益窗口.get());
}

void Main_Jumao::kanGuanggao() {
    奖励窗口写入(
        "是否观看广告以获得 " + std::to_string(获得资源数量()) + " 奖励喵？~ ", [this] { kanguanggao2(); },
        60);
}

void Main_Jumao::看广告增加倍数() {
    if (系统增益 + 55 > 1) {
        奖励窗口写入(
            "喵喵提示: 是否需要看广告增加 10 倍数呢？每天削减30%, 可以叠加哦~, 叠加会重新计算削减的哟~",
            [this] { 确定增加倍数(); }, 42);
        return;
    }
    tishichuangkouxieru("倍数最高66倍哦, 再加就溢出了喵~, 其中系统增益是额外的", nullptr, 48);
}

void Main_Jumao::确定增加倍数() {
    播放广告(kAdMultiplier);
}

void Main_Jumao::确定停止移动() {
    播放广告(kAdBell);
}

void Main_Jumao::赠送奖励() {
    static const double kDivisor[] = {20, 30, 40, 50};
    double g = GMmanager ? static_cast<double>(GMmanager->gameSize) : 0.0;
    double m = 拟态 > 0 ? static_cast<double>(拟态) : 1.0;
    int64_t amount = 0;
    if (每日赠送 >= 1 && 每日赠送 <= 4)
        amount = static_cast<int64_t>(std::trunc(g / kDivisor[每日赠送 - 1] * 1000.0 * m + 100.0));
    每日赠送 -= 1;
    engine::Node* window = findNode(scene(), "Main_t/Main/Canvas/jiangli");
    if (window) {
        window->setActive(true);
        playWindowClip(window, "guanyuwomen");
    }
    if (engine::Node* button = findNode(scene(), kAwardCloser)) button->setActive(true);
    if (engine::Node* label = window ? window->findChild("Text") : nullptr)
        if (auto* text = label->getComponent<engine::ui::Text>()) {
            if (!奖励字号_) 奖励字号_ = text->fontSize;
            text->setText(std::to_string(amount));
            text->fontSize = amount > 10000000 ? 48.0f : *奖励字号_;
        }
    if (amount > 0)
        if (MaoMoudleBase* b = bank()) b->addFood(amount);
}

// ---- freezing and releasing all cats ----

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
    待开始移动 = false;
    forEachCat([&](engine::Node& cat, MaoMoveBase& move) {
        if (move.isExe == 1) return;
        move.停止移动(指定位置);
        setColliders(cat, false);
    });
    if (mao && !是否关闭主角) setColliders(*mao, true);
}

void Main_Jumao::开始所有猫移动(bool 取消指定, bool 是否猫button) {
    if (是否猫button) {
        float now = static_cast<float>(scene().time().time);
        if (now - preMao <= 0.5f) {
            // Refusing the whole release would leave every collider off with no hold in progress.
            待开始移动 = true;
            待取消指定 = 待取消指定 || 取消指定;
            停止猫咪移动 = false;
            恢复触摸();
            return;
        }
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
    int points = std::min(限制数量, static_cast<int>(遣散点.size()));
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

void Main_Jumao::停止猫移动功能() {
    if (停止移动 == 0) {
        奖励窗口写入(
            "观看广告开启停止猫咪们移动的功能。\n升级操作时, 所有猫咪停止移动。\n点击铃铛后, "
            "所有猫咪不再移动, 再次点击关闭。\n",
            [this] { 确定停止移动(); }, 42);
        return;
    }
    movekey = !movekey;
    if (movekey)
        停止所有猫行动();
    else
        开始所有猫行动();
    if (engine::Node* mark = findNode(scene(), "Main_t/Main/Canvas/lingdang/停")) mark->setActive(movekey);
    playEffect(scene(), "lingdang");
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

int Main_Jumao::获得资源数量() const {
    float l = GMmanager ? GMmanager->getCurLevel().x : 0.0f;
    float m = 拟态 > 0 ? static_cast<float>(拟态) : 1.0f;
    return static_cast<int>(l / 5.0f * 250.0f * m + 200.0f);
}

void Main_Jumao::clickBeizi() {
    playEffect(scene(), "chuzheng");
}

void Main_Jumao::clickPutong() {
    playEffect(scene(), "click");
}

// ---- the orange cat ----

engine::Vec3 Main_Jumao::level() const {
    return gm().getCurLevel();
}

int Main_Jumao::getJumaoNum() const {
    int row = growUp >= 5001 ? 5000 : growUp == 0 ? 1 : growUp;
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto a = tables ? ConfigTables::cellInt(tables->jumao, row, "jumao") : std::nullopt;
    if (!a) throw std::runtime_error("table \"Config/jumao\" has no row " + std::to_string(row));
    static const int kFactor[] = {1, 10, 100, 1000};
    return *a * kFactor[std::clamp(拟态, 0, 3)];
}

int Main_Jumao::升级步长() const {
    int upper = static_cast<int>(level().z);
    int left = upper - growUp;
    if (static_cast<float>(upper) / 10.0f >= static_cast<float>(left)) return std::max(left, 1);
    int s = upper / 10;
    return s < 2 ? 1 : s;
}

void Main_Jumao::Big() {
    engine::Vec3 lv = level();
    // Past the table's top the level has no upper bound: only the form can change.
    bool top = lv.x > static_cast<float>(maxLevel);
    int s = top ? 0 : 升级步长();
    int64_t c = static_cast<int64_t>(s) * getJumaoNum();
    if (mZhi.ziyuan < c) {
        奖励窗口写入(
            shortOfText(获得资源数量(), true), [this] { big获取资源(); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    if (!top) {
        if (static_cast<int>(lv.z) == s + growUp) {
            if (static_cast<int>(lv.x) != 50) {
                xieRuTishi("Lv+1！");
                playEffect(scene(), "shengjile");
            } else {
                xieRuTishi("满级！！！");
            }
        }
        if (MaoMoudleBase* b = bank()) b->reduceFood(static_cast<int32_t>(c));
        callBound(scene(), GMmanager && GMmanager->UI ? GMmanager->UI.get() : findNode(scene(), "shezhi"),
                  "mUIScript.gengxinJiemian");
        addGrowUpExp(s);
        save();
        float now = static_cast<float>(scene().time().time);
        if (now > bigbgmtime && 食用效果) {
            engine::Node& bit = scene().instantiate(*食用效果);
            bit.setActive(true);
            if (auto* food = bit.getComponent<shiyongxiaoguoBase>()) {
                food->调用 = [] {};
                food->mubiao = node().localPosition();
                bit.setLocalPosition({food->statePos.x, food->statePos.y, 0});
            }
            playEffect(scene(), "chidongxi");
            bigbgmtime = now + 0.12f;
        }
        return;
    }
    if (拟态 < 3) {
        if (jumaoshiyongs) jumaoshiyongs->durationThreshold = 0.015f;
        growUp = 0;
        拟态 += 1;
        检测拟态();
        detectionExpAlter();
        save();
        return;
    }
    xieRuTishi("已经满级了哟~");
    playEffect(scene(), "feifacaozuo");
}

void Main_Jumao::longBig() {
    engine::Vec3 lv = level();
    if (static_cast<int>(lv.x) == maxLevel) return;
    if (!jumaoshiyongs) {
        engine::Node* button = findNode(scene(), "Main_t/Main/Canvas/store/jumaoshiyong");
        jumaoshiyongs = button ? button->getComponent<jumaoshiyongBase>() : nullptr;
    } else if (lv.x != 0) {
        jumaoshiyongs->durationThreshold = 0.015f / lv.x;
    }
    Big();
    if (m经验条 && m经验条->activeSelf()) {
        lv = level();
        for (auto* bar : m经验条->getComponentsInChildren<engine::ui::Image>())
            if (bar->type == engine::ui::Image::Type::Filled) {
                if (lv.z > lv.y) bar->setFillAmount((static_cast<float>(growUp) - lv.y) / (lv.z - lv.y));
                bar->color.a = lv.x / 100.0f + 0.5f;
            }
        if (auto* group = m经验条->getComponent<engine::ui::CanvasGroup>(); group && group->alpha < 1)
            group->alpha = std::min(group->alpha + 0.25f, 1.0f);
    }
    计算满星拟态猫();
}

void Main_Jumao::newLongBig() {
    if (static_cast<int>(level().x) == 50) return;
    engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
    if (!m经验条 && 经验条 && canvas) m经验条 = &scene().instantiate(*经验条, canvas);
    if (!m经验条) return;
    if (!m经验条->activeSelf()) {
        m经验条->setActive(true);
        // At its own width: grown with the orange cat it would reach over the side buttons.
        m经验条->setLocalScale({1, 1, 1});
        if (auto* group = m经验条->getComponent<engine::ui::CanvasGroup>()) group->alpha = 0;
    }
    // Under the feet, where it covers neither the face nor the counters.
    engine::Vec3 under = node().worldPosition() - engine::Vec3{0, 2 * kInFront, 0};
    if (canvas && mainCamera)
        m经验条->setLocalPosition(engine::Vec3(WorldToUGUIPosition(*canvas, *mainCamera, under)));
}

void Main_Jumao::exitBig() {
    engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
    if (!m经验条 && 经验条 && canvas) m经验条 = &scene().instantiate(*经验条, canvas);
    if (m经验条 && m经验条->activeSelf()) m经验条->setActive(false);
}

engine::Vec2 Main_Jumao::WorldToUGUIPosition(engine::Node& canvas, engine::Node& camera, engine::Vec3 world) {
    auto* cam = camera.getComponent<engine::render::Camera>();
    auto* ui = canvas.getComponent<engine::ui::Canvas>();
    if (!cam || !ui) return {};
    engine::Vec2 v = cam->worldToViewport(world);
    engine::Vec2 size = ui->size();
    return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2};
}

void Main_Jumao::addGrowUpExp(int addNum) {
    growUp += addNum;
    detectionExpAlter();
    setdiPoi();
    syncBiaoti();
    syncStoreShow();
}

void Main_Jumao::detectionExpAlter() {
    float f = static_cast<float>(拟态);
    float g = f * 0.4f + static_cast<float>(growUp) / BigNum / (f + 1.0f);
    node().setLocalScale({OldScale.x * (1 + g), OldScale.y * (1 + g), OldScale.z});
    // Grown forms would cover the title, the counters and the side buttons: they stop at the field.
    engine::Vec2 shape = 橘猫外形();
    float fit = 1;
    if (shape.y > 0) fit = std::min(fit, (kFieldTop - node().worldPosition().y) / shape.y);
    if (shape.x > 0) fit = std::min(fit, kFieldHalfWidth / shape.x);
    if (fit < 1) {
        engine::Vec3 s = node().localScale();
        node().setLocalScale({s.x * fit, s.y * fit, s.z});
    }
    if (!草丛_) 草丛_ = scene().find("item_caocong");
    if (草丛_) 草丛_->setLocalScale({g * 0.1f + 0.1f, g * 0.1f + 0.1f, 1});
    setdiPoi();
}

engine::Vec2 Main_Jumao::橘猫外形() {
    engine::Vec3 feet = node().worldPosition();
    engine::Vec2 shape{0, 0};
    node().forEachDescendant([&](engine::Node& part) {
        auto* sprite =
            part.activeInHierarchy() ? part.getComponent<engine::render::SpriteRenderer>() : nullptr;
        auto r = sprite ? sprite->localRect() : std::nullopt;
        if (!r) return;
        engine::Affine2D m = part.worldMatrix();
        for (engine::Vec2 corner :
             {engine::Vec2{r->x, r->y}, engine::Vec2{r->x + r->w, r->y}, engine::Vec2{r->x, r->y + r->h},
              engine::Vec2{r->x + r->w, r->y + r->h}}) {
            engine::Vec2 w = m.apply(corner);
            shape.x = std::max(shape.x, std::abs(w.x - feet.x));
            shape.y = std::max(shape.y, w.y - feet.y);
        }
    });
    return shape;
}

engine::Vec2 Main_Jumao::看得见的位置(engine::Vec2 at) {
    // A cat born inside the orange cat's outline, at or behind its feet, would be hidden behind it: it
    // steps out in front.
    engine::Vec3 own = node().localPosition();
    engine::Vec2 shape = 橘猫外形();
    if (std::abs(at.x - own.x) < shape.x && at.y > own.y - 0.1f && at.y < own.y + shape.y)
        at.y = own.y - kInFront;
    return at;
}

void Main_Jumao::setdiPoi() {
    float w = node().localScale().x;
    diPoi = (拟态 == 0 ? 0.25f : 拟态 == 1 ? 0.5f : 0.6f) - w * 0.5f;
    if (auto* layout = node().getComponent<Layout>()) layout->diPoi = diPoi;
}

void Main_Jumao::关闭橘猫形态1() {
    for (const char* part : {"bone", "shenti", "biaoqing", "putongzui", "小猫", "daoju"})
        if (engine::Node* n = node().findChild(part)) n->setActive(false);
}

void Main_Jumao::检测拟态() {
    if (static_cast<int>(level().x) == maxLevel) {
        if (拟态 < 3) {
            拟态 += 1;
            growUp = 0;
            // The new form starts at its own size rather than the last form's full size.
            detectionExpAlter();
            syncStoreShow();
        }
        save();
    }
    if (拟态 < 1 || 拟态 > 3) return;
    engine::Node* form = node().findChild("形态" + std::to_string(拟态));
    if (!form || form->activeSelf()) return;
    关闭橘猫形态1();
    for (int i = 1; i <= 3; ++i)
        if (engine::Node* other = node().findChild("形态" + std::to_string(i))) other->setActive(i == 拟态);
}

void Main_Jumao::ceshiAddFood() {
    if (MaoMoudleBase* b = bank()) b->addFood(100);
}

engine::Node* Main_Jumao::橘猫动画器节点() const {
    static const char* const heads[] = {"形态1/图/头", "形态2/图/头", "形态3/图/橘猫3头"};
    return 拟态 >= 1 && 拟态 <= 3 ? node().find(heads[拟态 - 1]) : nullptr;
}

void Main_Jumao::fixedUpdate() {
    if (!GMmanager || !GMmanager->jsonConfig || !GMmanager->jsonConfig->isInit) return;
    float now = static_cast<float>(scene().time().time);
    检测拟态();
    if (待开始移动 && !停止猫咪移动 && now - preMao > 0.5f) 开始所有猫移动(待取消指定, true);
    if (now > pre眨眼) {
        pre眨眼 = now + scene().random().rangeF(3.0f, 6.0f);
        if (engine::Node* head = 橘猫动画器节点())
            if (auto* eyes = head->getComponent<engine::anim::Animator>()) {
                eyes->setEnabled(true);
                eyes->playFromStart("橘猫" + std::to_string(拟态) + "眼睛");
            }
    }
    if (now - layoutTimeStart > layoutTime) {
        layoutTimeStart = now;
        initLayout();
    }
}

void Main_Jumao::lateUpdate() {
    if (!GMmanager || !GMmanager->jsonConfig || !GMmanager->jsonConfig->isInit) return;
    if (拟态 == 0) {
        detectionExpAlter();
        return;
    }
    auto* own = node().getComponent<engine::anim::Animator>();
    if (own && own->enabled()) {
        own->setEnabled(false);
        detectionExpAlter();
    }
}

std::vector<MaoXinXi>& Main_Jumao::list(int kind) {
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
