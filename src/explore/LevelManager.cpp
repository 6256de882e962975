/*
 * Runs one puzzle level in the scene: it loads a level file into the board, builds nodes to match
 * the cells, shows the steps the board reports and settles the outcome into stars and coins. 游戏状态
 * guards that path: 1 is in play, 2 is decided and 3 is failed. A result reported by a step waits
 * in 结算倒数_ until fixedUpdate settles it, while a spent clock or step count is settled from update.
 * Leaving pays a won reward at most once, destroys the level root and hands control to 主UI.
 */
#include "explore/LevelManager.h"

#include "core/BackQuit.h"
#include "core/GameMain.h"
#include "core/MaoMoudleBase.h"
#include "core/SceneLinks.h"
#include "explore/block.h"
#include "explore/delivery.h"
#include "explore/roleMove.h"
#include "explore/tansuoShiwan.h"
#include "services/SoundManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// Templates of the cell codes: the array under the level manager's "模板" and the index in it.
struct Placement {
    // For parent "单位" the array names the template itself and first goes unused; for the other
    // parents the template is child code - first of the array node.
    const char* array;
    int first;
    const char* parent;
};

// Code 14 falls in 12 to 16, so it becomes child 14 - 12 = 2 of 竹子obj. A code without a template
// gives nullopt, and 放置 then leaves the cell as it is.
std::optional<Placement> placementOf(int code) {
    if (code >= 1 && code <= 5) return Placement{"地面obj", 1, "新地面"};
    if (code >= 6 && code <= 9) return Placement{"障碍obj", 6, "障碍"};
    if (code >= 10 && code <= 11) return Placement{"水面obj", 10, "障碍"};
    if (code >= 12 && code <= 16) return Placement{"竹子obj", 12, "障碍"};
    if (code >= 17 && code <= 21) return Placement{"草丛obj", 17, "障碍"};
    if (code >= 22 && code <= 31) return Placement{"花丛obj", 22, "障碍"};
    if (code >= 32 && code <= 35) return Placement{"树obj", 32, "障碍"};
    static const std::pair<int, const char*> kUnits[] = {
        {101, "终点"},       {102, "敌人obj"},  {103, "不稳定方块obj"}, {104, "鬼打墙1obj"},
        {105, "鬼打墙2obj"}, {106, "武器1obj"}, {107, "猫娘obj"},       {108, "移动城市obj"},
        {109, "箱子obj"},    {110, "食物obj"},  {111, "鬼打墙3obj"},    {112, "鬼打墙4obj"},
        {113, "鬼打墙5obj"}, {114, "血量obj"},
    };
    for (auto [c, name] : kUnits)
        if (c == code) return Placement{name, code, "单位"};
    return std::nullopt;
}

// The portal codes are not one run: 106 to 110 between them belong to other units.
bool isPortal(int code) {
    return code == 104 || code == 105 || (code >= 111 && code <= 113);
}

// A sorting group takes the order when the node has one; the node's own drawable is used only
// without it.
void setSortingOrder(engine::Node& n, int order) {
    if (auto* g = n.getComponent<engine::render::SortingGroup>())
        g->sortingOrder = order;
    else if (auto* d = n.getComponent<engine::render::Drawable>())
        d->sortingOrder = order;
}

} // namespace

void LevelManager::describe(engine::FieldList<LevelManager>& f) {
    using L = LevelManager;
    for (auto [name, m] :
         std::initializer_list<std::pair<const char*, int L::*>>{{"游戏类型", &L::游戏类型},
                                                                 {"当前场景", &L::当前场景},
                                                                 {"当前关卡类型", &L::当前关卡类型},
                                                                 {"游戏状态", &L::游戏状态},
                                                                 {"时间", &L::时间},
                                                                 {"步数", &L::步数},
                                                                 {"星级", &L::星级},
                                                                 {"星级1", &L::星级1},
                                                                 {"星级2", &L::星级2},
                                                                 {"星级3", &L::星级3},
                                                                 {"关卡奖励", &L::关卡奖励},
                                                                 {"最终奖励", &L::最终奖励},
                                                                 {"已经3倍", &L::已经3倍},
                                                                 {"完成关卡数", &L::完成关卡数},
                                                                 {"当前完成的块数", &L::当前完成的块数},
                                                                 {"资源数量", &L::资源数量},
                                                                 {"等级", &L::等级},
                                                                 {"关卡等级显示", &L::关卡等级显示},
                                                                 {"宽", &L::宽},
                                                                 {"高", &L::高}})
        f.field(name, m, engine::kSceneData | engine::kDumped);
    // These three carry the dump flag alone, as they are filled in while the level runs: 初始化
    // clears the coins, 获得奖励 adds up what was paid and 加载场景 records the path.
    f.field("金币数量", &L::金币数量, engine::kDumped)
        .field("已发放", &L::已发放, engine::kDumped)
        .field("关卡文件", &L::关卡文件, engine::kDumped);
    f.ref(&L::主UI)
        .ref(&L::主角)
        .ref(&L::关卡实体)
        .ref(&L::camera)
        .ref(&L::地面list)
        .ref(&L::单位list)
        .ref(&L::敌人list)
        .ref(&L::传送门list)
        .ref(&L::格单位);
}

engine::Node* LevelManager::ui(std::string_view path) const {
    engine::Node* canvas = node().find("UI/Canvas");
    return canvas ? canvas->find(path) : nullptr;
}

roleMove* LevelManager::hero() const {
    return 主角 ? 主角->getComponent<roleMove>() : nullptr;
}

void LevelManager::playEffect(const std::string& member) {
    tovrel::playEffect(scene(), member);
}

// The index is the type, not the number in the folder's name: type 0 gives "10越战越勇", and types 1
// and 10 share "1探索". A type outside 0 to 11 falls back to that folder as well.
std::string LevelManager::获取文件名(int 类型) {
    static const char* const kFolders[] = {"10越战越勇",  "1探索",         "2任务目标", "3追逐",
                                           "4正义的背刺", "5不稳定的结构", "6移动城堡", "7迷幻世界",
                                           "8资源争夺",   "9鬼打墙",       "1探索",     "11boss"};
    return 类型 >= 0 && 类型 <= 11 ? kFolders[类型] : "1探索";
}

std::string LevelManager::获取文件名() const {
    return 获取文件名(游戏类型);
}

void LevelManager::初始化() {
    if (engine::Node* c = findNode(scene(), "转场/副相机")) camera = engine::NodeRef(c);
    当前关卡类型 = 游戏类型;
    // The badge bar works in fives: level 12 shows 2 segments and level 10 shows none.
    关卡等级显示 = 等级 % 5;
    更新等级信息(等级);
    游戏状态 = 1;
    // Both limits start as absent, because 场景初始化 writes only the ones the level's rules set.
    时间 = LevelRules::kNoLimit;
    步数 = LevelRules::kNoLimit;
    金币数量 = 0;
}

void LevelManager::加载关卡() {
    // An unset camera is taken as the sign that 初始化 has not run. With one already set, the coins
    // and limits are kept as they stand.
    if (!camera) 初始化();
    加载场景(当前场景);
}

bool LevelManager::加载场景(int 关卡) {
    auto* resources = scene().service<engine::Resources>();
    auto* registry = scene().service<engine::ComponentRegistry>();
    if (!resources || !registry) return false;
    std::string folder = "lowgame/level/" + 获取文件名();
    // Numbers past the folder's files play a random existing one, so progress never runs out of levels.
    std::vector<std::string> files = resources->list(folder);
    auto numbered = [&](int n) {
        return std::find(files.begin(), files.end(), std::to_string(n)) != files.end();
    };
    int count = static_cast<int>(files.size());
    if (count > 0 && 关卡 > count) 关卡 = scene().random().range(1, count);
    // A trial file, when present, skips both attempts below and leaves 关卡文件 unchanged.
    std::optional<LevelFile> file = 试玩文件;
    // The wanted file is tried first and file 1 second. When the wanted one is file 1 itself, the
    // loop ends after a single attempt.
    for (int attempt : {关卡, 1}) {
        if (file) break;
        std::string path = folder + "/" + std::to_string(attempt);
        // This text stays for a file that is not listed or cannot be read; a failed parse replaces
        // it with its own reason.
        std::string why = "missing";
        if (numbered(attempt))
            if (auto text = resources->text(path)) file = LevelFile::parse(*text, &why);
        if (file) {
            关卡文件 = path;
            break;
        }
        spdlog::error("level file \"{}\": {}{}", path, why,
                      attempt == 1 ? "" : "; playing file 1 of its folder");
        if (attempt == 1) break;
    }
    if (!file) {
        // Nothing to play: say so on the failure panel, whose way back still works.
        游戏状态 = 3;
        结算横幅("失败", "关卡无法读取", "结束", false);
        return false;
    }

    std::string error;
    engine::Node* root =
        engine::SceneLoader(scene(), *registry, *resources).loadPrefab("lowgame/scene/1", &node(), &error);
    if (!root) {
        spdlog::error("level root \"lowgame/scene/1\": {}", error);
        return false;
    }
    root->setName(std::to_string(关卡));
    root->setSiblingIndex(1);
    root->setActive(true);
    关卡实体 = engine::NodeRef(root);
    if (engine::Node* h = root->findChild("主角")) 主角 = engine::NodeRef(h);

    宽 = file->宽;
    高 = file->高;
    当前关卡类型 = file->type;
    棋盘.emplace(*file);
    // The order matters here. The rules need 当前关卡类型 and the hero set above, the ground needs the
    // board for its positions, and 放置 needs both the ground list and 格单位 sized to the grid.
    场景初始化();
    新建场景();
    格单位.assign(static_cast<size_t>(宽 * 高), {});
    for (int y = 0; y < 高; ++y)
        for (int x = 0; x < 宽; ++x) {
            格 c{x, y};
            int code = 棋盘->code(c);
            if (code != 0) 放置(code, *地面list[static_cast<size_t>(棋盘->index(c))], c);
        }
    if (!棋盘->起点.empty() && 主角) {
        size_t pick = static_cast<size_t>(scene().random().range(0, static_cast<int>(棋盘->起点.size()) - 1));
        棋盘->放置主角(pick);
        engine::Vec2 p = 棋盘->格中心(棋盘->主角);
        主角->setLocalPosition({p.x, p.y, 0});
        setSortingOrder(*主角, 棋盘->主角.y);
        // Running the start cell through 显示一步 sets the sword and heart from the board before the
        // first swipe.
        显示一步({棋盘->主角, false, false, true});
    }
    完成关卡数 = 棋盘->完成关卡数;
    资源数量 = 棋盘->资源数量;
    刷新显示();
    return true;
}

void LevelManager::新建场景() {
    engine::Node* ground = 关卡实体 ? 关卡实体->findChild("地面") : nullptr;
    engine::Node* tmpl = node().find("模板/地面obj/0");
    地面list.clear();
    if (!ground || !tmpl) return;
    for (int y = 0; y < 高; ++y)
        for (int x = 0; x < 宽; ++x) {
            engine::Node& cell = scene().instantiate(*tmpl, ground);
            engine::Vec2 p = 棋盘->格中心({x, y});
            cell.setLocalPosition({p.x, p.y, 0});
            cell.setName(std::to_string(y * 宽 + x));
            cell.setActive(true);
            setSortingOrder(cell, y + 1);
            // Cells are added row by row, so entry y * 宽 + x is the ground of cell (x, y). 放置 and
            // 显示一步 index the list that way, so further tiles may only be appended behind these.
            地面list.emplace_back(&cell);
        }
    engine::Vec2 shift = 棋盘->中心偏移();
    if (关卡实体) 关卡实体->setLocalPosition({shift.x, shift.y, 0});
    // Wider grids move the camera back: width 5 stays at -11, while width 8 gives -11 - 8 = -19.
    if (camera) camera->setLocalPosition({0, 0, 宽 < 6 ? -11.f : -11.f - static_cast<float>(宽)});
}

// Puts the piece for one cell code on top of its ground tile. Ground and scenery join 地面list,
// while units go into 单位list and into 格单位 under their cell, where 显示一步 finds them again.
void LevelManager::放置(int code, engine::Node& cell, 格 c) {
    auto where = placementOf(code);
    if (!where) return;
    engine::Node* tmpl = node().find(std::string("模板/") + where->array);
    if (tmpl && std::string_view(where->parent) != "单位")
        tmpl = tmpl->child(static_cast<size_t>(code - where->first));
    engine::Node* parent = 关卡实体 ? 关卡实体->findChild(where->parent) : nullptr;
    if (!tmpl || !parent) return;
    engine::Node& made = scene().instantiate(*tmpl, parent);
    made.setLocalPosition(cell.localPosition());
    made.setActive(true);
    if (code <= 35)
        if (auto* b = cell.getComponent<block>()) b->是否修改 = true;
    if (code <= 5) {
        setSortingOrder(made, c.y + 1);
        // The tile is appended and then also takes over the cell's own slot. Growing the list does
        // not disturb cell, which refers to the node and not to the list entry.
        地面list.emplace_back(&made);
        // The overlay tile is what the hero paints on this cell.
        地面list[static_cast<size_t>(棋盘->index(c))] = engine::NodeRef(&made);
        return;
    }
    setSortingOrder(made, c.y);
    if (code <= 35) {
        地面list.emplace_back(&made);
        return;
    }
    单位list.emplace_back(&made);
    格单位[static_cast<size_t>(棋盘->index(c))] = engine::NodeRef(&made);
    // 显示一步 looks enemies up here by the board's enemy index, so they must be appended in the order
    // the board holds them.
    if (code == 102) 敌人list.emplace_back(&made);
    连接移动单位(made, c);
    if (isPortal(code)) {
        if (engine::Node* one = made.findChild("1"))
            if (auto* d = one->getComponent<delivery>()) {
                d->index = c.y;
                // The ids run from 1 to 5: 104 and 105 give 1 and 2, then 111 - 108 = 3 up to 113
                // - 108 = 5.
                d->id = code == 104 ? 1 : code == 105 ? 2 : code - 108;
            }
        传送门list.emplace_back(&made);
    }
}

void LevelManager::场景初始化() {
    完成关卡数 = 0;
    当前完成的块数 = 0;
    游戏状态 = 1;
    auto rules = LevelRules::规则(当前关卡类型);
    if (rules) {
        if (rules->时间 != LevelRules::kNoLimit) 时间 = rules->时间;
        倒计时_ = rules->倒计时;
        if (rules->步数 != LevelRules::kNoLimit) {
            // Stored here as well, because 修改步数 returns at once for a type other than 2, 5, 8 or
            // 9.
            步数 = rules->步数;
            修改步数(rules->步数);
        }
        星级1 = rules->星级1;
        星级2 = rules->星级2;
        星级3 = rules->星级3;
        // Types rated by what is left of a limit start with three stars. The ones rated against
        // the rival start with none, and their stars are dimmed below.
        星级 = rules->仅显示星级 ? 0 : 3;
        if (rules->仅显示星级) {
            for (int id = 1; id <= 3; ++id)
                打开星星(id, false);
            if (roleMove* h = hero())
                if (h->资源数量) h->资源数量->setActive(true);
        }
        setLabel(ui("弹窗/提示/关卡目标"), rules->目标);
        if (auto* sound = SoundManager::Instance(scene())) sound->PlayBGM(rules->音乐, 1);
        // The icon follows the limit the type keeps, so a move-limited level never shows a clock.
        bool moves = rules->步数 != LevelRules::kNoLimit;
        if (engine::Node* n = ui("顶栏/限制/时间图标")) n->setActive(!moves);
        if (engine::Node* n = ui("顶栏/限制/步数图标")) n->setActive(moves);
    }
    for (int k = 1; k <= 3; ++k)
        setLabel(ui("弹窗/提示/目标" + std::to_string(k) + "t"), std::to_string(k == 1   ? 星级1
                                                                                : k == 2 ? 星级2
                                                                                         : 星级3));
    if (时间 != LevelRules::kNoLimit) setLabel(ui("顶栏/限制/倒计时"), std::to_string(时间) + "s");
    if (rules && !rules->仅显示星级 && 时间 == LevelRules::kNoLimit && 步数 == LevelRules::kNoLimit)
        setLabel(ui("顶栏/限制/倒计时"), "∞");
}

void LevelManager::刷新显示() {
    setLabel(ui("顶栏/金币/数量"), LevelRules::金币显示(金币数量));
}

void LevelManager::更新等级信息(int 等级t) {
    setLabel(ui("顶栏/等级/当前徽章/当前等级"), std::to_string(等级t));
    setLabel(ui("顶栏/等级/下一徽章/下一等级"), std::to_string(等级t + 1));
}

void LevelManager::修改等级(int num) {
    等级 = num;
    关卡等级显示 = num % 5;
    更新等级信息(num);
}

void LevelManager::修改金币(int64_t num) {
    金币数量 += num;
    刷新显示();
}

void LevelManager::修改步数(int 数量) {
    // Steps and clock share one label, so a step count from any other type would overwrite its
    // time.
    if (当前关卡类型 != 2 && 当前关卡类型 != 5 && 当前关卡类型 != 8 && 当前关卡类型 != 9) return;
    步数 = 数量;
    setLabel(ui("顶栏/限制/倒计时"), std::to_string(步数) + "步");
    获取星级();
}

void LevelManager::打开星星(int id, bool open) {
    // The nodes are named by the doubled digit, so star 2 is "顶栏/星级/22".
    engine::Node* star = ui("顶栏/星级/" + std::string(2, static_cast<char>('0' + id)));
    if (!star) return;
    auto* img = star->getComponent<engine::ui::Image>();
    if (!img) return;
    // The brightness itself is the record of the state: 0.9 lies between the open 1 and the closed
    // 0.25. A star that does not change returns below without a sound, so 获取星级 may run every
    // second.
    bool lit = img->color.a > 0.9f;
    if (lit == open) return;
    // A closed star stays as a faint outline, so the player sees what was lost.
    img->color.a = open ? 1.f : 0.25f;
    static const char* const kOpen[] = {"一星", "二星", "三星"};
    playEffect(open ? kOpen[id - 1] : "feifacaozuo");
}

// Works out the rating afresh and leaves it in 星级; the return value is 0 on every path. The limit
// counted is 时间 for types 1, 3, 4, 6 and 11 and 步数 for the others.
int LevelManager::获取星级() {
    auto rules = LevelRules::规则(当前关卡类型);
    if (!rules) return 0;
    if (rules->仅显示星级) {
        // Without a rival the rating stays as it is.
        const LevelBoard::猫娘* rival = 棋盘 ? 棋盘->主猫娘() : nullptr;
        if (rival)
            if (auto stars = LevelRules::资源星级(棋盘->资源, rival->资源)) 星级 = *stars;
    } else {
        int t = 当前关卡类型;
        bool byTime = t == 1 || t == 3 || t == 4 || t == 6 || t == 11;
        int v = byTime ? 时间 : 步数;
        星级 = LevelRules::星级(*rules, v);
    }
    // Star 1 needs a rating of 3, star 2 a rating of 2 and star 3 a rating of 1, so dropping from
    // three stars to two closes star 1.
    for (int id = 1; id <= 3; ++id)
        打开星星(id, 星级 >= 4 - id);
    return 0;
}

void LevelManager::fixedUpdate() {
    float dt = static_cast<float>(engine::Time::kFixedStep);
    // The clock waits while the goal is on screen: reading it costs no time.
    engine::Node* popup = ui("弹窗");
    if (倒计时_ && 游戏状态 == 1 && !(popup && popup->activeInHierarchy())) {
        秒累计_ += dt;
        if (秒累计_ >= 1.f) {
            // Subtracting a second instead of clearing the sum keeps the remainder, so the clock
            // does not drift.
            秒累计_ -= 1.f;
            --时间;
            获取星级();
            setLabel(ui("顶栏/限制/倒计时"), std::to_string(std::max(时间, 0)) + "s");
        }
    }
    // A negative value means nothing is waiting. Set to 0.1, the countdown crosses below zero once
    // and so settles once.
    if (结算倒数_ >= 0) {
        结算倒数_ -= dt;
        if (结算倒数_ < 0) {
            if (待结算成功_)
                结算关卡成功();
            else
                结算关卡失败();
        }
    }
}

void LevelManager::update() {
    if (BackQuit::pressed(scene())) 返回键();
    // Zero does not end the level, -1 does: a limit of 30 is lost at the 31st counted second, and
    // the label is held at 0s.
    if (时间 >= -9998 && 时间 <= -1 && 游戏状态 <= 1) {
        游戏状态 = 2;
        setLabel(ui("顶栏/限制/倒计时"), "0s");
        结算关卡时间失败();
    }
    roleMove* h = hero();
    // Steps run out at 0, but the hero must stand still first. The last swipe can therefore still
    // win, which moves 游戏状态 to 2 and makes this test fail.
    if (步数 >= -9998 && 步数 <= 0 && !(h && h->移动) && 游戏状态 <= 1) {
        游戏状态 = 2;
        结算关卡步数失败();
    }
    // The segments fill together by 0.06 an update, so an empty one is full after 17.
    for (int k = 1; k <= 关卡等级显示 && k <= 5; ++k)
        if (engine::Node* seg = ui("顶栏/等级/进度框/进度/" + std::to_string(k)))
            if (auto* img = seg->getComponent<engine::ui::Image>())
                if (img->fillAmount < 0.999f) img->fillAmount = std::min(1.f, img->fillAmount + 0.06f);
}

// Brings the nodes in line with the board after one step. The board has already moved on, so
// values are copied from it and not worked out here; the outcome comes last, once the step itself
// is on screen.
void LevelManager::显示一步(const LevelBoard::一步& step) {
    if (!棋盘) return;
    size_t i = static_cast<size_t>(棋盘->index(step.到达));
    if (step.涂色 && i < 地面list.size() && 地面list[i]) {
        if (auto* b = 地面list[i]->getComponent<block>()) b->是否修改 = true;
        if (auto* sprite = 地面list[i]->getComponent<engine::render::SpriteRenderer>())
            if (roleMove* h = hero()) sprite->setSprite(h->met);
        当前完成的块数 = 棋盘->当前完成的块数;
    }
    engine::Node* unit = i < 格单位.size() ? 格单位[i].get() : nullptr;
    if ((step.武器 || step.资源) && unit) unit->setActive(false);
    if (step.武器) playEffect("获得武器");
    if (step.资源) {
        if (roleMove* h = hero()) {
            h->资源 = 棋盘->资源;
            if (engine::Node* value = h->资源数量 ? h->资源数量->findChild("数值") : nullptr)
                if (auto* t = value->getComponent<engine::render::WorldText>())
                    t->setText(std::to_string(h->资源));
        }
        playEffect("huode");
    }
    if (step.传送) playEffect("传送e");
    // A negative index means no enemy. One that was only hit gives the sound and stays visible;
    // being beaten hides its node.
    for (int e : {step.击中, step.击败}) {
        if (e < 0) continue;
        playEffect("攻击");
        if (e == step.击败 && static_cast<size_t>(e) < 敌人list.size())
            if (engine::Node* enemy = 敌人list[static_cast<size_t>(e)].get()) enemy->setActive(false);
    }
    // Bubbles the hero pushed off from are gone from the board: hide their nodes too.
    for (int y = 0; y < 高; ++y)
        for (int x = 0; x < 宽; ++x) {
            格 c{x, y};
            size_t k = static_cast<size_t>(棋盘->index(c));
            // 砖块在 stays false after a burst, so the activeSelf test is what keeps a hidden bubble
            // from bursting again on each later step.
            if (棋盘->code(c) == 103 && !棋盘->砖块在[k] && 格单位[k] && 格单位[k]->activeSelf()) 爆开(k);
        }
    if (roleMove* h = hero()) {
        h->战力 = 棋盘->主角战力;
        if (h->剑) h->剑->setActive(h->战力.攻击 > 0);
        // A heart held shows beside the cat.
        if (engine::Node* heart = 主角->findChild("心")) heart->setActive(h->战力.血量 > 0);
    }
    // The hero takes the drawing order of the row where the slide ends, the same order 放置 gives to
    // units.
    if (step.停下) setSortingOrder(*主角, step.到达.y);
    engine::Vec2 p = 棋盘->格中心(step.到达);
    if (step.结局 == LevelBoard::结果::成功) {
        if (当前关卡类型 == 8)
            判断资源争夺胜利();
        else
            判断是否成功(p, true);
    } else if (step.结局 == LevelBoard::结果::失败) {
        // When she is the one caught, she shows it and the hero does not.
        猫娘被抓_ = step.猫娘被抓;
        // 完成游戏 reads 猫娘被抓_ during this call, so the flag has to be set before it.
        判断是否成功(p, false);
    }
}

// Finds the progress record in the main game or, without one, in the playground. With neither it
// is null, and callers then leave progress untouched.
探索关卡信息* LevelManager::进度() const {
    if (auto* gm = componentOn<GameMain>(findNode(scene(), "bg_map"))) return &gm->关卡进度;
    if (auto* playground = dynamic_cast<tansuoShiwan*>(主UI.get())) return &playground->关卡进度;
    return nullptr;
}

void LevelManager::计数通过() {
    // A level counts as passed once, whichever way it was passed (won or skipped).
    if (已计数_) return;
    已计数_ = true;
    // 计数字段 gives a pointer to the counter member for this level type, so the increment needs no
    // switch here.
    if (探索关卡信息* p = 进度()) ++(p->*LevelRules::计数字段(当前关卡类型));
}

void LevelManager::判断是否成功(engine::Vec2 p, bool 是否成功) {
    // 完成游戏 makes the same test, so 游戏状态 must still be 1 when it is called below.
    if (游戏状态 != 1) return;
    if (是否成功) 计数通过();
    完成游戏(p, 是否成功);
}

void LevelManager::判断资源争夺胜利() {
    if (游戏状态 != 1) return;
    游戏状态 = 2;
    // The race always ends in a win; the type's counter moves only when the hero collected as much.
    const LevelBoard::猫娘* rival = 棋盘 ? 棋盘->主猫娘() : nullptr;
    // A tie counts: 5 against 5 moves the counter and 4 against 5 does not, though both are
    // settled as a win.
    if (!rival || 棋盘->资源 >= rival->资源) 计数通过();
    待结算成功_ = true;
    结算倒数_ = 0.1f;
}

void LevelManager::完成游戏(engine::Vec2 poi, bool 是否成功) {
    if (游戏状态 != 1) return;
    if (roleMove* h = hero()) {
        h->target = {poi.x, poi.y, 0};
        h->移动结束();
        if (是否成功)
            h->播放成功动画();
        else if (!猫娘被抓_)
            h->播放失败动画();
    }
    待结算成功_ = 是否成功;
    结算倒数_ = 0.1f;
    // Leaving state 1 shuts out a second result and stops the clock in fixedUpdate while the short
    // wait runs.
    游戏状态 = 2;
}

void LevelManager::结算横幅(const char* panel, const char* text, const char* effect, bool 显示基础奖励) {
    playEffect(effect);
    if (显示基础奖励) setLabel(ui("结算/结算金币"), std::to_string(关卡奖励));
    setLabel(ui("关卡状态/状态"), text);
    关闭设置目标();
    for (const char* shown : {"关卡状态", "结算遮罩"})
        if (engine::Node* n = ui(shown)) n->setActive(true);
    // The named panel is turned on and the other off, so a skip after a failure swaps the failure
    // panel for the reward one.
    for (const char* p : {"结算", "失败"})
        if (engine::Node* n = ui(p)) n->setActive(std::string_view(p) == panel);
    if (engine::Node* n = ui("顶栏")) n->setActive(true);
}

void LevelManager::结算关卡成功() {
    // A level is settled once: a second report inside the wait, or a skip after a win, pays nothing more.
    if (已结算_) return;
    已结算_ = true;
    倒计时_ = false;
    // The rating must be fresh before 结算奖励, which turns 星级 into the sum and the lit stars.
    获取星级();
    结算奖励(1);
    结算横幅("结算", "成功！", "成功", true);
}

// 已结算_ is left false by a failure, so 确认跳关 can still turn the level into a win. The test itself
// keeps a level already won from failing.
void LevelManager::结算关卡失败() {
    if (已结算_) return;
    游戏状态 = 3;
    倒计时_ = false;
    结算横幅("失败", "失败！", "结束", true);
}

void LevelManager::结算关卡时间失败() {
    if (已结算_) return;
    游戏状态 = 3;
    倒计时_ = false;
    结算横幅("失败", "时间结束！", "结束", true);
}

void LevelManager::结算关卡步数失败() {
    if (已结算_) return;
    游戏状态 = 3;
    // The base reward is not written for this failure, so its label keeps the text it had.
    结算横幅("失败", "没有行动力了！", "结束", false);
}

void LevelManager::结算奖励(int 状态) {
    if (状态 != 1) return;
    // 已经3倍 is 2 for an attempt that starts out tripled and 1 once 三倍奖励发放 has run. Only 2
    // multiplies here, as the other case triples the finished sum.
    最终奖励 = LevelRules::最终奖励(关卡奖励, 星级, 已经3倍 == 2);
    setLabel(ui("结算/结算金币2"), std::to_string(最终奖励));
    setLabel(ui("结算/结算倍数"),
             std::to_string(LevelRules::倍数百分比(星级)) + "%" + (已经3倍 == 2 ? " ×3" : ""));
    // A revived attempt is tripled already and cannot be tripled again.
    if (engine::Node* triple = ui("结算/三倍奖励")) triple->setActive(已经3倍 <= 0);
    // These stars light from the first up, unlike the top bar: a rating of 2 lights 1 and 2 here,
    // but 2 and 3 there.
    for (int k = 1; k <= 3; ++k)
        if (engine::Node* s = ui("结算/2/" + std::to_string(k))) {
            if (auto* img = s->getComponent<engine::ui::Image>()) img->color.a = k <= 星级 ? 1.f : 0.2f;
            // Only the stars earned ring; the faint ones stay silent.
            if (k <= 星级) callBound(scene(), s, "musicB.播放出现音效");
        }
}

void LevelManager::获得奖励() {
    // Paid once, whatever the player picks after a win.
    if (已领取_) return;
    已领取_ = true;
    // A failed level pays whatever 最终奖励 holds but does not move 关卡等级 on.
    if (游戏状态 != 3)
        if (探索关卡信息* p = 进度()) ++p->关卡等级;
    修改金币(最终奖励);
    if (最终奖励 > 0)
        if (auto* bank = componentOn<MaoMoudleBase>(findNode(scene(), "Main_t/Main/jumao")))
            bank->addFood(最终奖励);
    已发放 += 最终奖励;
    // Saving comes last, so the saved data includes the new level and the food added above.
    if (auto* gm = componentOn<GameMain>(findNode(scene(), "bg_map"))) gm->saveData();
}

void LevelManager::关闭结算() {
    playEffect("click");
    获得奖励();
    if (主UI) 主UI->探索返回转场();
    删除遗留场景();
}

void LevelManager::下一关() {
    playEffect("click1");
    获得奖励();
    删除遗留场景();
    if (主UI) 主UI->继续下一关();
}

void LevelManager::重来() {
    playEffect("重来");
    // A win's reward is the player's even when they play it again.
    if (已结算_ && 游戏状态 != 3) 获得奖励();
    删除遗留场景();
    if (主UI) 主UI->继续下一关();
}

void LevelManager::返回() {
    playEffect("click");
    if (已结算_ && 游戏状态 != 3) 获得奖励();
    if (主UI) 主UI->探索返回转场();
    删除遗留场景();
}

void LevelManager::返回键() {
    // Already on its way out: a second press must not start a second curtain.
    if (!关卡实体) return;
    // Back deals with what is open: the goal popup closes and play goes on, a win panel collects
    // its reward, and otherwise, failure panel included, the level is left.
    if (engine::Node* goal = ui("弹窗"); goal && goal->activeSelf()) return 关闭设置目标();
    if (engine::Node* won = ui("结算"); won && won->activeSelf()) return 关闭结算();
    返回();
}

void LevelManager::三倍奖励() {
    if (已经3倍 > 0 || 已领取_) return;
    playEffect("购买");
    // Only the advert is requested here; the sum changes in 三倍奖励发放.
    播放广告(2);
}

void LevelManager::三倍奖励发放() {
    // The conditions are tested again because the reward may have been collected since the
    // request. Before settlement there is no final sum to triple; after it, 40 becomes 120.
    if (已经3倍 > 0 || 已领取_ || !已结算_) return;
    已经3倍 = 1;
    最终奖励 *= 3;
    setLabel(ui("结算/结算金币2"), std::to_string(最终奖励));
    setLabel(ui("结算/结算倍数"), std::to_string(LevelRules::倍数百分比(星级)) + "% ×3");
    if (engine::Node* triple = ui("结算/三倍奖励")) triple->setActive(false);
}

void LevelManager::复活并3倍() {
    playEffect("购买");
    播放广告(3);
}

void LevelManager::确认复活并3倍() {
    // 重来 ends by handing over to 主UI, so the flag must be set before that call.
    if (主UI) 主UI->下一次3倍 = true;
    重来();
}

void LevelManager::跳关() {
    playEffect("购买");
    播放广告(4);
}

void LevelManager::确认跳关() {
    // A skipped level counts as passed and pays its current rating, like a win.
    if (已结算_ && 游戏状态 != 3) return;
    // The flags are set back so that 结算关卡成功 runs even after a failure. State 2 also lets 获得奖励
    // raise 关卡等级, which state 3 would prevent.
    已结算_ = false;
    游戏状态 = 2;
    计数通过();
    结算关卡成功();
}

void LevelManager::播放广告(int 类型) {
    // The main game takes the request when it is in the scene. The playground is handed this
    // manager along with the advert type, and with neither present nothing happens.
    if (auto* gm = componentOn<GameMain>(findNode(scene(), "bg_map")))
        gm->播放广告(类型);
    else if (auto* playground = dynamic_cast<tansuoShiwan*>(主UI.get()))
        playground->播放广告(类型, *this);
}

void LevelManager::打开目标() {
    if (engine::Node* n = ui("弹窗")) n->setActive(true);
}

void LevelManager::关闭设置目标() {
    if (engine::Node* n = ui("弹窗")) n->setActive(false);
}

void LevelManager::关闭携程() {
    倒计时_ = false;
}

void LevelManager::删除遗留场景() {
    // The clock stops first, so it cannot run out on a level that is being removed.
    关闭携程();
    if (关卡实体) scene().destroy(*关卡实体);
    // 返回键 tests this reference, so clearing it makes further back presses do nothing.
    关卡实体 = {};
}

void LevelManager::onDestroy() {
    关闭携程();
}

} // namespace tovrel
