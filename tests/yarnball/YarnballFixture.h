// The shipped main scene headless, entered into a yarn-ball match through the loading overlay as the
// main screen's entries do, with short ways to the launchers, the balls and the match's interface.
#pragma once

#include "field/FieldFixture.h"
#include "services/boot/jiazai.h"
#include "yarnball/liziSystem.h"
#include "yarnball/shooterSystem.h"
#include "yarnball/zhizhen.h"

#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"

#include <cstdlib>
#include <vector>

namespace yarntest {

// A game in progress whose first-run match guide was seen.
inline tovrel::SaveRecord seenGuide(int64_t ziyuan = 1000) {
    tovrel::SaveRecord r = fieldtest::record(ziyuan);
    r.tishi0 = 1;
    return r;
}

// A script line that saves the frame as NAME.png into $YARN_SHOTS, or nothing when it is not set.
inline std::string shot(const std::string& name) {
    const char* d = std::getenv("YARN_SHOTS");
    return d ? "screenshot " + std::string(d) + "/" + name + ".png\n" : std::string();
}

class Match : public fieldtest::Field {
protected:
    // The overlay fades in, fills its bar and switches; a little more lets the balls start.
    static constexpr int kEnterFrames = 600;

    coretest::Game& begin(const tovrel::SaveRecord& r = seenGuide()) { return start(r); }
    // Through the overlay, as the entries call it: normal (true) or PK (false).
    void enter(bool normal) {
        game->gm().jiazaijiemian(1, normal);
        waitForTheMatch();
    }
    // As a player enters: the menu's yarn ball for a normal match, the orange-cat panel's PK entry
    // (open from level 15) for a match against the computer.
    void enterByTouch(bool normal) {
        play(normal ? "tap node Main_t/Main/Canvas/菜单/anniu_tanqiu\n"
                    : "tap node Main_t/Main/Canvas/菜单/anniu_shezhi\nwait 60\n"
                      "tap node Main_t/Main/Canvas/shezhi/Content/otherGame\n");
        waitForTheMatch();
    }
    void waitForTheMatch() {
        for (int i = 0; i < kEnterFrames && !(mao().比赛中 && mao().qiu); ++i)
            game->frames(1);
        ASSERT_TRUE(mao().比赛中) << "the match never started: tip \"" << mj().提示文本 << "\", pk plays "
                                  << game->gm().pkSize << ", level " << game->gm().getCurLevel().x;
        // The overlay still takes the pointer while it fades out.
        for (int i = 0; i < 60 && copies("jiazai(Clone)") > 0; ++i)
            game->frames(1);
        ASSERT_EQ(copies("jiazai(Clone)"), 0) << "the loading overlay stayed";
    }
    engine::Node* tanqiu() { return tovrel::findNode(game->scene(), "Tanqiu_t/Tanqiu"); }
    tovrel::shooterSystem& mao() {
        return *tanqiu()->findChild("mao")->getComponent<tovrel::shooterSystem>();
    }
    tovrel::shooterSystem& diren() {
        return *tanqiu()->findChild("敌人")->getComponent<tovrel::shooterSystem>();
    }
    // The live balls of the match.
    std::vector<tovrel::liziSystem*> balls() {
        std::vector<tovrel::liziSystem*> out;
        if (!mao().qiu) return out;
        for (engine::Node* n : mao().qiu->children())
            if (auto* b = n->getComponent<tovrel::liziSystem>(); b && !b->gone() && !n->destroyed())
                out.push_back(b);
        return out;
    }
    // An empty field: the seeded balls go, so a test's own balls meet only each other.
    void clearBalls() {
        for (tovrel::liziSystem* b : balls())
            game->scene().destroy(b->node());
        game->frames(1);
    }
    // A ball of tier 1–5 at a point of the field, moving at v.
    tovrel::liziSystem& put(int tier, engine::Vec2 at, engine::Vec2 v = {}, bool rival = false) {
        tovrel::liziSystem* b = mao().生成球(tier - 1, {at.x, at.y, 0}, 0, rival, true);
        EXPECT_NE(b, nullptr);
        b->node().getComponent<engine::physics::RigidBody2D>()->setVelocity(v);
        return *b;
    }
    int countTier(int tier) {
        int n = 0;
        for (auto* b : balls())
            n += b->tier() == tier;
        return n;
    }
    // Moves the phase clock on as if `s` seconds had passed since the phase began.
    void phaseAt(float s) { mao().startTime = static_cast<float>(now()) - s; }
    float cameraSize() {
        auto* cam = tovrel::findNode(game->scene(), "Main Camera")->getComponent<engine::render::Camera>();
        return cam->orthographicSize;
    }
    std::string label(const std::string& path) { return game->label("Tanqiu_t/Tanqiu/Canvas/" + path); }
    bool showing(const std::string& path) {
        engine::Node* n = tanqiu()->find("Canvas/" + path);
        return n && n->activeInHierarchy();
    }
    double now() { return game->scene().time().time; }
};

} // namespace yarntest
