/*
 * Drives the play clock, loads and saves the game, and links the roster, the bank, the windows and
 * the match. Physics steps advance the clock and, once loadDada has set isLoad, check for a new
 * day. Operations that change state call saveData, which marks a request that lateUpdate writes
 * after the save window, while pause, focus loss and quit write at once. The tables come from
 * jsonConfig and the cats from JumaoScript; initMain finds both, so it has to run before they are
 * used. Where one is absent, lookups that need a value throw and optional effects are skipped.
 */
#include "core/GameMain.h"

#include "core/DayRollover.h"
#include "core/JsonConfig.h"
#include "core/LevelManagerBase.h"
#include "core/Main_Jumao.h"
#include "core/MaoJiaoBase.h"
#include "core/MaoMoudleBase.h"
#include "core/SceneLinks.h"
#include "core/jiazaiBase.h"
#include "core/mUIScriptBase.h"
#include "core/shooterSystemBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/vidoeScenes.h"

#include <algorithm>
#include <climits>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {
namespace {

// An unset reference becomes JSON null, so a dump still shows the empty slot.
nlohmann::ordered_json nameOf(const engine::NodeRef& r) {
    return r ? nlohmann::ordered_json(r->name()) : nlohmann::ordered_json(nullptr);
}

template <class Refs> nlohmann::ordered_json namesOf(const Refs& refs) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& r : refs)
        a.push_back(nameOf(r));
    return a;
}

nlohmann::ordered_json points(const auto& ps) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const engine::Vec2& p : ps)
        a.push_back({p.x, p.y});
    return a;
}

// An entry that is not a string becomes a null reference instead of being dropped, so later
// entries keep their index; 关闭所有窗口 picks windows by that index. A missing key or a non-array gives
// an empty list.
std::vector<engine::NodeRef> nodeList(const nlohmann::json& j, const char* key, engine::ConfigContext& ctx) {
    std::vector<engine::NodeRef> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& p : *it)
        out.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
    return out;
}

} // namespace

void GameMain::describe(engine::FieldList<GameMain>& f) {
    using G = GameMain;
    using J = nlohmann::ordered_json;
    f.read([](G& g, const nlohmann::json& j, engine::ConfigContext& ctx) {
        auto signs = nodeList(j, "paizi", ctx);
        // paizi has five fixed slots: surplus names are ignored, and slots without a name keep
        // what they held.
        for (size_t i = 0; i < g.paizi.size() && i < signs.size(); ++i)
            g.paizi[i] = signs[i];
        g.关闭窗口 = nodeList(j, "关闭窗口", ctx);
        g.gm = nodeList(j, "gm", ctx);
    });
    f.ref(&G::jsonConfig).ref(&G::JumaoScript).ref(&G::paizi).ref(&G::关闭窗口).ref(&G::选定猫).ref(&G::gm);
    f.field("当前界面", &G::当前界面, engine::kDumped);
    f.write("chuzhengdemao", [](const G& g, J& out) {
        out = J::array();
        for (const CZMaoXinXi& r : g.chuzhengdemao)
            out.push_back({{"mao",
                            {{"type", r.mao.type},
                             {"style", r.mao.style},
                             {"obj", nameOf(r.mao.obj)},
                             {"isExe", r.mao.isExe}}},
                           {"dian", r.dian},
                           {"overTime", r.overTime},
                           {"type", r.type}});
    });
    f.write("zhipaiPoi", [](const G& g, J& out) { out = points(g.zhipaiPoi); });
    f.write("awardPoi", [](const G& g, J& out) { out = points(g.awardPoi); });
    f.field("jiazaiObj", &G::jiazaiObj, engine::kSceneData | engine::kDumped);
    // Dumps whether the component was found, not its contents.
    f.write("jsonConfig", [](const G& g, J& out) { out = static_cast<bool>(g.jsonConfig); });
    f.field("JumaoObj", &G::JumaoObj, engine::kDumped);
    f.write("JumaoScript", [](const G& g, J& out) { out = static_cast<bool>(g.JumaoScript); });
    f.field("curtime", &G::curtime, engine::kDumped).field("pretime", &G::pretime, engine::kDumped);
    f.write("CZXinXi", [](const G& g, J& out) {
        out = {g.CZXinXi.youshang, g.CZXinXi.zuo, g.CZXinXi.you, g.CZXinXi.zuoxia, g.CZXinXi.youxia};
    });
    f.field("gameSize", &G::gameSize, engine::kDumped)
        .field("DQbeishu", &G::DQbeishu, engine::kDumped)
        .field("getAward", &G::getAward, engine::kDumped)
        .field("maojiao", &G::maojiao, engine::kDumped)
        .field("dayCZSize", &G::dayCZSize, engine::kDumped)
        .field("curCZsize", &G::curCZsize, engine::kDumped)
        .field("chaoCZsize", &G::chaoCZsize, engine::kDumped)
        .field("gameTime", &G::gameTime, engine::kDumped)
        .field("总游戏时间", &G::总游戏时间, engine::kDumped)
        .field("分数时间", &G::分数时间, engine::kDumped)
        .field("isOnePlay", &G::isOnePlay, engine::kDumped);
    f.write("tishi", [](const G& g, J& out) { out = g.tishi; });
    f.field("isLoad", &G::isLoad, engine::kDumped)
        .field("pkSize", &G::pkSize, engine::kDumped)
        .field("白猫自动", &G::白猫自动, engine::kDumped)
        .field("灰猫自动", &G::灰猫自动, engine::kDumped)
        .field("蓝猫自动", &G::蓝猫自动, engine::kDumped)
        .field("红猫自动", &G::红猫自动, engine::kDumped)
        .field("黄猫自动", &G::黄猫自动, engine::kDumped)
        .field("下一次白猫行动", &G::下一次白猫行动, engine::kDumped)
        .field("下一次灰猫行动", &G::下一次灰猫行动, engine::kDumped)
        .field("下一次蓝猫行动", &G::下一次蓝猫行动, engine::kDumped)
        .field("下一次红猫行动", &G::下一次红猫行动, engine::kDumped)
        .field("下一次黄猫行动", &G::下一次黄猫行动, engine::kDumped)
        .field("自动", &G::自动, engine::kDumped);
    f.write("paizi", [](const G& g, J& out) { out = namesOf(g.paizi); });
    f.field("rewardIsReady", &G::rewardIsReady, engine::kDumped)
        .field("主界面指引", &G::主界面指引, engine::kDumped)
        .field("弹球指引", &G::弹球指引, engine::kDumped)
        .field("动画完毕", &G::动画完毕, engine::kDumped)
        .field("六十帧时间", &G::六十帧时间, engine::kDumped)
        .field("限制广告", &G::限制广告, engine::kDumped)
        .field("广告次数", &G::广告次数, engine::kDumped)
        .field("广告填充时间", &G::广告填充时间, engine::kDumped)
        .field("第一次自动", &G::第一次自动, engine::kDumped)
        .field("倍数天数", &G::倍数天数, engine::kDumped)
        .field("上次关闭分钟", &G::上次关闭分钟, engine::kDumped)
        .field("UI", &G::UI, engine::kSceneData | engine::kDumped);
    // Types 7 and 10 have no counter of their own, so none is listed; 获取关卡 answers them with 类型1.
    f.write("关卡进度", [](const G& g, J& out) {
        out = {{"关卡等级", g.关卡进度.关卡等级}, {"类型1", g.关卡进度.类型1}, {"类型2", g.关卡进度.类型2},
               {"类型3", g.关卡进度.类型3},       {"类型4", g.关卡进度.类型4}, {"类型5", g.关卡进度.类型5},
               {"类型6", g.关卡进度.类型6},       {"类型8", g.关卡进度.类型8}, {"类型9", g.关卡进度.类型9},
               {"类型11", g.关卡进度.类型11}};
    });
    f.field("initC", &G::initC, engine::kDumped)
        .field("切出游戏", &G::切出游戏, engine::kDumped)
        .field("上一次时间", &G::上一次时间, engine::kDumped)
        .field("上一秒", &G::上一秒, engine::kDumped)
        .field("秒", &G::秒, engine::kDumped)
        .field("biaoti", &G::biaoti, engine::kSceneData | engine::kDumped)
        .field("提示锁", &G::提示锁, engine::kDumped)
        .field("总资源", &G::总资源, engine::kDumped);
    f.write("提示计数", [](const G& g, J& out) { out = g.提示计数; });
    f.field("pre", &G::pre, engine::kDumped)
        .field("总游戏时间判断", &G::总游戏时间判断, engine::kDumped)
        .field("等级判断", &G::等级判断, engine::kDumped)
        .field("拟态判断", &G::拟态判断, engine::kDumped)
        .field("猫数量", &G::猫数量, engine::kDumped)
        .field("拟态猫判断", &G::拟态猫判断, engine::kDumped)
        .field("资源数量", &G::资源数量, engine::kDumped)
        .field("广告数量", &G::广告数量, engine::kDumped);
    f.write("关闭窗口", [](const G& g, J& out) { out = namesOf(g.关闭窗口); });
    f.field("选定猫", &G::选定猫, engine::kDumped);
    f.write("gm", [](const G& g, J& out) { out = namesOf(g.gm); });
    f.field("待保存", &G::待保存, engine::kDumped);
}

void GameMain::start() {
    float now = static_cast<float>(scene().time().time);
    动画完毕 = true;
    // Starts the 0.75 s wait that fixedUpdate measures before its first time checks.
    pretime = now;
    zhipaiPoi = {engine::Vec2{2.4f, 6.63f}, {3.2f, -6.4f}, {-4.03f, -5.53f}, {4.3f, 0.22f}, {-4.02f, 0.2f}};
    awardPoi = {engine::Vec2{-0.49f, 1.97f}, {0.35f, 2.5f}};
    // The roster may have applied the save record already; its value wins.
    if (!isLoad) 限制广告 = 6;
    initMain();
    dayCZSize = 10;
    CZXinXi = {20, 60, 45, 30, 25};
    initCloseAnima();
    applyCameraSize();
}

// Looks up just what is still null, so repeated calls cost little and references set beforehand
// are kept. JumaoScript is read from JumaoObj, hence the order.
void GameMain::initMain() {
    if (!jsonConfig) jsonConfig = node().getComponent<JsonConfig>();
    if (!JumaoObj) JumaoObj = findNode(scene(), "Main_t/Main/jumao");
    if (!JumaoScript && JumaoObj) JumaoScript = JumaoObj->getComponent<Main_Jumao>();
}

float GameMain::cameraSizeFor(int screenHeight, float sceneSize) {
    // Taller screens see more of the map. The rule was tuned for a camera of size 5; scaled by
    // the scene's own size, a larger map keeps its framing instead of being cut to 5 units.
    if (screenHeight < 1920) return sceneSize;
    // At 1920 pixels the factor is 5 / 5 = 1, so both branches meet without a jump. At 2400 it is
    // (480 × 0.0022645 + 5) / 5 ≈ 1.217, and a scene size of 5 becomes about 6.09.
    return sceneSize * (static_cast<float>(screenHeight - 1920) * 0.0022645f + 5.0f) / 5.0f;
}

// Scales the camera's present size and stores the result in the same field, so a second call on a
// tall screen would enlarge the view again. Without a renderer or camera the size stays as it is.
void GameMain::applyCameraSize() {
    auto* screen = scene().service<engine::render::Renderer>();
    engine::Node* cam = findNode(scene(), "Main Camera");
    auto* camera = cam ? cam->getComponent<engine::render::Camera>() : nullptr;
    if (screen && camera)
        camera->orthographicSize = cameraSizeFor(screen->height(), camera->orthographicSize);
}

void GameMain::fixedUpdate() {
    float now = static_cast<float>(scene().time().time);
    oneSecondTick(now);
    if (now - pretime > 0.75f) {
        JianceTimeOver();
        // Before loading, gameTime is still 0: the day check would take that for a first day and
        // request a save, and lateUpdate would then write default values over the player's record.
        if (isLoad) {
            jisuanChushihua();
            if (JumaoScript) JumaoScript->计算满星拟态猫();
        }
    }
    自动出征();
    六十帧时间 += 1;
}

// Counts at most one second per call, and a tick needs strictly more than 1.0 s. The excess is
// dropped because 上一秒 takes the current time, so a step that ends a long stall still adds a single
// second.
void GameMain::oneSecondTick(float now) {
    if (now - 上一秒 <= 1.0f) return;
    上一秒 = now;
    // 秒 runs from 0 to 59; the sixtieth tick falls through, wraps it to 0 and adds a minute.
    if (秒 != 59) {
        秒 += 1;
        setLabel(biaoti.get(), std::to_string(秒));
        return;
    }
    秒 = 0;
    setLabel(biaoti.get(), "0");
    分数时间 += 1;
    // Sixty minutes, that is 3600 ticks, add one to 总游戏时间. The roster is told afterwards so that
    // it works with the new value.
    if (分数时间 >= 60) {
        分数时间 = 0;
        总游戏时间 += 1;
        if (JumaoScript) {
            JumaoScript->计算满星拟态猫();
            JumaoScript->syncBiaoti();
        }
    }
}

void GameMain::onApplicationPause(bool paused) {
    切出游戏 = paused;
    // Until loadDada finishes the fields may hold defaults, and writing them on the way out would
    // replace the saved game.
    if (paused && isLoad) 立即保存();
}

void GameMain::onApplicationFocus(bool focused) {
    切出游戏 = !focused;
    if (!focused && isLoad) 立即保存();
}

void GameMain::onApplicationQuit() {
    if (isLoad) 立即保存();
}

// The order matters: both records are loaded before the bank copies the resource total and before
// the first-run test reads isOnePlay. Throws when the config or the roster is missing, which
// leaves isLoad false and the exit saves off.
void GameMain::loadDada() {
    initMain();
    if (!jsonConfig || !JumaoScript) throw std::runtime_error("loading needs JsonConfig and the roster");
    Main_Jumao& mj = *JumaoScript;
    jsonConfig->loadMaoXinxi();
    jsonConfig->loadnewXinxi();
    auto* bank = JumaoObj->getComponent<MaoMoudleBase>();
    if (bank) {
        bank->initMoudle();
        // The bank keeps its own figure, so it is filled from the roster's total once the records
        // are in, and shown after that.
        bank->food = mj.mZhi.ziyuan;
        bank->sysnShow();
    }
    同步自动();
    // isOnePlay is 1 by default, so it is still 1 here unless loading changed it. It is cleared
    // before the write below, so the starting gifts are not handed out again in this run.
    if (isOnePlay == 1) {
        if (bank)
            bank->addFood(50);
        else
            mj.mZhi.ziyuan = 加到总数(mj.mZhi.ziyuan, 50);
        isOnePlay = 0;
        总游戏时间 = 0;
        pkSize = 999;
        上次关闭分钟 = scene().calendar().minuteOfHour();
        gameSize = 1;
        mj.确认停止移动();
        关卡进度 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        自动 += 999;
        // Written at once, whatever the save window: a start-up at clock 0 (a window's first frame may
        // run no step) would otherwise defer it, leaving the last-offline minute at 0 for the parcels.
        立即保存();
    }
    // Set after loading and the first-run set-up, because it opens the day check and the exit
    // saves; an exception further up leaves them closed.
    isLoad = true;
    if (mUIScriptBase* panel = 主面板()) panel->刷新界面();
}

void GameMain::saveData() {
    // Only marked: the request comes from inside an operation (the bank pays before the roster
    // changes), and the file must hold the state once the operation is done.
    待保存 = true;
}

void GameMain::lateUpdate() {
    // Requests made within the window merge into one write. After a write at 12 s pre is 17, so a
    // request at 13 s waits for the first frame later than 17 s.
    if (待保存 && static_cast<float>(scene().time().time) > pre) 立即保存();
}

// A forced write also settles any pending request and restarts the window, so lateUpdate does not
// write the same state again right after it.
void GameMain::立即保存() {
    pre = static_cast<float>(scene().time().time) + kSaveWindow;
    待保存 = false;
    initMain();
    if (!jsonConfig) return;
    jsonConfig->writeMaoXinxi();
    jsonConfig->writenewXinxi();
}

// Finds i with exp(i) ≤ growth < exp(i + 1), taking 0 as the bound below row 1. With exp 10, 30
// and 60, growth 5 gives (0, 0, 10) and 10 gives (1, 10, 30). From 30 on no interval matches and
// the result is (3, 0, 0), so callers must expect an upper bound of 0.
engine::Vec3 GameMain::getCurLevel() const {
    if (!jsonConfig || !JumaoScript) throw std::runtime_error("the level needs the tables and the roster");
    const nlohmann::json& ex = jsonConfig->experience;
    int n = ConfigTables::rowCount(ex);
    auto e = [&](int k) {
        auto v = ConfigTables::cellInt(ex, k, "exp");
        if (!v) throw std::runtime_error("table \"Config/experience\" has no row " + std::to_string(k));
        return static_cast<float>(*v);
    };
    LevelMemo& m = levelMemo_;
    // The memo compares the table's address, its row count and the growth. A table edited in place
    // with the same number of rows would go unnoticed, so this relies on the tables staying
    // unchanged after loading.
    if (m.table == &ex && m.rows == n && m.growUp == JumaoScript->growUp) return m.level;
    float g = static_cast<float>(JumaoScript->growUp);
    engine::Vec3 level{static_cast<float>(n), 0, 0};
    for (int i = 0; i + 1 < n; ++i) {
        float lo = i == 0 ? 0.0f : e(i), hi = e(i + 1);
        if (lo <= g && g < hi) {
            level = {static_cast<float>(i), lo, hi};
            break;
        }
    }
    m = {&ex, n, JumaoScript->growUp, level};
    return level;
}

// Gives the launcher its target score and time limit. With a win_size of 400, isCZ asks for 400
// points in 180 s, and otherwise it is 800 points in 60 s.
void GameMain::setBiSaiInfo(bool isCZ) {
    if (!jsonConfig) throw std::runtime_error("the match needs the tables");
    const nlohmann::json& t = jsonConfig->boll_award;
    // Limited twice: gameSize stops at 150, and rowOrLast then falls back to the last row of a
    // shorter table.
    int row = ConfigTables::rowOrLast(t, std::min(gameSize, 150));
    auto w = ConfigTables::cellInt(t, row, "win_size");
    if (!w)
        throw std::runtime_error("table \"Config/boll_award\" has no target in row " + std::to_string(row));
    engine::Node* n = findNode(scene(), "Tanqiu_t/Tanqiu/mao");
    auto* launcher = n ? n->getComponent<shooterSystemBase>() : nullptr;
    if (!launcher) {
        spdlog::warn("no yarn-ball launcher at \"Tanqiu_t/Tanqiu/mao\"");
        return;
    }
    // Doubled in 64 bits and capped at INT_MAX, so a huge table value cannot wrap to a negative
    // target.
    launcher->mbfenshu = isCZ ? *w : static_cast<int>(std::min<int64_t>(2LL * *w, INT_MAX));
    launcher->gameTime = isCZ ? 180.0f : 60.0f;
}

// Picks the row by 总游戏时间, with 0 read as 1, until gameSize passes 150; from then on it is row 150.
// So gameSize 20 with 总游戏时间 7 reads row 7. The percentage is also kept in DQbeishu.
int GameMain::getJSbeishu() {
    if (!jsonConfig) throw std::runtime_error("the settlement needs the tables");
    const nlohmann::json& t = jsonConfig->boll_award;
    int wanted = gameSize > 150 ? 150 : (总游戏时间 == 0 ? 1 : 总游戏时间);
    int row = ConfigTables::rowOrLast(t, wanted);
    auto s = ConfigTables::cellInt(t, row, "surpass");
    if (!s)
        throw std::runtime_error("table \"Config/boll_award\" has no percentage in row " +
                                 std::to_string(row));
    DQbeishu = *s;
    return DQbeishu;
}

void GameMain::addGameSize() {
    gameSize += 1;
    总游戏时间 += 1;
    // This requests a save as well, but a request merely sets a flag, so the pair costs one write.
    jianshaoCZsize();
    if (JumaoScript) JumaoScript->syncBiaoti();
    saveData();
}

// Counts an entry as used: curCZsize fills up to 10, and further entries go to chaoCZsize. From 9
// the next call gives 10, and the one after that leaves it at 10 and raises chaoCZsize.
void GameMain::jianshaoCZsize() {
    if (curCZsize + 1 <= 10)
        curCZsize += 1;
    else
        chaoCZsize += 1;
    if (JumaoScript) JumaoScript->syncStoreShow();
    saveData();
}

// Announces and pays the pending award; nothing happens when it is 0. With no bank the sum goes
// straight to the roster's total, and this path asks for the save itself.
void GameMain::qingsuan() {
    if (getAward == 0) return;
    initMain();
    if (!JumaoScript) throw std::runtime_error("the award needs the roster");
    JumaoScript->tishichuangkouxieru(
        "本次橘猫出征获得了 " + std::to_string(getAward) + " 资源, " + "加油吧" + ", 大橘！", nullptr, 48);
    if (auto* bank = JumaoObj->getComponent<MaoMoudleBase>()) {
        bank->addFood(getAward);
    } else {
        JumaoScript->mZhi.ziyuan = 加到总数(JumaoScript->mZhi.ziyuan, getAward);
        saveData();
    }
    // Cleared after payment, so a second call pays nothing and an exception before payment keeps
    // the award. Coming after saveData is harmless, since the write waits for lateUpdate.
    getAward = 0;
}

// Makes a new overlay from the template on each call. A template without jiazaiBase is still
// shown, but receives neither type nor entry code (1 for isCZ, 2 otherwise).
void GameMain::jiazaijiemian(int type, bool isCZ) {
    if (!jiazaiObj) {
        spdlog::warn("no loading-screen template");
        return;
    }
    engine::Node& overlay = scene().instantiate(*jiazaiObj);
    overlay.setActive(true);
    if (auto* loading = overlay.getComponent<jiazaiBase>()) {
        loading->setType(type);
        loading->initJiazai();
        loading->setRukou(isCZ ? 1 : 2);
    }
}

// Opens children maojiao1 up to the count in maojiao, at most five: a count of 7 opens five, 0
// opens none.
void GameMain::openMaojiao() {
    for (int i = 1; i <= std::min(maojiao, 5); ++i)
        if (auto* meow = componentOn<MaoJiaoBase>(node().findChild("maojiao" + std::to_string(i))))
            meow->open();
}

// Closes by the present count, so lowering maojiao while they are open would leave the higher ones
// open.
void GameMain::cloceMaojiao() {
    for (int i = 1; i <= std::min(maojiao, 5); ++i)
        if (auto* meow = componentOn<MaoJiaoBase>(node().findChild("maojiao" + std::to_string(i))))
            meow->cloce();
}

// Sets all five whatever maojiao says, so one opened later already has the chosen volume.
void GameMain::setMusicValue(float num) {
    for (int i = 1; i <= 5; ++i)
        if (engine::Node* n = node().findChild("maojiao" + std::to_string(i)))
            for (auto* source : n->getComponents<engine::audio::AudioSource>())
                source->setVolume(num);
}

// Walks a fixed table: an entry names a list, a position in it, and the roster or panel method
// that closes that window. The positions must match the order of 关闭窗口 and gm in the scene data;
// reordering either list would pair windows with the wrong closers.
void GameMain::关闭所有窗口() {
    struct Closer {
        bool inGm;
        size_t index;
        void (Main_Jumao::*roster)();
        void (mUIScriptBase::*panel)();
    };
    // Neither: the store, which needs three steps.
    static const Closer kOrder[] = {
        {false, 0, &Main_Jumao::tishichuangkouguanbi, nullptr},
        {false, 1, nullptr, &mUIScriptBase::closeGuanyuwomen},
        {false, 2, nullptr, &mUIScriptBase::退出升阶},
        {false, 3, nullptr, &mUIScriptBase::关闭立绘},
        {false, 4, nullptr, &mUIScriptBase::退出抽奖界面},
        {true, 3, &Main_Jumao::closeJiangli, nullptr},
        {false, 5, &Main_Jumao::增益窗口关闭, nullptr},
        {false, 6, nullptr, nullptr},
        {false, 7, &Main_Jumao::奖励窗口关闭, nullptr},
        {false, 8, nullptr, &mUIScriptBase::closeShezhi},
    };
    initMain();
    mUIScriptBase* panel = 主面板();
    Main_Jumao* roster = JumaoScript.get();
    for (const Closer& c : kOrder) {
        const auto& list = c.inGm ? gm : 关闭窗口;
        // Visibility is tested when the entry's turn comes, so a window hidden by an earlier
        // closer is passed over, as are short lists and empty slots.
        if (c.index >= list.size() || !list[c.index] || !list[c.index]->activeInHierarchy()) continue;
        if (c.roster) {
            if (roster) (roster->*c.roster)();
            continue;
        }
        if (c.panel) {
            if (panel) (panel->*c.panel)();
            continue;
        }
        // The feed button repeats while it is held. A made-up pointer exit tells it that the press
        // is over before the store closes under the finger.
        if (engine::Node* button = findNode(scene(), "Main_t/Main/Canvas/store/jumaoshiyong"))
            for (auto& comp : button->components())
                comp->onPointerExit({});
        if (panel) panel->cloceStore();
        if (roster) roster->exitBig();
    }
}

// The text is ignored; the sound is the whole hint.
void GameMain::systemHint(const std::string&) {
    playEffect(scene(), "feifacaozuo");
}

// Puts the main canvas in its resting state: the five listed windows lose their animator and are
// hidden, while LEVEL+1 just loses its animator and keeps its visibility.
void GameMain::initCloseAnima() {
    engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
    if (!canvas) return;
    disableAnimator(canvas->find("LEVEL+1"));
    for (const char* name : {"jiangli", "tishiban_da", "weikaifang", "guanyuwomen", "tishixinxi"})
        if (engine::Node* n = canvas->find(name)) {
            disableAnimator(n);
            n->setActive(false);
        }
}

int GameMain::获取关卡(int 类型) const {
    // Types 7 and 10, and any other, share the counter of type 1.
    static const std::pair<int, int 探索关卡信息::*> kCounters[] = {
        {2, &探索关卡信息::类型2}, {3, &探索关卡信息::类型3},   {4, &探索关卡信息::类型4},
        {5, &探索关卡信息::类型5}, {6, &探索关卡信息::类型6},   {8, &探索关卡信息::类型8},
        {9, &探索关卡信息::类型9}, {11, &探索关卡信息::类型11},
    };
    for (auto [type, counter] : kCounters)
        if (type == 类型) return 关卡进度.*counter;
    return 关卡进度.类型1;
}

// Goes from level to type through the tables, then from type to counter. A level of type 7 gives
// {7, 类型1}, because the type is kept even where the counter is shared.
探索点 GameMain::获取探索信息() const {
    if (!jsonConfig) throw std::runtime_error("the exploration level needs the tables");
    int t = jsonConfig->关卡类型(关卡进度.关卡等级);
    return {t, 获取关卡(t)};
}

namespace {

// The fields the rollover touches beside the live ones; the caller picks the direction.
template <class Copy> void link(DayRollover& d, GameMain& gm, Main_Jumao& mj, Copy copy) {
    // A field added to DayRollover needs a line here too; otherwise the rule would work on its
    // default and its change would never reach the game.
    copy(d.gameTime, gm.gameTime);
    copy(d.第一次自动, gm.第一次自动);
    copy(d.curCZsize, gm.curCZsize);
    copy(d.chaoCZsize, gm.chaoCZsize);
    copy(d.pkSize, gm.pkSize);
    copy(d.限制广告, gm.限制广告);
    copy(d.isOnePlay, gm.isOnePlay);
    copy(d.总游戏时间, gm.总游戏时间);
    copy(d.倍数天数, gm.倍数天数);
    copy(d.每日抽奖次数, mj.每日抽奖次数);
    copy(d.每日赠送, mj.每日赠送);
    copy(d.倍数, mj.倍数);
}

} // namespace

// Copies the live fields into the rule, applies today's day number and copies them back. The same
// day returns before the copy and the save, which keeps the frequent calls from fixedUpdate cheap.
void GameMain::jisuanChushihua() {
    if (!JumaoScript) return;
    Main_Jumao& mj = *JumaoScript;
    DayRollover d;
    link(d, *this, mj, [](auto& rule, auto& live) { rule = live; });
    auto result = d.apply(scene().calendar().days());
    if (result == DayRollover::Result::SameDay) return;
    link(d, *this, mj, [](auto& rule, auto& live) { live = rule; });
    // A new day can raise 总游戏时间, so the roster's display is brought up to date; a first day
    // changes just the day number.
    if (result == DayRollover::Result::NewDay) mj.syncBiaoti();
    saveData();
}

// Returns the flag itself, so callers can set it through the result. Outside 1 to 5 there is no
// flag to refer to, hence the exception.
bool& GameMain::自动标志(int kind) {
    switch (kind) {
    case 1:
        return 白猫自动;
    case 2:
        return 灰猫自动;
    case 3:
        return 蓝猫自动;
    case 4:
        return 红猫自动;
    case 5:
        return 黄猫自动;
    default:
        throw std::out_of_range("no cat kind " + std::to_string(kind));
    }
}

} // namespace tovrel

namespace tovrel {

void GameMain::播放广告(int 类型) {
    if (auto* video = vidoeScenes::of(scene())) video->showVideo(类型);
}

// Pays the reward that belongs to a video type. A missing level, roster or panel skips that reward
// without an error, and an unknown type pays nothing.
void GameMain::广告处理(int 类型) {
    auto* level = componentOn<LevelManagerBase>(findNode(scene(), "关卡"));
    switch (类型) {
    case 1:
        if (mUIScriptBase* panel = 主面板()) panel->抽奖直接进行();
        break;
    case 2:
        if (level) level->三倍奖励发放();
        break;
    case 3:
        if (level) level->确认复活并3倍();
        break;
    case 4:
        if (level) level->确认跳关();
        break;
    case 5:
        if (JumaoScript && JumaoObj)
            if (auto* bank = JumaoObj->getComponent<MaoMoudleBase>()) {
                bank->addFood(JumaoScript->获得资源数量());
                // Refreshed after the payment, so the panel shows the new total.
                if (mUIScriptBase* panel = 主面板()) panel->刷新界面();
            }
        break;
    case Main_Jumao::kAdMultiplier:
        if (JumaoScript) JumaoScript->增加倍数();
        break;
    case Main_Jumao::kAdBell:
        if (JumaoScript) {
            JumaoScript->确认停止移动();
            saveData();
            JumaoScript->xieRuTishi("铃铛已开启, 点击铃铛让猫咪们停下来喵~");
        }
        break;
    case Main_Jumao::kAdEntries:
        // Lowering the used count frees ten entries. 10 becomes 0, and 4 becomes −6, which leaves
        // sixteen before jianshaoCZsize turns to chaoCZsize.
        curCZsize -= 10;
        saveData();
        if (JumaoScript) JumaoScript->syncStoreShow();
        break;
    case Main_Jumao::kAdPkEntries:
        pkSize += 3;
        saveData();
        break;
    case Main_Jumao::kAdLotteryTen:
        if (mUIScriptBase* panel = 主面板()) panel->抽奖增加();
        break;
    case Main_Jumao::kAdUpstar:
        if (mUIScriptBase* panel = 主面板()) panel->升阶视频奖励();
        break;
    default:
        break;
    }
    // Reached for unknown types too, so the next video is requested whatever the last one paid.
    加载广告();
}

// Prefers the node set in UI and searches the scene by path otherwise. The result can be null, so
// callers test it.
mUIScriptBase* GameMain::主面板() const {
    return componentOn<mUIScriptBase>(UI ? UI.get() : findNode(scene(), "Main_t/Main/Canvas/shezhi"));
}

void GameMain::加载广告() {
    if (auto* video = vidoeScenes::of(scene())) video->loadVideo();
}

} // namespace tovrel
