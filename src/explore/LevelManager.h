// One played puzzle level, from its file to the result panel: builds the grid from the level file,
// runs the limits and the rating of its rules type, settles success or failure once, and carries out
// the player's choice on the result panel. A fresh copy of the template plays each level.
#pragma once

#include "core/LevelManagerBase.h"
#include "core/RosterRecords.h"
#include "core/mUIScriptBase.h"
#include "explore/LevelBoard.h"
#include "explore/LevelRules.h"

#include <optional>
#include <string>
#include <vector>

namespace tovrel {

class roleMove;

class LevelManager : public engine::ComponentOf<LevelManager, LevelManagerBase> {
public:
    static constexpr const char* kTypeName = "LevelManager";

    int 游戏类型 = 1;
    int 当前场景 = 1;
    int 当前关卡类型 = 0;
    int 游戏状态 = 1;
    int 时间 = LevelRules::kNoLimit;
    int 步数 = LevelRules::kNoLimit;
    int 星级 = 0;
    int 星级1 = 0, 星级2 = 0, 星级3 = 0;
    int 关卡奖励 = 0;
    int 最终奖励 = 0;
    int 已经3倍 = 0;
    int 完成关卡数 = 0;
    int 当前完成的块数 = 0;
    int 资源数量 = 0;
    int 等级 = 1;
    int 关卡等级显示 = 0;
    int64_t 金币数量 = 0;
    int 宽 = 0, 高 = 0;
    // The file actually played (after any fallback), for the state dump and bug reports.
    std::string 关卡文件;
    // A grid played straight from the editor instead of a level file.
    std::optional<LevelFile> 试玩文件;
    // What this level paid into the bank, once.
    int64_t 已发放 = 0;

    engine::CompRef<mUIScriptBase> 主UI;
    engine::NodeRef 主角;
    engine::NodeRef 关卡实体;
    engine::NodeRef camera;
    // The nodes the grid made: base cells in cell order, and each cell's unit.
    std::vector<engine::NodeRef> 地面list;
    std::vector<engine::NodeRef> 单位list;
    std::vector<engine::NodeRef> 敌人list;
    std::vector<engine::NodeRef> 传送门list;
    std::vector<engine::NodeRef> 格单位;

    std::optional<LevelBoard> 棋盘;

    static void describe(engine::FieldList<LevelManager>& f);

    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void 加载关卡();
    bool 加载场景(int 关卡);
    std::string 获取文件名() const;
    static std::string 获取文件名(int 类型);
    void 更新等级信息(int 等级t);
    void 修改等级(int num);
    void 修改金币(int64_t num);
    void 修改步数(int 数量);
    int 获取星级();

    // Reports from the movers.
    void 判断是否成功(engine::Vec2 p, bool 是否成功);
    void 判断资源争夺胜利();
    void 完成游戏(engine::Vec2 poi, bool 是否成功);
    // What one step of the hero's slide did, shown as it arrives there.
    void 显示一步(const LevelBoard::一步& step);
    // Sends the rival, the enemies and the castles toward their cells of this step; once they are
    // there, shows what they took and painted.
    void 显示其他();
    void 显示其他结果();

    void 结算关卡成功();
    void 结算关卡失败();
    void 结算关卡时间失败();
    void 结算关卡步数失败();
    void 结算奖励(int 状态);
    void 获得奖励();

    // Result panel buttons.
    void 关闭结算();
    void 下一关();
    void 重来();
    void 返回();
    // The back key: the goal card closes first; otherwise the level is left the way the open
    // panel's or the top bar's own button leaves it.
    void 返回键();
    void 三倍奖励();
    void 复活并3倍();
    void 跳关();
    // The video of an offer: the main controller's, or the playground's stand-in.
    void 播放广告(int 类型);
    void 打开目标();
    void 关闭设置目标();
    void 关闭携程();
    void 删除遗留场景();

    void 三倍奖励发放() override;
    void 确认复活并3倍() override;
    void 确认跳关() override;

    engine::Node* ui(std::string_view path) const;
    roleMove* hero() const;

private:
    void 初始化();
    void 场景初始化();
    void 新建场景();
    void 放置(int code, engine::Node& cell, 格 c);
    // Tells a moving piece's component which piece of the board it shows.
    void 连接移动单位(engine::Node& made, 格 c);
    // A burst bubble swells and fades before it goes.
    void 爆开(size_t cell);
    std::vector<bool> 爆开_;
    void 结算横幅(const char* panel, const char* text, const char* effect, bool 显示基础奖励);
    void 刷新显示();
    void 计数通过();
    探索关卡信息* 进度() const;
    void playEffect(const std::string& member);
    void 打开星星(int id, bool open);

    float 秒累计_ = 0;
    bool 倒计时_ = false;
    // The settlement waits a tenth of a second after the report, and happens once.
    float 结算倒数_ = -1;
    bool 待结算成功_ = false;
    bool 已结算_ = false;
    bool 已计数_ = false;
    bool 已领取_ = false;
    bool 猫娘被抓_ = false;
};

} // namespace tovrel
