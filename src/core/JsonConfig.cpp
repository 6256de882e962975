/*
 * Loads the game tables and carries progress between the save files and the live objects. initJson
 * must succeed before the task states can be set up, since their number comes from a table. The
 * main record passes through a SaveRecord, filled by gather and applied by scatter, while task
 * states go straight into taskList. Each file has a flag, set when it was read or kept aside, and
 * its writer refuses to run without it. Loading therefore has to come before saving, or a new
 * state could replace progress that was never read.
 */
#include "core/JsonConfig.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"
#include "core/shooterSystemBase.h"
#include "services/SoundManager.h"

#include "engine/app/Application.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Base64.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/ui/Slider.h"

#include <climits>
#include <cstdio>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {
namespace {

constexpr const char* kMainRecord = "MaoXinxi";
constexpr const char* kTaskFile = "newComponent";

// Zero padding gives a fixed width, so names sort by time: 9:07:02 ends in "090702". The result
// has 15 characters and fits the buffer with its terminator.
std::string stampOf(const engine::DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

} // namespace

void JsonConfig::describe(engine::FieldList<JsonConfig>& f) {
    using J = nlohmann::ordered_json;
    f.read([](JsonConfig& c, const nlohmann::json& j, engine::ConfigContext& ctx) {
        c.taskS = ctx.component<Task::taskSystemBase>(j, "taskS");
    });
    f.ref(&JsonConfig::taskS);
    f.field("isInit", &JsonConfig::isInit, engine::kDumped)
        .field("加载错误", &JsonConfig::加载错误, engine::kDumped)
        .field("存档已读取", &JsonConfig::存档已读取, engine::kDumped);
    f.write("rows", [](const JsonConfig& c, J& out) {
        // Paired by index with paths(), so both must keep the same order and this array may not be
        // the shorter one.
        const nlohmann::json* docs[] = {&c.boll_award, &c.consume,  &c.jumao,    &c.experience, &c.level,
                                        &c.task,       &c.关卡奖励, &c.弹球奖励, &c.关卡配置};
        for (size_t i = 0; i < paths().size(); ++i)
            out[paths()[i]] = docs[i]->size();
    });
    f.write("任务状态", [](const JsonConfig& c, J& out) {
        // Starts as an object, so that an empty task list is written as {} and not as null.
        out = J::object();
        const auto& list = c.taskS ? c.taskS->taskList : c.ownTasks_;
        for (const auto& [k, t] : list)
            out[std::to_string(k)] = t.任务状态;
    });
}

// The exception ends here so that a failed load does not break the start-up of other components;
// initJson has already asked the application to quit.
void JsonConfig::start() {
    try {
        initJson();
    } catch (const std::exception&) {
        // Kept in 加载错误; the roster's start-up meets the same failure and stops there.
    }
}

// Does nothing once the tables are in. After a failure isInit stays false, so each later call
// tries again and throws again.
void JsonConfig::initJson() {
    if (isInit) return;
    std::optional<std::string> err;
    if (auto* res = scene().service<engine::Resources>())
        err = loadAll([res](const std::string& p) { return res->text(p); });
    else
        err = "no game resources to load the tables from";
    if (!err) {
        isInit = true;
        加载错误.clear();
        return;
    }
    // Repeated calls with the same failure log it once, because the text is compared with the one
    // kept from the last try.
    if (*err != 加载错误) spdlog::critical("cannot start: {}", *err);
    加载错误 = *err;
    // Nothing can be played without the tables.
    if (auto* app = scene().service<engine::Application>()) app->requestQuit();
    throw std::runtime_error(*err);
}

GameMain* JsonConfig::mainController() const {
    return node().getComponent<GameMain>();
}

// Prefers the roster that GameMain already refers to and searches the scene only without it. The
// result can be null, which callers check.
Main_Jumao* JsonConfig::roster() const {
    if (GameMain* gm = mainController(); gm && gm->JumaoScript) return gm->JumaoScript.get();
    engine::Node* n = findNode(scene(), "Main_t/Main/jumao");
    return n ? n->getComponent<Main_Jumao>() : nullptr;
}

// Hands out the list itself, so states set through it show up in the panel's list when there is a
// panel.
std::map<int, Task::taskInfo>& JsonConfig::taskList() {
    return taskS ? taskS->taskList : ownTasks_;
}

bool JsonConfig::WriteFile(const std::string& fileName, const std::string& txt) {
    auto* folder = scene().service<engine::DataFolder>();
    // Stands as the message when there is no folder; otherwise SaveFile::write receives it to fill
    // in.
    std::string err = "no data folder";
    if (folder && SaveFile::write(*folder, fileName, txt, &err)) return true;
    spdlog::error("save file \"{}\" not written: {}", fileName, err);
    return false;
}

std::string JsonConfig::ReadFile(const std::string& fileName) {
    auto* folder = scene().service<engine::DataFolder>();
    if (!folder) return {};
    SaveFile::Read r = SaveFile::read(*folder, fileName);
    // The text is the parsed document written out again, not the bytes of the file, so its spacing
    // can differ. A missing or unreadable file gives an empty string.
    return r.state == SaveFile::State::Missing || r.state == SaveFile::State::Unreadable ? std::string()
                                                                                         : r.doc.dump();
}

void JsonConfig::DeleteFile(const std::string& fileName) {
    auto* folder = scene().service<engine::DataFolder>();
    // A file that does not exist counts as deleted and logs nothing.
    if (folder && folder->exists(fileName) && !folder->remove(fileName))
        spdlog::error("save file \"{}\" not deleted", fileName);
}

// The result answers whether the file may be written later in this run, not whether it held
// anything: a missing file gives true, as there is nothing to lose.
bool JsonConfig::readKept(const std::string& name, SaveFile::Read& out) {
    auto* folder = scene().service<engine::DataFolder>();
    if (!folder) {
        spdlog::error("no data folder: \"{}\" is neither read nor written in this run", name);
        return false;
    }
    out = SaveFile::read(*folder, name);
    if (out.state == SaveFile::State::Missing || out.state == SaveFile::State::Fine) return true;
    return keepFound(name, out);
}

// The time stamp goes into the name of the kept copy, to tell it from copies kept at other times.
bool JsonConfig::keepFound(const std::string& name, const SaveFile::Read& found) {
    auto* folder = scene().service<engine::DataFolder>();
    auto aside =
        folder ? SaveFile::keepAside(*folder, name, found, stampOf(scene().calendar().now())) : std::nullopt;
    if (!aside) {
        spdlog::error("save file \"{}\" is {} and cannot be kept aside; it is not written in this run", name,
                      found.error);
        return false;
    }
    // Named within the data folder: the log never shows the player's home path.
    spdlog::error("save file \"{}\" is {}; it is kept as \"{}\"", name, found.error,
                  aside->filename().string());
    return true;
}

namespace {

// Every record member beside the live field it mirrors; the caller picks the direction.
template <class Copy> void link(SaveRecord& r, GameMain& gm, Main_Jumao& mj, Copy copy) {
    copy(r.growUp, mj.growUp);
    copy(r.拟态, mj.拟态);
    copy(r.ziyuan, mj.mZhi.ziyuan);
    copy(r.isOnePlay, gm.isOnePlay);
    copy(r.gameTime, gm.gameTime);
    copy(r.gameSize, gm.gameSize);
    copy(r.总游戏时间, gm.总游戏时间);
    copy(r.分数时间, gm.分数时间);
    copy(r.限制广告, gm.限制广告);
    copy(r.curCZsize, gm.curCZsize);
    copy(r.chaoCZsize, gm.chaoCZsize);
    copy(r.pkSize, gm.pkSize);
    copy(r.猫数量, gm.猫数量);
    copy(r.资源数量, gm.资源数量);
    copy(r.等级判断, gm.等级判断);
    copy(r.总游戏时间判断, gm.总游戏时间判断);
    copy(r.拟态判断, gm.拟态判断);
    copy(r.拟态猫判断, gm.拟态猫判断);
    copy(r.广告次数, gm.广告次数);
    copy(r.广告数量, gm.广告数量);
    copy(r.停止移动, mj.停止移动);
    copy(r.tishi0, gm.tishi[0]);
    copy(r.tishi1, gm.tishi[1]);
    copy(r.自动, gm.自动);
    copy(r.主界面指引, gm.主界面指引);
    copy(r.弹球指引, gm.弹球指引);
    copy(r.每日赠送, mj.每日赠送);
    copy(r.第一次自动, gm.第一次自动);
    copy(r.每日抽奖次数, mj.每日抽奖次数);
    copy(r.每日抽奖第一次, mj.每日抽奖第一次);
    // 自动标志 gives a reference, so this line works in both directions like the plain fields.
    for (int k = 1; k <= kKinds; ++k)
        copy(r.自动出征[k - 1], gm.自动标志(k));
    copy(r.上次关闭分钟, gm.上次关闭分钟);
    copy(r.倍数, mj.倍数);
    copy(r.倍数天数, gm.倍数天数);
    copy(r.关卡进度, gm.关卡进度);
    copy(r.outline, mj.上次下线时间);
}

} // namespace

// Builds the record without changing the game. link covers the plain members; the counts and the
// experience pairs need the loop below.
SaveRecord JsonConfig::gather(GameMain& gm, Main_Jumao& mj) const {
    SaveRecord r;
    link(r, gm, mj, [](auto& rec, auto& live) { rec = live; });
    for (int k = 1; k <= kKinds; ++k) {
        engine::Vec3 c = mj.counts(k);
        int away = static_cast<int>(mj.getChuzhengMao(k));
        // The third number is taken from getChuzhengMao at this moment, not from the stored z, so
        // with two cats out it is 2 whatever counts(k) holds.
        r.counts[k - 1] = {static_cast<int>(c.x), static_cast<int>(c.y), away};
        // Catgirls first: the loader turns the first cats of a kind into its catgirls, so each pair
        // comes back to the cat it belongs to.
        for (bool catgirls : {true, false})
            for (const MaoXinXi& item : mj.list(k)) {
                auto* cat = item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
                // Takes the cats whose 拟态 is set in the first round and the others in the second;
                // entries without a cat object or MaoMoveBase give no pair.
                if (cat && (cat->拟态 != 0) == catgirls) r.exp[k - 1].push_back({cat->星级, cat->经验});
            }
    }
    return r;
}

// The opposite of gather. The record comes by value because link needs one it may change.
void JsonConfig::scatter(SaveRecord r, GameMain& gm, Main_Jumao& mj) {
    link(r, gm, mj, [](auto& rec, auto& live) { live = rec; });
    for (int k = 1; k <= kKinds; ++k) {
        const auto& c = r.counts[k - 1];
        mj.counts(k) =
            engine::Vec3(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
        auto& waiting = mj.pending(k);
        // Pairs are added behind those already waiting, so applying one record twice would queue
        // its pairs twice.
        waiting.insert(waiting.end(), r.exp[k - 1].begin(), r.exp[k - 1].end());
    }
}

void JsonConfig::writeMaoXinxi() {
    GameMain* gm = mainController();
    Main_Jumao* mj = roster();
    if (!存档已读取 || !gm || !mj) {
        spdlog::warn("\"{}\" not written: the save record was not read in this run", kMainRecord);
        return;
    }
    if (auto* sound = SoundManager::Instance(scene())) sound->saveVolumes();
    // Set before gather runs, since link copies this minute into the record as outline.
    mj->上次下线时间 = scene().calendar().minutes();
    WriteFile(kMainRecord, engine::json::writeCompact(gather(*gm, *mj).toJson()));
}

void JsonConfig::writenewXinxi() {
    if (!任务已读取_) {
        spdlog::warn("\"{}\" not written: the task states were not read in this run", kTaskFile);
        return;
    }
    auto& tasks = taskList();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Walks the keys from 1 up to the size, which relies on the unbroken numbering made by 初始化新功能.
    // A task in state 2 is written as {"info":2} under its number.
    for (int k = 1; k <= static_cast<int>(tasks.size()); ++k)
        if (auto it = tasks.find(k); it != tasks.end())
            j[std::to_string(k)] = {{"info", it->second.任务状态}};
    WriteFile(kTaskFile, engine::json::writeCompact(j));
}

// Leaves the x counts as they are and clears only growth, resources and the y and z counts.
void JsonConfig::initMaoXinxi() {
    Main_Jumao* mj = roster();
    if (!mj) return;
    mj->growUp = 0;
    mj->mZhi.ziyuan = 0;
    for (int k = 1; k <= kKinds; ++k) {
        mj->counts(k).y = 0;
        mj->counts(k).z = 0;
    }
}

// Reads the main record and applies it, or starts a new game when there is none. It throws without
// GameMain or the roster, as there would be nothing to load into.
void JsonConfig::loadMaoXinxi() {
    GameMain* gm = mainController();
    Main_Jumao* mj = roster();
    if (!gm || !mj) throw std::runtime_error("the save record needs GameMain on \"bg_map\" and the roster");
    SaveFile::Read found;
    存档已读取 = readKept(kMainRecord, found);
    // The live state is the base that the file is read over, so a rejected member keeps its
    // present value. The pairs are emptied next, or scatter would queue those of cats already in
    // the scene.
    SaveRecord r = gather(*gm, *mj);
    r.exp = {};
    auto rep = r.read(found.doc);
    if (!rep.present) {
        // Only a folder without the file is a new game; a file there that is no record is kept first.
        if (found.state == SaveFile::State::Fine) {
            found.state = SaveFile::State::Unreadable;
            // Tells three cases apart for the log: content without growUp, no bytes besides a byte
            // order mark, and a document with nothing in it, such as {}.
            found.error = !found.doc.empty()                      ? "not a save record (no \"growUp\")"
                          : engine::stripBom(found.bytes).empty() ? "empty"
                                                                  : "an empty record";
            存档已读取 = keepFound(kMainRecord, found);
        }
        initMaoXinxi();
        return;
    }
    if (!rep.rejected.empty()) {
        std::string list;
        for (const auto& m : rep.rejected)
            list += (list.empty() ? "" : ", ") + m;
        spdlog::warn("save record: members left at their defaults: {}", list);
        // Read but unusable: keep the file as found before the next save replaces it.
        if (found.state == SaveFile::State::Fine) {
            found.state = SaveFile::State::Damaged;
            found.error = "partly unusable";
            // If the copy fails, the flag turns false and writeMaoXinxi leaves the file alone for
            // this run, though the usable members are still applied below.
            存档已读取 = keepFound(kMainRecord, found);
        }
    }
    scatter(r, *gm, *mj);
    if (auto* sound = SoundManager::Instance(scene())) {
        sound->loadVolumes();
        engine::Node* music = findNode(scene(), "Main_t/Main/Canvas/shezhi/Content/me/music");
        if (auto* slider = music ? music->getComponent<engine::ui::Slider>() : nullptr)
            slider->setValue(sound->musicVolume());
    }
    // xiaoguo is optional: without it the shooter keeps its 效果, and with it only the value 1
    // switches that on.
    if (r.xiaoguo)
        if (engine::Node* n = findNode(scene(), "Tanqiu_t/Tanqiu/mao"))
            if (auto* shooter = n->getComponent<shooterSystemBase>()) shooter->效果 = *r.xiaoguo == 1;
}

// Puts every task of the table back to state 1, so it has to run before saved states are applied,
// never after.
void JsonConfig::初始化新功能() {
    initJson();
    auto& tasks = taskList();
    for (int k = 1; k <= rowCount(task); ++k) {
        Task::taskInfo t;
        t.任务状态 = 1;
        tasks[k] = t;
    }
}

void JsonConfig::loadnewXinxi() {
    初始化新功能();
    SaveFile::Read found;
    任务已读取_ = readKept(kTaskFile, found);
    auto& tasks = taskList();
    // Every state that can be read is kept, whatever else is wrong with the file.
    std::string unusable;
    for (const auto& [key, v] : found.doc.items()) {
        auto k = engine::json::parseInt64(key);
        // The number is turned back into text and compared, so "01" is refused and two keys cannot
        // mean the same task. The range is checked before the cast to int, which could otherwise
        // change the value.
        auto t = k && std::to_string(*k) == key && *k >= 1 && *k <= INT_MAX ? tasks.find(static_cast<int>(*k))
                                                                            : tasks.end();
        auto state = v.is_object() ? engine::json::getInt(v, "info") : std::nullopt;
        // States run from 1 to 3. An entry with "info" 4, or for a task the table lacks, is listed
        // as unusable, and known tasks keep state 1.
        if (t != tasks.end() && state && *state >= 1 && *state <= 3)
            t->second.任务状态 = static_cast<int16_t>(*state);
        else
            unusable += (unusable.empty() ? "" : ", ") + key;
    }
    // Task 1 serves as the sign that the file really holds task states; a missing file fails this
    // test too.
    bool whole = found.doc.contains("1") && unusable.empty();
    if (!whole && found.state == SaveFile::State::Fine) {
        found.state = SaveFile::State::Damaged;
        found.error = unusable.empty() ? "missing task 1" : "partly unusable (tasks " + unusable + ")";
        任务已读取_ = keepFound(kTaskFile, found);
    }
    // Writes a full file at once for a new game or a repaired one. If the old file could not be
    // kept, 任务已读取_ is false and the writer refuses.
    if (!whole) writenewXinxi();
    // Comes last, so the panel loads its information from the final states.
    if (taskS) taskS->loadInfo();
}

} // namespace tovrel
