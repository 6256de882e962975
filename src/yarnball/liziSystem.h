// A yarn ball of the match: two of a tier that touch merge into the next tier, two of the top
// tier start a swallow that grows the slower one's partner until it bursts into new balls, and a
// moving ball lays a fading trail behind it.
#pragma once

#include "engine/core/Component.h"
#include "services/SoundName.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine::physics {
class RigidBody2D;
}

namespace tovrel {

class shooterSystem;

class liziSystem : public engine::ComponentOf<liziSystem> {
public:
    static constexpr const char* kTypeName = "liziSystem";
    static constexpr int kTiers = 5;
    // Field units a second; the game's own pushes stay well below it.
    static constexpr float kMaxSpeed = 30.0f;

    int type = 0;
    bool 对手 = false;
    bool 效果 = true;
    bool tunshi = false;
    bool isBoom = false;
    float sudu = 0.05f;
    float sudu2 = 0.05f;
    engine::Vec3 chushiLI;
    engine::Vec3 prePoi;
    std::array<engine::NodeRef, 2> liziObj{};
    std::vector<engine::NodeRef> qiuObj;
    engine::NodeRef kuosan;
    engine::NodeRef hebing;
    engine::NodeRef baozha;
    // Creation order in the match: of two equal balls at equal speed the older one merges.
    int64_t 序号 = 0;
    // The launchers the ball scores for ("mao" and "敌人"), set by whoever makes it.
    engine::CompRef<shooterSystem> mao;
    engine::CompRef<shooterSystem> diren;

    // "liziObj", "kuosan", "hebing", "baozha": paths
    static void describe(engine::FieldList<liziSystem>& f);
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Contact2D& c) override;

    // Tier number 1–5.
    int tier() const { return type + 1; }
    // Merged, swallowed or burst: no longer part of the match even before the frame ends.
    bool gone() const { return gone_; }
    // The speed the ball had at the end of the last step (before this step's contacts); 0 before its
    // first step.
    float speed() const;
    void newLizi();
    void pengzhuang(engine::Vec2 point);
    // A waiting ball about to be shown again as a new one: its state back to its template's.
    void 重来(const liziSystem& tmpl);
    // The push a merged ball starts with, taken once the ball has started.
    void 起步(engine::Vec3 push);

private:
    shooterSystem* owner() const;
    void 留在场内(engine::physics::RigidBody2D& rb);
    void 吞噬(liziSystem& other);
    void 合并(liziSystem& faster, engine::Vec2 point);
    void 升级();
    void 爆炸();
    void 消失();
    void 音效(SoundName s);
    float lastSpeed_ = 0;
    bool started_ = false;
    bool gone_ = false;
    bool colliderRemoved_ = false;
};

} // namespace tovrel
