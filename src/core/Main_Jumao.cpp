// The roster controller on the orange cat: its scene data, state dump, start-up and frame steps. Its
// operations are spread over Main_Jumao_roster, _store, _orange and _windows by concern.
#include "core/Main_Jumao.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_JumaoParts.h"
#include "core/MaoMoudleBase.h"
#include "core/SceneLinks.h"
#include "core/mUIScriptBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "services/SoundManager.h"

#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {

using namespace Main_JumaoParts;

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
    v.visit(jumaoshiyongs);
    v.visit(草丛_);
}

nlohmann::ordered_json Main_Jumao::dump() const {
    nlohmann::ordered_json j;
    j["growUp"] = growUp;
    j["拟态"] = 拟态;
    j["mZhi"] = {{"ziyuan", mZhi.ziyuan}, {"mao", 猫总数()}};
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
    j["maoSize"] = 猫总数();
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
    if (auto* panel = componentOn<mUIScriptBase>(ui)) panel->gengxinJiemian();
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

void Main_Jumao::fixedUpdate() {
    if (!GMmanager || !GMmanager->jsonConfig || !GMmanager->jsonConfig->isInit) return;
    float now = static_cast<float>(scene().time().time);
    检测拟态();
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

} // namespace tovrel
