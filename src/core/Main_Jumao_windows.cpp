// The roster controller's windows: the title, the prompt, reward, award and bonus windows, the tip,
// the offers whose videos pay what their texts promise, the daily gift and the bell.
#include "core/Main_Jumao.h"

#include "core/BonusRules.h"
#include "core/GameMain.h"
#include "core/Main_JumaoParts.h"
#include "core/MaoMoudleBase.h"
#include "core/RosterRules.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {

using namespace Main_JumaoParts;

namespace {

// The default decimal text of a float: 0.1 → "0.1", 6 → "6".
std::string floatText(float v) {
    // Seven significant digits hide the noise of binary floats, which would print 0.1f as
    // 0.100000001. Larger values turn scientific: 12345678 comes out as 1.234568e+07.
    return fmt::format("{:.7g}", v);
}

// Does nothing if the window, its "Text" child or the text component is missing; the window still
// opens, with its old text.
void writeWindowText(engine::Node* window, const std::string& str, int fontsize) {
    engine::Node* label = window ? window->findChild("Text") : nullptr;
    auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr;
    if (!text) return;
    text->setText(str);
    text->fontSize = static_cast<float>(fontsize);
}

constexpr const char* kRewardWindow = "Main_t/Main/Canvas/奖励窗口";

} // namespace

void Main_Jumao::syncBiaoti() {
    if (!GMmanager) return;
    标题文本 = "第" + std::to_string(GMmanager->总游戏时间) + "天";
    setLabel(findNode(scene(), "Main_t/Main/Canvas/biaoti/xianshi"), 标题文本);
}

void Main_Jumao::显示时限奖励() {
    // The number of parcels follows from the minutes since the player last left. Parcels 1 to n
    // are shown; the others are left as they are.
    int n = RosterRules::时限奖励数(scene().calendar().minutes() - 上次下线时间);
    engine::Node* parcels = findNode(scene(), "时限奖励");
    if (!parcels) return;
    for (int i = 1; i <= n; ++i)
        if (engine::Node* p = parcels->findChild(std::to_string(i))) p->setActive(true);
}

// Recomputes the stored bonus figures from all cats, away or not. Nothing updates them on its own,
// so call this after a change to the cats, their 拟态 or the multiplier. It throws without the main
// controller.
void Main_Jumao::计算满星拟态猫() {
    if (!GMmanager) throw std::runtime_error("no main controller");
    int f = 0, g = 0;
    for (int k = 1; k <= kKinds; ++k) {
        auto [full, girls] = 计算满星(list(k));
        f += full;
        g += girls;
    }
    BonusRules::增益 b =
        BonusRules::计算({f, g, GMmanager->getCurLevel().x, 拟态, GMmanager->总游戏时间, 系统增益, 倍数});
    满星猫增益 = b.满星猫增益;
    拟态猫增益 = b.拟态猫增益;
    等级增益 = b.等级增益;
    拟态收益 = b.拟态收益;
    时间增益 = b.时间增益;
    总收益 = b.总收益;
    // The labels are optional: the figures are stored by now, so a scene without the counter loses
    // only the display. A total of 2.5 shows as "*2.5".
    if (engine::Node* counter = scene().find("ziyuanshuliang"))
        setLabel(counter->findChild("增益"), "*" + floatText(总收益));
    if (engine::Node* title = scene().find("biaoti"))
        setLabel(title->findChild("Text"), std::to_string(GMmanager->分数时间));
}

void Main_Jumao::tishichuangkouxieru(const std::string& str, std::function<void()> ac, int fontsize) {
    // While a prompt is open a new one is dropped along with its action, so the text on screen
    // always matches what confirming will do.
    if (窗口开着(kPromptCloser)) return;
    // Prompt and reward windows share this one slot, and 确认窗口 runs whatever was stored last.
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

// Closes without running the stored action.
void Main_Jumao::tishichuangkouguanbi() {
    关闭窗口(kPromptCloser, tishichuangkou.get());
    if (GMmanager) GMmanager->提示锁 = false;
}

// The closer's active state is the mark of an open window. A closer that cannot be found reads as
// closed.
bool Main_Jumao::窗口开着(const char* closer) const {
    engine::Node* n = findNode(scene(), closer);
    return n && n->activeInHierarchy();
}

// Cats lose their colliders while a window is up, so each opening needs a matching 关闭窗口 or 确认窗口 to
// give them back.
void Main_Jumao::打开窗口(const char* closer, engine::Node* window) {
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(true);
    if (window) window->setActive(true);
    playWindowClip(window, "guanyuwomen");
    playEffect(scene(), "zhanting");
    取消所有猫碰撞();
}

void Main_Jumao::关闭窗口(const char* closer, engine::Node* window) {
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(false);
    // The window node stays active here; only the clip plays. What marks it closed is the closer
    // switched off above.
    playWindowClip(window, "guanyuwomen1");
    playEffect(scene(), "zhanting");
    打开所有猫碰撞();
}

// Confirms a window. The closer goes off before the action runs, so an action that opens the same
// window again is not turned away by 窗口开着.
void Main_Jumao::确认窗口(const char* closer, engine::Node* window, const char* name) {
    playWindowClip(window, "guanyuwomen1");
    if (engine::Node* n = findNode(scene(), closer)) n->setActive(false);
    // Moved out and cleared before the call, so an action can store a follow-up callback without
    // it being wiped afterwards.
    auto action = std::move(tishihuidiao);
    tishihuidiao = nullptr;
    try {
        if (action) action();
    } catch (const std::exception& e) {
        // A failing action is logged and goes no further; otherwise the cats below would stay
        // untouchable.
        spdlog::error("the {}'s action failed: {}", name, e.what());
    }
    打开所有猫碰撞();
    playEffect(scene(), "zhanting");
}

void Main_Jumao::xieRuTishi(const std::string& text) {
    // Kept even when there is no tip node to show it.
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
    // Shares 确认窗口 with the prompt, so the offer's action runs at most once.
    确认窗口(kRewardCloser, findNode(scene(), kRewardWindow), "reward window");
}

void Main_Jumao::奖励窗口关闭() {
    关闭窗口(kRewardCloser, findNode(scene(), kRewardWindow));
}

// Does not touch the cats' colliders, because 赠送奖励 opens this window without switching them off.
void Main_Jumao::closeJiangli() {
    if (engine::Node* button = findNode(scene(), kAwardCloser)) button->setActive(false);
    playWindowClip(findNode(scene(), "Main_t/Main/Canvas/jiangli"), "guanyuwomen1");
}

void Main_Jumao::增益窗口打开() {
    if (窗口开着(kBonusCloser)) return;
    // Filled in before the window is shown, so it never appears with old figures.
    写增益窗口();
    打开窗口(kBonusCloser, 增益窗口.get());
}

// Prints the figures stored by the last 计算满星拟态猫 and computes nothing itself.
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

void Main_Jumao::增益窗口关闭() {
    关闭窗口(kBonusCloser, 增益窗口.get());
}

void Main_Jumao::增加倍数() {
    倍数 += BonusRules::kExtraStep;
    // Set, not added: taking the bonus again raises the multiplier but restarts the days from
    // kExtraDays.
    gm().倍数天数 = BonusRules::kExtraDays;
    // Saved before the recalculation, so a failure there cannot cost the player the multiplier.
    // The recalculation in turn must precede the window, which prints stored figures.
    save();
    guarded("bonus figures", [this] { 计算满星拟态猫(); });
    // Offered from the bonus window itself, which is then still open and shows the new figures at once.
    if (窗口开着(kBonusCloser))
        写增益窗口();
    else
        增益窗口打开();
}

void Main_Jumao::kanGuanggao() {
    奖励窗口写入(
        "是否观看广告以获得 " + std::to_string(获得资源数量()) + " 奖励喵？~ ", [this] { kanguanggao2(); },
        60);
}

void Main_Jumao::看广告增加倍数() {
    // The limit is tested on 系统增益, not on 倍数. Past it, the prompt has no action, so confirming
    // merely closes it.
    if (BonusRules::可加倍数(系统增益)) {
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

void Main_Jumao::播放广告(int type) {
    callBound(scene(), findNode(scene(), "bg_map"), "GameMain.播放广告", type);
}

// Without the main controller the amount is worked out for level 0. Offer texts call this when
// they are written, so they show the amount for the level at that moment.
int Main_Jumao::获得资源数量() const {
    return RosterRules::视频资源(GMmanager ? GMmanager->getCurLevel().x : 0.0f, 拟态);
}

// Until the function is unlocked, 停止移动 is 0 and the bell only offers the video. After that each
// press toggles movekey: the first holds the cats, the second lets them go.
void Main_Jumao::停止猫移动功能() {
    if (停止移动 == 0) {
        奖励窗口写入(
            "观看广告开启停止猫咪们移动的功能。\n升级操作时, 所有猫咪停止移动。\n点击铃铛后, "
            "所有猫咪不再移动, 再次点击关闭。\n",
            [this] { 确定停止移动(); }, 42);
        return;
    }
    // Flipped first, since the branch and the mark below both read the new state. 计入 reads it too,
    // for cats that arrive during the hold.
    movekey = !movekey;
    if (movekey)
        停止所有猫行动();
    else
        开始所有猫行动();
    if (engine::Node* mark = findNode(scene(), "Main_t/Main/Canvas/lingdang/停")) mark->setActive(movekey);
    playEffect(scene(), "lingdang");
}

void Main_Jumao::赠送奖励() {
    // Computed before the counter drops, because the amount depends on how many gifts are left
    // today.
    int64_t amount = RosterRules::每日赠送数量(GMmanager ? GMmanager->gameSize : 0, 拟态, 每日赠送);
    每日赠送 -= 1;
    engine::Node* window = findNode(scene(), "Main_t/Main/Canvas/jiangli");
    if (window) {
        window->setActive(true);
        playWindowClip(window, "guanyuwomen");
    }
    if (engine::Node* button = findNode(scene(), kAwardCloser)) button->setActive(true);
    if (engine::Node* label = window ? window->findChild("Text") : nullptr)
        if (auto* text = label->getComponent<engine::ui::Text>()) {
            // Remembers the label's own size on first use. Without it, a gift of 12,000,000 would
            // shrink the text to 48 and a later gift of 500 would stay that small.
            if (!奖励字号_) 奖励字号_ = text->fontSize;
            text->setText(std::to_string(amount));
            text->fontSize = amount > 10000000 ? 48.0f : *奖励字号_;
        }
    // Paid whether or not the window was found; an amount of zero or less adds nothing.
    if (amount > 0)
        if (MaoMoudleBase* b = bank()) b->addFood(amount);
}

void Main_Jumao::clickBeizi() {
    playEffect(scene(), "chuzheng");
}

void Main_Jumao::clickPutong() {
    playEffect(scene(), "click");
}

} // namespace tovrel
