// The cat-roster controller on the orange cat ("Main_t/Main/jumao"): the roster lists and counts,
// buying, merging and re-creating cats, the resource total and the other values the save record
// keeps, the orange cat's growth and forms, and the main scene's start-up.
#pragma once

#include "core/RosterRecords.h"

#include "engine/core/Component.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovrel {

class GameMain;
class MaoMoveBase;
class MaoMoudleBase;
class jumaoshiyongBase;

class Main_Jumao : public engine::ComponentOf<Main_Jumao> {
public:
    static constexpr const char* kTypeName = "Main_Jumao";

    int maoAll = 0;
    std::array<engine::NodeRef, kKinds> maoObj{};
    engine::CompRef<GameMain> GMmanager;
    engine::NodeRef mainCamera;
    engine::NodeRef tishichuangkou;
    std::vector<engine::NodeRef> shengjilizi;
    int growUp = 1;
    engine::Vec3 OldScale{1, 1, 1};
    float BigNum = 300;
    // Per kind: x catgirls, y cats, z away at the last save.
    engine::Vec3 baimao, heimao, lanmao, hongmao, huangmao;
    ZHI mZhi;
    XiaoHao mXiaohao;
    std::vector<MaoXinXi> baimaoList, heimaoList, lanmaoList, hongmaoList, huangmaoList;
    std::vector<MaoExp> baimaoexp, heimaoexp, lanmaoexp, hongmaoexp, huangmaoexp;
    std::function<void()> tishihuidiao;
    float diPoi = 0;
    float layerAdd = 0;
    int maxLevel = 0;
    float layoutTime = 2;
    float layoutTimeStart = 0;
    engine::NodeRef 经验条, m经验条, 食用效果;
    engine::NodeRef tishixinxi;
    float 开始时间 = 0;
    int64_t 上次下线时间 = 0;
    int 数值增量 = 0;
    int 停止移动 = 0;
    int 拟态 = 0;
    int 第一次获取时间收益 = 0;
    int 限制数量 = 0;
    float 系统增益 = 0;
    float 满星猫增益 = 0, 拟态猫增益 = 0, 时间增益 = 0, 等级增益 = 0, 拟态收益 = 0, 总收益 = 0;
    float pre眨眼 = 0;
    bool 停止猫咪移动 = false;
    int 每日赠送 = 4;
    int 倍数 = 0;
    int 每日抽奖次数 = 5;
    int 每日抽奖第一次 = 1;
    engine::NodeRef 增益窗口;
    float bigbgmtime = 0;
    engine::CompRef<jumaoshiyongBase> jumaoshiyongs;
    bool movekey = false;
    float preMao = 0;
    // A cat's release inside the half second: touch is back at once, the walk waits for the half second.
    bool 待开始移动 = false;
    bool 待取消指定 = false;
    // What the title bar, the prompt and reward windows and the tip show, for the labels and the dump.
    std::string 标题文本;
    std::string 提示窗口文本;
    int 提示窗口字号 = 0;
    std::string 奖励窗口文本;
    std::string 提示文本;

    static void describe(engine::FieldList<Main_Jumao>& f);
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void initAndCreateAllMao();
    void syncBiaoti();
    void syncStoreShow();

    // Store and merges.
    void addBaimao();
    void addHeimao() { 合成升级(1); }
    void addLanmao() { 合成升级(2); }
    void addHongmao() { 合成升级(3); }
    int getBaimaoNum() const { return 商店价格(1); }
    int getHeimaoNum() const { return 商店价格(2); }
    int getLanmaoNum() const { return 商店价格(3); }
    int getHongmaoNum() const { return 商店价格(4); }
    // Chance in 250 of a yellow cat.
    int getHuangmaoNum(int sizes = 0) const;

    // Cat creation. Template index 0–4 for newMao/initNewMao, kind code 1–5 elsewhere.
    engine::Node* newMao(int mao, engine::Vec2 pos);
    void initNewMao(int mao, int style, bool 拟态);
    void initNewBaimao(int mao);
    void addHuangmao(engine::Vec2 poi);
    engine::Node* upstarMao(int mao, engine::Node* m0);
    // nullptr, with a tip, once the roster holds RosterRules::kMostCats.
    engine::Node* 直接new一个猫(int mao, engine::Vec2 poi, bool 拟态);

    // Removal.
    void 删除猫(std::vector<MaoXinXi>& a, engine::Node* m0);
    // A cat on its walk to the forest: out of the roster already, it goes when it arrives.
    void 放逐猫咪(engine::Node* mao);
    // Takes a released cat out of the lists, the counts and the save, leaving its node to walk away;
    // false when it was not in the roster.
    bool 送走猫(engine::Node* mao);
    void 升星几率出现黄猫(engine::Node* obj);
    std::vector<MaoXinXi>& 获取猫类型list(engine::Node* obj);

    void 增加猫经验(engine::Node* 猫);
    void 停止增加猫经验(engine::Node*) {}
    // One point of a small cat's experience: the level table's "exp" × kind × 2, × form × 10 for a
    // catgirl, × (stars + 1) once it has stars; none when the table lacks the kind.
    std::optional<int32_t> 喂食单价(const MaoMoveBase& cat) const;

    void initLayout();
    void openMaojiao();
    void addMaojiao(int num);

    // Orange cat.
    int getJumaoNum() const;
    void Big();
    void longBig();
    void newLongBig();
    void exitBig();
    void addGrowUpExp(int addNum);
    void detectionExpAlter();
    void setdiPoi();
    void 检测拟态();
    void 关闭橘猫形态1();
    static engine::Vec2 WorldToUGUIPosition(engine::Node& canvas, engine::Node& camera, engine::Vec3 world);
    void big获取资源() { 播放广告(5); }
    void ceshiAddGrow() { addGrowUpExp(1); }
    void ceshiAddFood();

    // Windows and offers.
    void xieRuTishi(const std::string& text);
    void 奖励窗口写入(const std::string& str, std::function<void()> ac, int fontsize);
    void 奖励窗口点击();
    void 奖励窗口关闭();
    int 获得资源数量() const;
    void 白猫升级看广告() { 播放广告(5); }
    void 黑猫升级看广告() { 播放广告(5); }
    void 蓝猫升级看广告() { 播放广告(5); }
    void 红猫升级看广告() { 播放广告(5); }
    void clickBeizi();
    void clickPutong();
    void 显示时限奖励();
    void 计算满星拟态猫();
    // (cats with exactly full stars, catgirls) of one roster list.
    std::pair<int, int> 计算满星(const std::vector<MaoXinXi>& a) const;
    float getChuzhengMao(int mao);
    void 确认停止移动() { 停止移动 = 1; }
    void tishichuangkouxieru(const std::string& str, std::function<void()> ac, int fontsize);
    void tishichuangkoudianji();
    void tishichuangkouguanbi();
    void closeJiangli();
    void 增益窗口打开();
    void 增益窗口关闭();
    void kanGuanggao();
    void kanguanggao2() { 播放广告(5); }
    // The extra multiplier offer and the bell's unlock offer; their videos pay what the texts promise.
    void 看广告增加倍数();
    void 确定增加倍数();
    void 确定停止移动();
    // What the multiplier offer's video pays: +10, three days of decay, the figures shown.
    void 增加倍数();
    void 赠送奖励();
    void 每日赠送发送() {}
    // Shown, never applied to income.
    float 总倍数() const { return 1; }

    // Freezing and releasing all cats.
    void 取消所有猫碰撞();
    void 打开所有猫碰撞();
    void 停止所有猫移动(engine::Node* mao, bool 是否关闭主角, bool 指定位置);
    void 开始所有猫移动(bool 取消指定, bool 是否猫button);
    void 停止所有猫行动();
    void 开始所有猫行动();
    void 遣散所有猫(engine::Node* mao);
    void 停止猫移动功能();
    void 关闭所有猫的动画();
    void 打开所有猫的动画();
    // Only y is drawn; a cat sent aside keeps its own x.
    std::array<engine::Vec2, 30> 遣散点{};

    // By kind code 1–5.
    std::vector<MaoXinXi>& list(int kind);
    const std::vector<MaoXinXi>& list(int kind) const;
    engine::Vec3& counts(int kind);
    engine::Vec3 counts(int kind) const { return const_cast<Main_Jumao*>(this)->counts(kind); }
    std::vector<MaoExp>& pending(int kind);
    // Cats in the roster's lists: the one count of cats, which the bank shows.
    int 猫总数() const;

    // How far in front of the orange cat's feet a cat born behind it steps.
    static constexpr float kInFront = 0.9f;

    // Rewarded-video types of the offers whose texts promise a reward (1–5 are the long-standing ones).
    static constexpr int kAdMultiplier = 6;
    static constexpr int kAdBell = 7;
    static constexpr int kAdEntries = 8;
    static constexpr int kAdPkEntries = 9;
    static constexpr int kAdLotteryTen = 10;
    static constexpr int kAdUpstar = 11;

private:
    void guarded(const char* step, const std::function<void()>& fn);
    MaoMoudleBase* bank() const;
    GameMain& gm() const;
    void save();
    void 播放广告(int type);
    int 商店价格(int kind) const;
    void 合成升级(int source);
    // Copies a template into "maoguanli" at pos (z 10) and counts it in; the caller finishes it.
    std::pair<engine::Node*, MaoMoveBase*> 复制猫(int templateIndex, engine::Vec2 pos);
    // Where a new or merged cat wanted at `want` is seen: inside the field, in front of the orange cat.
    engine::Vec2 出现位置(engine::Vec2 want);
    // Takes an item out of its list and the scene: the touch handler's vanish step, then destroy.
    void 移除(std::vector<MaoXinXi>& a, size_t i);
    // 移除's bookkeeping alone: the item leaves its list and counts, the node stays.
    engine::Node* 取出(std::vector<MaoXinXi>& a, size_t i);
    void 计入(engine::Node* cat, MaoMoveBase* move, int kind, int style);
    int 升级步长() const;
    engine::Vec3 level() const;
    engine::Node* 橘猫动画器节点() const;
    void 打开碰撞(engine::Node* cat);
    // The grass at the orange cat's feet, found once.
    engine::NodeRef 草丛_;
    // The award label's size in the scene, restored after a very large amount.
    std::optional<float> 奖励字号_;

    // The windows' shared steps, by close catcher path: open (catcher and window shown, open clip, cats
    // untouchable), close (close clip, cats touchable) and confirm (close, then the pending action once).
    bool 窗口开着(const char* closer) const;
    void 打开窗口(const char* closer, engine::Node* window);
    void 关闭窗口(const char* closer, engine::Node* window);
    void 确认窗口(const char* closer, engine::Node* window, const char* name);
    void 写增益窗口();
    void forEachCat(const std::function<void(engine::Node&, MaoMoveBase&)>& fn);
    // Colliders back on for every cat at home.
    void 恢复触摸();
    // The field the orange cat may fill, in world units (y up, 100 canvas points each): from its feet
    // up to below the counters, and between the side buttons.
    static constexpr float kFieldTop = 5.4f;
    static constexpr float kFieldHalfWidth = 3.6f;
    // Above the store's buttons.
    static constexpr float kFieldBottom = -6.4f;
    // A small cat's drawn height above its feet and half its width.
    static constexpr float kCatHeight = 1.0f, kCatHalfWidth = 0.5f;
    // The orange cat's drawn parts now: (widest reach from the feet sideways, highest above them).
    engine::Vec2 橘猫外形();
};

} // namespace tovrel
