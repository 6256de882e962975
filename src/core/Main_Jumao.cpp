#include "core/Main_Jumao.h"

#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/ui/Text.h"
#include "services/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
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
    j["标题文本"] = 标题文本;
    j["提示窗口文本"] = 提示窗口文本;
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
    syncBiaoti();
    syncStoreShow();
    开始时间 = static_cast<float>(scene().time().time);
    显示时限奖励();
    engine::Node* ui = gm.UI ? gm.UI.get() : findNode(scene(), "Main_t/Main/Canvas/shezhi");
    callBound(scene(), ui, "mUIScript.gengxinJiemian");
}

// Re-creating the cats needs the cat templates and their behaviour; until the roster's cat
// operations do it, the loaded counts and pairs stay as read and the save writer keeps them.
void Main_Jumao::initNewBaimao(int) {}

void Main_Jumao::syncBiaoti() {
    if (!GMmanager) return;
    标题文本 = "第" + std::to_string(GMmanager->总游戏时间) + "天";
    setLabel(findNode(scene(), "Main_t/Main/Canvas/biaoti/xianshi"), 标题文本);
}

// The store's price labels come with the roster's purchases.
void Main_Jumao::syncStoreShow() {}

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
}

float Main_Jumao::getChuzhengMao(int mao) {
    auto& l = list(mao);
    int away = static_cast<int>(std::count_if(l.begin(), l.end(), [](const MaoXinXi& i) { return i.isExe; }));
    counts(mao).z = static_cast<float>(away);
    return static_cast<float>(away);
}

void Main_Jumao::tishichuangkouxieru(const std::string& str, std::function<void()> ac, int fontsize) {
    engine::Node* closer = findNode(scene(), "Main_t/Main/Canvas/tishichuangkouguanbi");
    if (closer && closer->activeInHierarchy()) return;
    if (closer) closer->setActive(true);
    tishihuidiao = std::move(ac);
    if (tishichuangkou) tishichuangkou->setActive(true);
    提示窗口文本 = str;
    提示窗口字号 = fontsize;
    if (engine::Node* label = tishichuangkou ? tishichuangkou->findChild("Text") : nullptr)
        if (auto* text = label->getComponent<engine::ui::Text>()) {
            text->setText(str);
            text->fontSize = static_cast<float>(fontsize);
        }
    playWindowClip(tishichuangkou.get(), "guanyuwomen");
    playEffect(scene(), "zhanting");
}

void Main_Jumao::tishichuangkouguanbi() {
    if (engine::Node* closer = findNode(scene(), "Main_t/Main/Canvas/tishichuangkouguanbi"))
        closer->setActive(false);
    playWindowClip(tishichuangkou.get(), "guanyuwomen1");
    playEffect(scene(), "zhanting");
    if (GMmanager) GMmanager->提示锁 = false;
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
