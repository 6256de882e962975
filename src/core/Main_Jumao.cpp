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

// Writes each entry as a two-element array, stars first; an empty list gives [] rather than null.
nlohmann::ordered_json pairsOf(const std::vector<MaoExp>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& p : list)
        a.push_back({p.星级, p.经验});
    return a;
}

} // namespace

void Main_Jumao::describe(engine::FieldList<Main_Jumao>& f) {
    using M = Main_Jumao;
    using J = nlohmann::ordered_json;
    // maoObj has a fixed size, so surplus entries are ignored and a non-string leaves its slot as
    // it was. shengjilizi grows with the data and takes a null for a non-string, which keeps its
    // indexes in step with the scene's list.
    f.read([](M& m, const nlohmann::json& j, engine::ConfigContext& ctx) {
        if (auto it = j.find("maoObj"); it != j.end() && it->is_array())
            for (size_t i = 0; i < m.maoObj.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) m.maoObj[i] = ctx.node((*it)[i].get<std::string>());
        if (auto it = j.find("shengjilizi"); it != j.end() && it->is_array())
            for (const auto& p : *it)
                m.shengjilizi.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
    });
    f.field("tishichuangkou", &M::tishichuangkou, engine::kSceneData)
        .field("tishixinxi", &M::tishixinxi, engine::kSceneData)
        .field("增益窗口", &M::增益窗口, engine::kSceneData)
        .field("经验条", &M::经验条, engine::kSceneData)
        .field("食用效果", &M::食用效果, engine::kSceneData)
        .field("layoutTime", &M::layoutTime, engine::kSceneData);
    f.ref(&M::maoObj).ref(&M::GMmanager).ref(&M::mainCamera).ref(&M::shengjilizi).ref(&M::m经验条);
    f.ref(&M::jumaoshiyongs).ref(&M::草丛_);
    // The cats' node references sit inside the roster items, where ref() on a member does not
    // reach them, so they are visited one by one.
    f.visit([](M& m, engine::RefVisitor& v) {
        for (int k = 1; k <= kKinds; ++k)
            for (auto& item : m.list(k))
                v.visit(item.obj);
    });

    f.field("growUp", &M::growUp, engine::kDumped).field("拟态", &M::拟态, engine::kDumped);
    // "mao" is counted from the roster lists at dump time, not read from a stored total.
    f.write("mZhi", [](const M& m, J& out) { out = {{"ziyuan", m.mZhi.ziyuan}, {"mao", m.猫总数()}}; });
    f.field("baimao", &M::baimao, engine::kDumped)
        .field("heimao", &M::heimao, engine::kDumped)
        .field("lanmao", &M::lanmao, engine::kDumped)
        .field("hongmao", &M::hongmao, engine::kDumped)
        .field("huangmao", &M::huangmao, engine::kDumped);
    // The order must follow the kind codes 1–5, since kind k takes its name from lists[k - 1].
    // Each lambda copies k because it is called with its cat after the loop has moved on.
    static const char* const lists[] = {"baimaoList", "heimaoList", "lanmaoList", "hongmaoList",
                                        "huangmaoList"};
    for (int k = 1; k <= kKinds; ++k)
        f.write(lists[k - 1], [k](const M& m, J& out) { out = m.list(k).size(); });
    f.write("baimaoexp", [](const M& m, J& out) { out = pairsOf(m.baimaoexp); });
    f.write("heimaoexp", [](const M& m, J& out) { out = pairsOf(m.heimaoexp); });
    f.write("lanmaoexp", [](const M& m, J& out) { out = pairsOf(m.lanmaoexp); });
    f.write("hongmaoexp", [](const M& m, J& out) { out = pairsOf(m.hongmaoexp); });
    f.write("huangmaoexp", [](const M& m, J& out) { out = pairsOf(m.huangmaoexp); });
    f.field("maoAll", &M::maoAll, engine::kDumped)
        .write("maoSize", [](const M& m, J& out) { out = m.猫总数(); })
        .field("maxLevel", &M::maxLevel, engine::kDumped)
        .field("上次下线时间", &M::上次下线时间, engine::kDumped)
        .field("停止移动", &M::停止移动, engine::kDumped)
        .field("限制数量", &M::限制数量, engine::kDumped)
        .field("每日赠送", &M::每日赠送, engine::kDumped)
        .field("倍数", &M::倍数, engine::kDumped)
        .field("每日抽奖次数", &M::每日抽奖次数, engine::kDumped)
        .field("每日抽奖第一次", &M::每日抽奖第一次, engine::kDumped)
        .field("第一次获取时间收益", &M::第一次获取时间收益, engine::kDumped);
    f.field("系统增益", &M::系统增益, engine::kSceneData | engine::kDumped)
        .field("满星猫增益", &M::满星猫增益, engine::kDumped)
        .field("拟态猫增益", &M::拟态猫增益, engine::kDumped)
        .field("时间增益", &M::时间增益, engine::kDumped)
        .field("等级增益", &M::等级增益, engine::kDumped)
        .field("拟态收益", &M::拟态收益, engine::kDumped)
        .field("总收益", &M::总收益, engine::kDumped)
        .field("停止猫咪移动", &M::停止猫咪移动, engine::kDumped)
        .field("开始时间", &M::开始时间, engine::kDumped)
        .field("diPoi", &M::diPoi, engine::kDumped)
        .field("标题文本", &M::标题文本, engine::kDumped)
        .field("提示窗口文本", &M::提示窗口文本, engine::kDumped)
        .field("奖励窗口文本", &M::奖励窗口文本, engine::kDumped)
        .field("提示文本", &M::提示文本, engine::kDumped)
        .field("movekey", &M::movekey, engine::kDumped);
    // Which windows are open, by their close catchers.
    f.write("windows", [](const M& m, J& out) {
        out = J::object();
        for (auto [key, closer] :
             std::initializer_list<std::pair<const char*, const char*>>{{"prompt", kPromptCloser},
                                                                        {"reward", kRewardCloser},
                                                                        {"award", kAwardCloser},
                                                                        {"bonus", kBonusCloser}})
            out[key] = m.窗口开着(closer);
    });
    // What the store shows, so runs can check prices without reading labels.
    f.extend([](const M& m, J& out) {
        // The prices throw while the main controller or a table is missing. The dump then shows
        // null for them and goes on, without a "level". The orange cat's figure is the cost of a
        // whole step, step × unit price, the same sum Big() charges.
        try {
            out["prices"] = {{"baimao", m.getBaimaoNum()},     {"heimao", m.getHeimaoNum()},
                             {"lanmao", m.getLanmaoNum()},     {"hongmao", m.getHongmaoNum()},
                             {"huangmao", m.getHuangmaoNum()}, {"jumao", m.升级步长() * m.getJumaoNum()}};
            out["level"] = m.level().x;
        } catch (const std::exception&) {
            out["prices"] = nullptr;
        }
    });
}

// Runs one start-up step so that an exception in it is logged under its name and the steps after
// it still run. Only exceptions derived from std::exception are held back.
void Main_Jumao::guarded(const char* step, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("start-up step {} skipped: {}", step, e.what());
    }
}

// Sets the defaults first and only then runs the steps that look things up and load. The defaults
// must stay ahead of initAndCreateAllMao: set after its loadDada call, they would wipe what that
// put into the same fields.
void Main_Jumao::start() {
    float now = static_cast<float>(scene().time().time);
    停止猫咪移动 = false;
    限制数量 = 30;
    for (int k = 1; k <= kKinds; ++k)
        counts(k) = {};
    // Taken before anything resizes the cat: detectionExpAlter works out every size from this
    // base, and a base read after growth would count that growth twice.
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
        // An existing m_ASBGM means the service is already set up, so Init is not run a second
        // time.
        if (sound && !sound->m_ASBGM) sound->Init();
    });

    guarded("main controller", [&] {
        engine::Node* bg = findNode(scene(), "bg_map");
        GMmanager = bg ? bg->getComponent<GameMain>() : nullptr;
        // Thrown only to be logged by guarded; GMmanager stays null, and the frame steps return
        // early on that.
        if (!GMmanager) throw std::runtime_error("no GameMain on \"bg_map\"");
    });
    guarded("camera", [&] { mainCamera = findNode(scene(), "Main Camera"); });
    guarded("initCloseAnima", [&] { GMmanager->initCloseAnima(); });
    guarded("initAndCreateAllMao", [&] { initAndCreateAllMao(); });
    guarded("store labels", [&] { syncStoreShow(); });
    guarded("experience bar", [&] {
        // The scene data may already have set this reference; the path is searched only when it
        // has not.
        if (!经验条) 经验条 = findNode(scene(), "Main_t/Main/Canvas/经验条");
    });
    guarded("eating effect", [&] {
        if (!食用效果) 食用效果 = findNode(scene(), "Main_t/Main/食用效果");
    });
    guarded("bonus figures", [&] { 计算满星拟态猫(); });
}

// Builds the roster in a fixed order: controller, tables, save, cats, then the labels and windows
// that show them. A missing controller or table holder throws, which start() logs, and the rest of
// this method is skipped.
void Main_Jumao::initAndCreateAllMao() {
    if (!GMmanager) throw std::runtime_error("no main controller");
    GameMain& gm = *GMmanager;
    gm.initMain();
    if (!gm.jsonConfig) throw std::runtime_error("no JsonConfig on \"bg_map\"");
    gm.jsonConfig->initJson();
    gm.loadDada();
    // Set after loadDada, so 50 holds whatever that call did. 检测拟态 compares the level with it to
    // decide on a new form.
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

// For callers that can't go on without the controller: they get an exception instead of a null, as
// the price dump expects.
GameMain& Main_Jumao::gm() const {
    if (!GMmanager) throw std::runtime_error("no main controller");
    return *GMmanager;
}

// Unlike gm(), a missing controller is no error here; the call does nothing.
void Main_Jumao::save() {
    if (GMmanager) GMmanager->saveData();
}

// Nothing runs until the tables are read, because the form check and the sizes need levels. After
// that it checks the form, restarts a delayed walk, blinks the eyes and renews the layout, the
// last three on their own timers.
void Main_Jumao::fixedUpdate() {
    if (!GMmanager || !GMmanager->jsonConfig || !GMmanager->jsonConfig->isInit) return;
    float now = static_cast<float>(scene().time().time);
    检测拟态();
    // The walk waits until more than half a second has passed since preMao, and for as long as
    // 停止猫咪移动 is set.
    if (待开始移动 && !停止猫咪移动 && now - preMao > 0.5f) 开始所有猫移动(待取消指定, true);
    if (now > pre眨眼) {
        // The next blink is set 3 to 6 seconds ahead even when form 0 gives no head node, so the
        // timer keeps running and a new form blinks at the next due time.
        pre眨眼 = now + scene().random().rangeF(3.0f, 6.0f);
        if (engine::Node* head = 橘猫动画器节点())
            if (auto* eyes = head->getComponent<engine::anim::Animator>()) {
                eyes->setEnabled(true);
                // The clip is named after the form: form 2 plays "橘猫2眼睛".
                eyes->playFromStart("橘猫" + std::to_string(拟态) + "眼睛");
            }
    }
    // layoutTime comes from the scene data and is 2 seconds if that leaves it out.
    if (now - layoutTimeStart > layoutTime) {
        layoutTimeStart = now;
        initLayout();
    }
}

// Form 0 has its size worked out again every frame. The later forms are resized here only in a
// frame that finds the cat's own animator enabled.
void Main_Jumao::lateUpdate() {
    if (!GMmanager || !GMmanager->jsonConfig || !GMmanager->jsonConfig->isInit) return;
    if (拟态 == 0) {
        detectionExpAlter();
        return;
    }
    auto* own = node().getComponent<engine::anim::Animator>();
    if (own && own->enabled()) {
        // Switching the animator off makes this branch run once, until something enables it again;
        // the size is then set anew from the growth.
        own->setEnabled(false);
        detectionExpAlter();
    }
}

} // namespace tovrel
