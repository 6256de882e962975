// The main controller's expeditions: sending cats to the five boards by hand or automatically,
// bringing them back when their stay is over, and the yarn-ball entries with their daily allowances.
#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/MaoAwardBase.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"
#include "core/jiazaiBase.h"
#include "core/mUIScriptBase.h"
#include "core/otherGameLockBase.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"

#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// One row per board: how long a cat sent automatically stays, then the bounds of the random wait
// between two automatic sends.
struct Board {
    float 自动停留;
    float 间隔下限, 间隔上限;
};

// By kind code − 1; the manual stays are the controller's own fields.
constexpr Board kBoards[kKinds] = {{8, 6, 15}, {10, 7, 25}, {12, 8, 30}, {15, 10, 35}, {20, 12, 40}};

// Guards the arrays indexed with kind - 1, where a kind of 0 or kKinds + 1 would read outside
// them.
bool 是猫类型(int kind) {
    return kind >= 1 && kind <= kKinds;
}

} // namespace

// An automatic stay comes from the table, so kind 3 reads kBoards[2] and gives 12; a stay by hand
// comes from the fields of cz, whose order in the array must follow the kind codes. An unknown
// kind gives 0.
float GameMain::停留(const ChuzhengXinXi& cz, int kind, bool 自动) {
    if (!是猫类型(kind)) return 0;
    if (自动) return kBoards[kind - 1].自动停留;
    const int manual[kKinds] = {cz.youshang, cz.youxia, cz.zuoxia, cz.you, cz.zuo};
    return static_cast<float>(manual[kind - 1]);
}

std::pair<float, float> GameMain::自动间隔(int kind) {
    if (!是猫类型(kind)) return {0, 0};
    return {kBoards[kind - 1].间隔下限, kBoards[kind - 1].间隔上限};
}

// Returns a reference so that 自动出征 can move the timer on in place. A kind outside 1 to 4 lands on
// the last timer, so callers check the range first.
float& GameMain::下一次行动(int kind) {
    switch (kind) {
    case 1:
        return 下一次白猫行动;
    case 2:
        return 下一次灰猫行动;
    case 3:
        return 下一次蓝猫行动;
    case 4:
        return 下一次红猫行动;
    default:
        return 下一次黄猫行动;
    }
}

// In these five senders the list number and the kind must agree: addchuzheng takes the cat from
// the list, but the target and the stay from the kind.
void GameMain::chuzhengzuoshang(bool 自动) {
    if (JumaoScript) addchuzheng(JumaoScript->list(1), 1, 自动);
}
void GameMain::chuzhengyouxia(bool 自动) {
    if (JumaoScript) addchuzheng(JumaoScript->list(2), 2, 自动);
}
void GameMain::chuzhengzuoxia(bool 自动) {
    if (JumaoScript) addchuzheng(JumaoScript->list(3), 3, 自动);
}
void GameMain::chuzhengyou(bool 自动) {
    if (JumaoScript) addchuzheng(JumaoScript->list(4), 4, 自动);
}
void GameMain::chuzhengzuo(bool 自动) {
    if (JumaoScript) addchuzheng(JumaoScript->list(5), 5, 自动);
}

// Sends the first free cat in list order and returns true; with no free cat it returns false and
// changes nothing.
bool GameMain::addchuzheng(std::vector<MaoXinXi>& list, int kind, bool 自动) {
    if (!是猫类型(kind)) return false;
    for (MaoXinXi& item : list) {
        if (item.isExe || !item.obj) continue;
        auto* move = item.obj->getComponent<MaoMoveBase>();
        auto* award = item.obj->getComponent<MaoAwardBase>();
        // A cat still carrying its last award home is not free yet.
        if (!move || (award && award->isJIshi)) continue;
        move->最高级别控制 = false;
        move->重置目标(false);
        move->style = kind;
        move->isExe = 1;
        move->setTerget(zhipaiPoi[kind - 1]);
        // Marked as out before the copy goes into chuzhengdemao, so the record matches the list
        // and the next call passes over this cat.
        item = {item.type, 1, item.obj, true};
        if (award) award->自动 = 自动;
        double now = scene().time().time;
        // The end time uses the same clock as JianceTimeOver: an automatic send of kind 1 at 100
        // ends at 108.
        chuzhengdemao.push_back({item, kind, now + 停留(CZXinXi, kind, 自动), kind});
        if (!自动) playEffect(scene(), "chuzheng");
        saveData();
        return true;
    }
    if (!自动) playEffect(scene(), "feifacaozuo");
    return false;
}

void GameMain::自动出征() {
    if (!JumaoScript) return;
    for (int k = 1; k <= kKinds; ++k) {
        bool& on = 自动标志(k);
        if (!on) continue;
        float& next = 下一次行动(k);
        if (next - static_cast<float>(六十帧时间) <= 0) {
            auto [lo, hi] = 自动间隔(k);
            // The timer moves on before the send and whatever its result, so with no cat free the
            // board waits a whole interval again. For kind 1 at 50 the next try falls between 56
            // and 65.
            next = static_cast<float>(六十帧时间) + scene().random().rangeF(lo, hi);
            addchuzheng(JumaoScript->list(k), k, true);
        }
        // Tested after the send, so a cat can still leave in the pass that switches its board off.
        if (自动 <= 0) {
            on = false;
            if (paizi[k - 1]) paizi[k - 1]->setActive(false);
        }
    }
}

// Toggles: a second call for the same board switches it off again.
void GameMain::开启自动(int type) {
    if (!是猫类型(type)) {
        spdlog::warn("no expedition board {}", type);
        return;
    }
    bool& on = 自动标志(type);
    on = !on;
    if (paizi[type - 1]) paizi[type - 1]->setActive(on);
    saveData();
    playEffect(scene(), "chuzheng");
}

// The check matters because 开启自动 toggles and would otherwise switch a running board off.
void GameMain::增加自动出征1天() {
    if (!白猫自动) 开启自动(1);
}

void GameMain::同步自动() {
    for (int k = 1; k <= kKinds; ++k)
        if (自动标志(k) && paizi[k - 1]) paizi[k - 1]->setActive(true);
}

void GameMain::JianceTimeOver() {
    double now = scene().time().time;
    pretime = static_cast<float>(now);
    // Copied out first: a return may send the cat's award on its way, and nothing here may see the
    // list change under it.
    std::vector<CZMaoXinXi> due;
    std::erase_if(chuzhengdemao, [&](const CZMaoXinXi& r) {
        // Records with dian 0 stay whatever their time, and a stay ending exactly now waits for
        // the next check.
        if (r.dian == 0 || !(r.overTime < now)) return false;
        due.push_back(r);
        return true;
    });
    if (!JumaoScript) return;
    for (const CZMaoXinXi& r : due)
        if (是猫类型(r.type)) jiancemao(JumaoScript->list(r.type), r.mao);
}

// Finds the cat by its index among those marked as out and sends it to the award point.
void GameMain::jiancemao(std::vector<MaoXinXi>& list, const MaoXinXi& cat) {
    auto* wanted = cat.obj ? cat.obj->getComponent<MaoMoveBase>() : nullptr;
    if (!wanted) return;
    for (MaoXinXi& item : list) {
        if (!item.isExe || !item.obj) continue;
        auto* move = item.obj->getComponent<MaoMoveBase>();
        if (!move || move->index != wanted->index) continue;
        if (JumaoScript && JumaoScript->停止猫咪移动)
            if (auto* box = item.obj->getComponent<engine::physics::BoxCollider2D>()) box->setEnabled(false);
        move->setTerget(awardPoi[0]);
        if (auto* award = item.obj->getComponent<MaoAwardBase>()) award->setAwardState(true, true);
        // Frees the list entry, though addchuzheng still skips the cat while its award has isJIshi
        // set.
        item.isExe = false;
        return;
    }
}

bool GameMain::比赛可进入() const {
    return jiazaiObj && jiazaiObj->getComponent<jiazaiBase>();
}

// With a match to load, the entry is not counted here; without one it is counted at once. With
// none left, the player is offered the video.
void GameMain::qingzishangchang() {
    if (!JumaoScript) return;
    if (dayCZSize - curCZsize > 0) {
        if (比赛可进入()) {
            jiazaijiemian(1, true);
            return;
        }
        // No match to play yet: the entry is used up as a finished match would use it.
        jianshaoCZsize();
        JumaoScript->xieRuTishi(kMatchComing);
        return;
    }
    JumaoScript->奖励窗口写入(
        "今日进入次数已用完了喵~, 是否观看广告增加10次进入机会？", [this] { 看广告出征(); }, 42);
}

void GameMain::gamePlay() {
    if (!JumaoScript) return;
    auto* lock =
        componentOn<otherGameLockBase>(findNode(scene(), "Main_t/Main/Canvas/shezhi/Content/otherGame"));
    if (!lock || !lock->isOpen) {
        JumaoScript->xieRuTishi("等级不足");
        return;
    }
    if (pkSize > 0) {
        // The play is taken and saved before the match is looked for, so it is spent in both
        // branches below.
        pkSize -= 1;
        if (mUIScriptBase* panel = 主面板()) panel->gengxinPkSize();
        saveData();
        if (比赛可进入())
            jiazaijiemian(1, false);
        else
            JumaoScript->xieRuTishi(kMatchComing);
        return;
    }
    JumaoScript->奖励窗口写入(
        "喵喵提示: 今日免费次数已用完, 是否观看广告进入？", [this] { 看广告加次数(); }, 42);
}

// Lowers the used count instead of raising the limit: with dayCZSize 10 and curCZsize 10 nothing
// is left, and afterwards ten entries are.
void GameMain::xiaohaojinru() {
    curCZsize -= 10;
    saveData();
}

// The offers' videos pay what their texts promise: ten more entries, more PK plays.
void GameMain::看广告出征() {
    播放广告(Main_Jumao::kAdEntries);
}

void GameMain::看广告加次数() {
    播放广告(Main_Jumao::kAdPkEntries);
}

} // namespace tovrel
