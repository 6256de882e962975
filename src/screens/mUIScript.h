// The main screen's UI controller on "Main_t/Main/Canvas/shezhi": the sliding orange-cat panel, the
// store, the portraits, the about page, tips and the other small pages. Each concern lives in a file
// of its own (mUIScript_<concern>.cpp); the declarations below are grouped the same way.
#pragma once

#include "core/BackQuit.h"
#include "core/mUIScriptBase.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovrel {

class GameMain;
class Main_Jumao;
class MaoMoudleBase;

class mUIScript : public engine::ComponentOf<mUIScript, mUIScriptBase> {
public:
    static constexpr const char* kTypeName = "mUIScript";

    static void describe(engine::FieldList<mUIScript>& f);
    void start() override;
    void fixedUpdate() override;
    void update() override;

    // ---- Shared (mUIScript.cpp) ----
    engine::NodeRef jumaoObj;
    engine::CompRef<GameMain> GMObj;
    engine::NodeRef canvas;
    bool 挡住猫() const override;
    // The topmost open panel or page closes, as the back key does; false when none was open.
    bool 关闭最上层();
    // The back key: the topmost window first; with none open a tip, and a second press within
    // BackQuit::kWindow seconds quits.
    void 返回键();
    BackQuit 退出_;

    // ---- Orange-cat panel and volume (mUIScript_panels.cpp) ----
    // 0 closed, 1 opening or open, 2 closing.
    int isopen = 0;
    bool isRun = false;
    engine::NodeRef _openPoi;
    // Content's local y when open (x) and when closed (y).
    engine::Vec2 target{1550, 525.1f};
    // What the panel's labels show, and whether the yarn-ball entry is unlocked, for the dump.
    std::string 体重文本, 等级文本;
    bool 小游戏开放 = false;
    void openShezhi();
    void closeShezhi() override;
    void gengxinJiemian() override;
    void gengxinTizhong();
    void gengxinEX();
    void gengxinOtherGameClock();
    void gengxinPkSize() override;
    void musicValue(float even);
    // The panel's weight for growth G, size B and form counter F, before the label's formatting.
    static float 体重(int growUp, float BigNum, int 拟态);

    // ---- Store (mUIScript_store.cpp) ----
    bool storeOpen = false;
    void openStore();
    void cloceStore() override;
    void getBaimao();
    void getHeimao();
    void getLanmao();
    void getHongmao();

    // ---- Portraits (mUIScript_portraits.cpp) ----
    std::array<engine::NodeRef, 5> 猫立绘{};
    std::array<engine::NodeRef, 5> 猫按钮{};
    engine::NodeRef 立绘查看;
    float 立绘查看延迟 = -1;
    // The kind whose portrait shows, 0 for none.
    int 当前立绘 = 0;
    void 打开立绘面板();
    void 退出立绘面板();
    void 打开立绘(int kind);
    void 打开白猫立绘() { 打开立绘(1); }
    void 打开黑猫立绘() { 打开立绘(2); }
    void 打开蓝猫立绘() { 打开立绘(3); }
    void 打开红猫立绘() { 打开立绘(4); }
    void 打开黄猫立绘() { 打开立绘(5); }
    void 关闭立绘() override;
    void 关闭所有猫立绘(bool ex);

    // ---- About, rating, tips, character info, hidden texts (mUIScript_pages.cpp) ----
    std::vector<std::string> tishipai;
    // What each tip board says under its picture.
    std::vector<std::string> 提示板文字;
    engine::NodeRef 人物信息;
    // The tip board's image now, for the dump.
    std::string 提示板图;
    void openGuanyuwomen();
    void closeGuanyuwomen() override;
    // What the about page's 好评 and 吐槽 say.
    static constexpr const char* kHaopingTishi = "谢谢喜欢喵~\n去应用商店给我们打个好评吧！";
    static constexpr const char* kTucaoTishi = "喵呜~ 有想吐槽的,\n请到商店评论区告诉我们吧！";
    void pinglun();
    void clocePinglun();
    void clickAudio();
    void openTishiban(int type);
    void closeTishiban();
    void 打开人物信息();
    void 关闭人物信息();
    void 天空一声巨响();
    void 树屋();
    void 刷新界面() override;

    // ---- Evolution (mUIScript_upstar.cpp) ----
    bool 升阶窗口 = false;
    engine::NodeRef 目标猫;
    int 选择人物 = 0;
    // Negative: resources are paid out.
    int32_t 升阶消耗数量 = 0;
    // Settled so far, as a positive amount.
    int32_t 升阶保存数量 = 0;
    float 进化点数 = 0;
    bool 退化中 = false;
    float 延时关闭 = -10;
    float pre动画 = -1, pretime = -1, pre前景 = -1;
    engine::NodeRef 底板遮罩;
    bool 开启底板 = false;
    bool 进入或退出 = true;
    std::array<engine::NodeRef, 5> 人物{};
    std::array<engine::Vec2, 5> 目标点{};
    std::vector<std::string> 小猫圆形, 大猫圆形, 大猫卡片;
    engine::NodeRef 升阶mask;
    float maobuttonbgm = 0;
    // The five ring segments' fill, 0–1.
    std::array<float, 5> 进化环{};
    void 打开升阶(int index) override;
    void 打开升阶猫(engine::Node* mao);
    void 选择猫(int type);
    void 选择人物类型(int type) { 选择人物 = type; }
    void 打开升阶前景();
    void 关闭升阶前景();
    void 确定进化();
    void 暂停进化() { 退化中 = true; }
    void 停止进化();
    void 完成进化();
    void 进化退出();
    void 退出升阶() override;
    void 是否放逐();
    void 放逐猫咪();
    void 看广告升阶();
    // Plays the evolution video.
    void 升阶广告开启();
    // What it pays: whatever was charged comes back, the rest of a price is waived and the cat evolves.
    void 升阶视频奖励() override;
    bool 是否可以关闭() const;
    void 更改粒子颜色(engine::Color c);
    void 更新升阶信息();
    // The back key on the evolution window: the card is left, the price page goes back to the
    // choice, the choice closes the window; false when it is not open.
    bool 升阶返回();

    // ---- Lottery (mUIScript_lottery.cpp) ----
    engine::NodeRef 抽奖;
    // 0 idle, 1 card revealing, 2 prize handed out and the panel about to close.
    int 抽奖情况 = 0;
    float pre抽奖 = -1;
    int 抽奖奖励 = 0;
    std::vector<std::string> 抽奖贴图;
    engine::NodeRef 出卡;
    void 打开抽奖界面();
    void 抽奖花费资源进行();
    void 是否观看广告抽奖();
    void 看广告抽奖();
    void 看广告增加抽奖();
    void 抽奖直接进行() override;
    void 抽奖开始(bool 权重增加);
    void 抽奖增加() override;
    void 抽奖结束();
    void 退出抽奖界面() override;
    void 发放奖励();
    // The back key on the lottery: leaves it (a card revealing is paid at once); false when closed.
    bool 抽奖返回();

    // ---- Puzzle levels (mUIScript_explore.cpp); the level sets 下一次3倍 on mUIScriptBase ----
    void 打开探索转场();
    void 打开探索();
    void 关闭探索();
    void 关闭主界面事件();
    void 打开主界面事件();
    void 继续下一关() override;
    void 探索返回转场() override;
    // The level being played, a copy of "探索/关卡模板".
    engine::NodeRef 探索关卡;

private:
    GameMain* gm();
    Main_Jumao* roster();
    engine::Node* canvasNode(std::string_view path);
    void 猫碰撞(bool on);
    void 音效(const char* member);
    void 播放(engine::Node* node, const std::string& state);
    void 滑动(float dt);
    void 立绘收尾();
    // When the counters refresh after 刷新界面; negative when none is due.
    float 刷新时间_ = -1;

    // Evolution: food bits of an earlier opening or evolution settle nothing when they land.
    int 升阶批次_ = 0;
    // Forward bits of this batch still flying; the ring keeps draining until they have come back.
    int 在途_ = 0;
    float 音效时间_ = 0;
    MaoMoudleBase* bank();
    void 升阶每步();
    void 退化一步();
    void 飞食物(engine::Vec2 from, engine::Vec3 to, std::function<void()> arrive);
    // Moves money between the bank and the evolution's tally: positive charges the player.
    void 结算(int64_t charge);
    void 退回全部();
    void 更新环();
    void 吃音效();
    void 显示升阶按钮(bool choice);
    engine::Node* 升阶节点(std::string_view path);

    // Lottery.
    void 抽奖每步();
    void 抽奖计数文本();
    // The count the open panel shows, so a day's new draws reach it while it stays open.
    int 显示抽奖次数_ = -1;
    void 奖励资源(int64_t n);

    // Once a second the task list learns what was done, and the task button's dot says if any is ready.
    void 提醒任务();
    double 下次任务检查_ = 0;
};

} // namespace tovrel
