// The main screen's UI controller on "Main_t/Main/Canvas/shezhi": the sliding orange-cat panel, the
// store, the portraits, the about page, tips and the other small pages. Each concern lives in a file
// of its own (mUIScript_<concern>.cpp); the declarations below are grouped the same way.
#pragma once

#include "core/mUIScriptBase.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <string>
#include <vector>

namespace tovrel {

class GameMain;
class Main_Jumao;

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

    // ---- Orange-cat panel and volume (mUIScript_panels.cpp) ----
    // 0 closed, 1 opening or open, 2 closing.
    int isopen = 0;
    bool isRun = false;
    engine::NodeRef _openPoi;
    // Content's local y when open (x) and when closed (y).
    engine::Vec2 target{1550, 525.1f};
    // What the panel's labels show, for the dump.
    std::string 体重文本, 等级文本;
    void openShezhi();
    void closeShezhi() override;
    void gengxinJiemian() override;
    void gengxinTizhong();
    void gengxinEX();
    void gengxinOtherGameClock();
    void gengxinPkSize();
    void musicValue(float even);
    // The panel's weight for growth G, size B and form counter F, before the label's formatting.
    static double 体重(int growUp, float BigNum, int 拟态);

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
    engine::NodeRef 人物信息;
    // The tip board's image now, for the dump.
    std::string 提示板图;
    void openGuanyuwomen();
    void closeGuanyuwomen() override;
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

    // ---- Evolution and lottery (their own files once built; until then the entries say so) ----
    void 打开升阶(int index) override;
    void 退出升阶() override {}
    void 抽奖直接进行() override {}
    void 退出抽奖界面() override {}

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
};

} // namespace tovrel
