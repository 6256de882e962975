// The main controller on "bg_map": play clock and day counter, the daily rollover, throttled
// saving, the first-run set-up, the bridge to the yarn-ball match and the exploration progress.
#pragma once

#include "core/RosterRecords.h"

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tovrel {

class JsonConfig;
class Main_Jumao;
class mUIScriptBase;

class GameMain : public engine::ComponentOf<GameMain> {
public:
    static constexpr const char* kTypeName = "GameMain";
    // The least engine time between two writes of the save files.
    static constexpr float kSaveWindow = 5.0f;

    int 当前界面 = 0;
    std::vector<CZMaoXinXi> chuzhengdemao;
    std::array<engine::Vec2, 5> zhipaiPoi{};
    std::array<engine::Vec2, 2> awardPoi{};
    engine::NodeRef jiazaiObj;
    engine::CompRef<JsonConfig> jsonConfig;
    engine::NodeRef JumaoObj;
    engine::CompRef<Main_Jumao> JumaoScript;
    float curtime = 0;
    float pretime = 0;
    ChuzhengXinXi CZXinXi{};
    int gameSize = 1;
    int DQbeishu = 0;
    int getAward = 0;
    int maojiao = 0;
    int dayCZSize = 10;
    int curCZsize = 0;
    int chaoCZsize = 0;
    int gameTime = 0;
    int 总游戏时间 = 0;
    int 分数时间 = 0;
    int isOnePlay = 1;
    std::array<int, 2> tishi{};
    bool isLoad = false;
    int pkSize = 3;
    bool 白猫自动 = false, 灰猫自动 = false, 蓝猫自动 = false, 红猫自动 = false, 黄猫自动 = false;
    float 下一次白猫行动 = 0, 下一次灰猫行动 = 0, 下一次蓝猫行动 = 0, 下一次红猫行动 = 0, 下一次黄猫行动 = 0;
    int 自动 = 0;
    std::array<engine::NodeRef, 5> paizi{};
    bool rewardIsReady = false;
    int 主界面指引 = 0;
    int 弹球指引 = 0;
    bool 动画完毕 = true;
    int64_t 六十帧时间 = 0;
    int 限制广告 = 0;
    int 广告次数 = 0;
    int 广告填充时间 = 0;
    int 第一次自动 = 0;
    int 倍数天数 = 0;
    int 上次关闭分钟 = 0;
    engine::NodeRef UI;
    探索关卡信息 关卡进度{};
    bool initC = false;
    bool 切出游戏 = false;
    float 上一次时间 = 0;
    float 上一秒 = 0;
    int 秒 = 0;
    engine::NodeRef biaoti;
    bool 提示锁 = false;
    int64_t 总资源 = 0;
    int16_t 提示计数 = 0;
    float pre = 0;
    int 总游戏时间判断 = 0, 等级判断 = 0, 拟态判断 = 0, 猫数量 = 0, 拟态猫判断 = 0, 资源数量 = 0,
        广告数量 = 0;
    std::vector<engine::NodeRef> 关闭窗口;
    engine::NodeRef 选定猫;
    std::vector<engine::NodeRef> gm;
    // A save asked for, written at the end of the frame once the 5-second window allows.
    bool 待保存 = false;

    static void describe(engine::FieldList<GameMain>& f);
    void start() override;
    void fixedUpdate() override;
    // Writes a requested save once the frame's operations are done, at most once per 5 s.
    void lateUpdate() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

    void initMain();
    void loadDada();
    void saveData();
    // Writes both save files now, whatever the window (pause, background, quit).
    void 立即保存();
    // (level, lower bound, upper bound) of the orange cat's growth.
    engine::Vec3 getCurLevel() const;

    void setBiSaiInfo(bool isCZ);
    int getJSbeishu();
    void addGameSize();
    void qingsuan();
    void jiazaijiemian(int type, bool isCZ);

    void openMaojiao();
    void cloceMaojiao();
    void setMusicValue(float num);
    void 关闭所有窗口();
    void systemHint(const std::string& str);
    void initCloseAnima();

    探索点 获取探索信息() const;
    int 获取关卡(int 类型) const;
    void 判断是否插屏() {}
    // Rewarded videos: ask for one of a type; the adapter reports back and 广告处理 pays it.
    void 播放广告(int 类型);
    void 广告处理(int 类型);
    void 加载广告();
    void 看插屏广告() {}
    void 看插屏广告1() {}

    void jisuanChushihua();
    void JianceTimeOver();
    void 自动出征();
    void 同步自动();
    void jianshaoCZsize();
    bool& 自动标志(int kind);

    // Expeditions: one free cat of the board's kind per call (boards 1 … 5).
    void chuzhengzuoshang(bool 自动);
    void chuzhengyouxia(bool 自动);
    void chuzhengzuoxia(bool 自动);
    void chuzhengyou(bool 自动);
    void chuzhengzuo(bool 自动);
    // False when no cat of the kind was free.
    bool addchuzheng(std::vector<MaoXinXi>& list, int kind, bool 自动);
    void 开启自动(int type);
    void 增加自动出征1天();
    void 确认开启() { 自动 += 3; }
    void 看广告开启自动() {}
    void jiancemao(std::vector<MaoXinXi>& list, const MaoXinXi& cat);
    // The stay at a board: (manual, automatic) seconds, and the automatic interval in physics steps.
    static float 停留(const ChuzhengXinXi& cz, int kind, bool 自动);
    static std::pair<float, float> 自动间隔(int kind);

    // Yarn-ball entries and their allowances.
    void qingzishangchang();
    void gamePlay();
    void xiaohaojinru();
    void 确认加次数() { pkSize += 3; }
    void 看广告出征();
    void 看广告加次数();
    // What a match entry says while the match is not in the game yet.
    static constexpr const char* kMatchComing = "弹球比赛正在准备中喵~ 本次进入已记下!";

    // The camera's orthographic size for a screen this many pixels high.
    static float cameraSizeFor(int screenHeight, float sceneSize);

private:
    // The main screen's panel on "shezhi", or null while the screens layer supplies none.
    mUIScriptBase* 主面板() const;
    void applyCameraSize();
    void oneSecondTick(float now);
    float& 下一次行动(int kind);
    // The loading screen's template carries its component: the match can be opened.
    bool 比赛可进入() const;

    // The level is asked for every frame and changes only with the growth: the last answer, with
    // what it was worked out from.
    struct LevelMemo {
        const nlohmann::json* table = nullptr;
        int rows = -1;
        int growUp = 0;
        engine::Vec3 level;
    };
    mutable LevelMemo levelMemo_;
};

} // namespace tovrel
