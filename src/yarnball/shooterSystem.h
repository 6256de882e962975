// A launcher of the yarn-ball match, and on the player's launcher "mao" the match itself: the
// clock, three recharging charges, score and target, overtime, the computer opponent "敌人" in PK
// mode, the settings panel, the two layouts, the first-run guide and the settlement.
#pragma once

#include "core/shooterSystemBase.h"
#include "services/SoundName.h"

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tovrel {

class GameMain;
class hebing;
class lizi;
class liziSystem;
class qiuCollision;
class SoundManager;

class shooterSystem : public engine::ComponentOf<shooterSystem, shooterSystemBase> {
public:
    static constexpr const char* kTypeName = "shooterSystem";
    static constexpr int kGuidePages = 19;
    // Balls of one tier kept waiting to come back; more are destroyed.
    static constexpr size_t kWaitingBalls = 8;

    std::vector<engine::NodeRef> obj;
    engine::NodeRef kuosan;
    int gameType = 1;
    int fenshu = 0;
    int beishu = 1;
    int curQiu = 0;
    float startTime = 0;
    float jiazaishijian = 2;
    bool isJiesuan = false;
    bool isShoot = true;
    int jsbeishu = 0;
    engine::NodeRef qiu;
    engine::NodeRef GM;
    engine::NodeRef Fenshu;
    std::array<float, 3> shootXZ{1, 1, 1};
    float huifuNum = 0.015f;
    bool chaoshi = false;
    int16_t overTimePlay = 3;
    bool suo = false;
    bool isXinshou = false;
    bool 对手 = false;
    float preShoot = 0;
    float preTime = 0;
    float move = 0;
    bool 正负 = false;
    std::array<float, 2> 连续{};
    float cameraSize = 0;
    float shoottime = 0;
    // The field's inside (Tanqiu's local units): balls are never made outside it.
    engine::Vec2 fieldMin{-2.4f, -3.2f}, fieldMax{2.4f, 3.8f};
    // The match is running or settled and not yet left.
    bool 比赛中 = false;
    // Balls made this match, for the creation order of ties.
    int64_t 球数 = 0;
    // Merges and swallows by tier this match (1–5), kept apart from the score to check it by.
    std::array<int, 5> 合并数{};
    std::array<int, 5> 吞噬数{};
    // Balls made by merges, top-tier balls that gave way to a swallower, and bursts, this match.
    int 合并产生 = 0;
    int 让位数 = 0;
    int 爆炸数 = 0;

    shooterSystem() { 效果 = true; }

    // "obj": ball templates by tier; "kuosan", "对手", "curQiu", "fieldMin", "fieldMax"
    static void describe(engine::FieldList<shooterSystem>& f);
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    void initGameStyle();
    void shoot();
    void addFenshu(int num);
    void baozha(engine::Vec3 pos, bool type, bool 效果);
    bool isFashe();
    void huifuDanyao();
    void sysnDanyao();
    void sysnXianshi();
    void overGamePlay();
    void jieSuan(int type);
    void type1Init();
    void type2Init();
    void openShezhi();
    void closeShezhi();
    void yinlianggaibian();
    void 效果控制(bool init);
    void hengping();
    void shuping();
    void backMain();
    // The back key in a match: the settings panel opens, or closes when open; on the settlement it
    // leaves as the panel's own button does.
    void 返回键();
    void openTishi2(int type);
    void setTime(float t) { gameTime = t; }
    void setGameTime(float t) { gameTime = t; }

    // A ball of template index t at a local point of "qiu" (kept inside the field), owned and with
    // effects as given; null when there is no match or no such template.
    liziSystem* 生成球(int t, engine::Vec3 local, float rotationDeg, bool 对手球, bool 效果球);
    // A hit's ring at a world point under the balls' container, turned as the ball that hit (one
    // of the container's): one that has faded out, shown again, or a new one.
    void 碰撞环(engine::Vec3 at, const engine::Node& ball);
    // A faded ring waits here for the next hit.
    void 还环(qiuCollision& ring);
    // A ball that merged or was swallowed waits here, hidden, to come back as a new ball of its
    // template: a busy field merges a ball or two a step.
    void 还球(liziSystem& ball);
    // A merge's burst at a world point under box, with its windmill for the new ball: a holder of the
    // given template with the burst under it, one that has played (in the balls' container) or new.
    void 合并爆(engine::Node* box, engine::Vec3 at, engine::Node& newBall, const engine::Node& holder,
                const engine::Node& burst);
    // A burst's holder at the end of its life waits here for the next merge.
    void 还爆(lizi& holder);
    // An effect sound of the match's balls, which play one at nearly every hit.
    void 音效(SoundName s);
    // The match's launchers under "Tanqiu".
    shooterSystem* player() const;
    shooterSystem* opponent() const;
    // The seconds the countdown shows now.
    int 剩余秒() const;
    float elapsed() const;

private:
    engine::Node* tanqiu() const;
    engine::Node* ui(std::string_view path) const;
    GameMain* gameMain() const;
    float now() const;
    void 重置对手(bool 效果开);
    void 对手步();
    void 进入加时();
    // The sparkle comet that circles the field while the match is in overtime.
    void 加时星光(bool on);
    void 屏幕适配();
    void 恢复镜头();
    void 放置(engine::Node* launcher, engine::Vec3 local, float deg);
    void 清场();
    float 音量() const;
    bool 曾启用_ = false;
    // A waiting ball of template t, or null. One put back this step is not taken: the step's
    // contacts may still name it.
    liziSystem* 取球(int t);
    std::vector<engine::CompRef<qiuCollision>> 闲环_;
    struct 闲球 {
        engine::CompRef<liziSystem> ball;
        uint64_t step = 0;
    };
    std::vector<std::vector<闲球>> 闲球_;
    // Holders whose burst has played, and the two templates they were made from.
    std::vector<engine::CompRef<lizi>> 闲爆_;
    const engine::Node* 爆模板_[2] = {};
    engine::CompRef<SoundManager> 声音_;
};

} // namespace tovrel
