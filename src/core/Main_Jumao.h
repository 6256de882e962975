// The cat-roster controller on the orange cat ("Main_t/Main/jumao"): the roster lists and counts,
// the resource total and the other values the save record keeps, and the main scene's start-up.
#pragma once

#include "core/RosterRecords.h"

#include "engine/core/Component.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tovrel {

class GameMain;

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
    int maoSize = 0;
    int maxLevel = 0;
    float layoutTime = 2;
    float layoutTimeStart = 0;
    engine::NodeRef 经验条, m经验条, 食用效果;
    engine::NodeRef tishixinxi;
    float 开始时间 = 0;
    int 上次下线时间 = 0;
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
    bool movekey = false;
    float preMao = 0;
    // What the title bar and the prompt window show, kept for the labels and the state dump.
    std::string 标题文本;
    std::string 提示窗口文本;
    int 提示窗口字号 = 0;

    void configure(const nlohmann::json& j, engine::ConfigContext& ctx) override;
    void visitRefs(engine::RefVisitor& v) override;
    nlohmann::ordered_json dump() const override;
    void start() override;

    void initAndCreateAllMao();
    void initNewBaimao(int mao);
    void syncBiaoti();
    void syncStoreShow();
    void 显示时限奖励();
    void 计算满星拟态猫();
    // (cats with exactly full stars, catgirls) of one roster list.
    std::pair<int, int> 计算满星(const std::vector<MaoXinXi>& a) const;
    float getChuzhengMao(int mao);
    void 确认停止移动() { 停止移动 = 1; }
    void tishichuangkouxieru(const std::string& str, std::function<void()> ac, int fontsize);
    void tishichuangkouguanbi();

    // By kind code 1–5.
    std::vector<MaoXinXi>& list(int kind);
    const std::vector<MaoXinXi>& list(int kind) const;
    engine::Vec3& counts(int kind);
    std::vector<MaoExp>& pending(int kind);

private:
    void guarded(const char* step, const std::function<void()>& fn);
};

} // namespace tovrel
