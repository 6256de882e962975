// The sliding prototype in its room (scenes/slide) through the keyboard: where each run of keys
// leaves it, and which ground it painted on the way.
#include "ScenePlay.h"

#include "explore/createScene.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class Slide : public exploretest::ScenePlay {
protected:
    void play(const std::string& script) { open("scenes/slide", "wait 3\n" + script, 200); }
    bool painted(int row, int column) {
        engine::Node* n =
            app->scene().findPath("格子/地" + std::to_string(row) + "_" + std::to_string(column));
        auto* s = n ? n->getComponent<engine::render::SpriteRenderer>() : nullptr;
        return s && s->sprite() == "sprites/explore/ground_painted";
    }
};

TEST_F(Slide, EachKeySlidesToTheFirstSolidThingOrIntoAnObstacleTrigger) {
    // It starts at (-2, 2); walls ring the 7 x 7 room, rocks stand at (1, 1) and (-1, -1), and a bush
    // trigger tagged as an obstacle at (2, -2).
    struct Case {
        const char* keys;
        float x, y;
    } cases[] = {
        {"key press D\n", 2, 2},
        {"key press S\n", -2, -2},
        {"key press D\nwait 60\nkey press S\n", 2, -1.4f},
        // A key while it slides is not a new slide.
        {"key press D\nkey press S\n", 2, 2},
        {"key press W\n", -2, 2},
    };
    for (const Case& c : cases) {
        play(c.keys);
        engine::Node* hero = app->scene().find("主角");
        ASSERT_TRUE(hero);
        EXPECT_FALSE(hero->getComponent<tovrel::createScene>()->移动) << c.keys;
        EXPECT_NEAR(hero->worldPosition().x, c.x, 0.12f) << c.keys;
        EXPECT_NEAR(hero->worldPosition().y, c.y, 0.12f) << c.keys;
        app.reset();
    }
}

TEST_F(Slide, TheGroundOnTheWayIsPaintedAndTheRestIsNot) {
    play("key press D\n");
    for (int column = 1; column <= 5; ++column)
        EXPECT_TRUE(painted(1, column)) << column;
    EXPECT_FALSE(painted(2, 1));
    EXPECT_FALSE(painted(3, 3));
}

} // namespace
