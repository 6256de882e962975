// The cats' draw order on the main field: behind the orange cat above its floor line (higher
// cats farther back), in front of it below (lower cats farther forward).
#include "services/Layout.h"

#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using tovrel::Layout;

namespace {

struct DepthOrder : ::testing::Test {
    Scene scene;
    Node& jumao = scene.createNode("jumao");
    Node& field = scene.createNode("maoguanli");
    Layout& layout = jumao.addComponent<Layout>();

    void SetUp() override {
        jumao.addComponent<render::SortingGroup>().sortingOrder = 10;
        field.setLocalPosition({0, -1, 0}); // world y = local y − 1
        layout.diPoi = 0;
    }
    Node& cat(const std::string& name, float y, float scale = 0.5f, bool group = true) {
        Node& c = scene.createNode(name, &field);
        c.setLocalPosition({0, y, 10});
        c.setLocalScale({scale, scale, 1});
        if (group)
            c.addComponent<render::SortingGroup>();
        else
            c.addComponent<render::SpriteRenderer>();
        return c;
    }
    static int order(Node& c) {
        if (auto* g = c.getComponent<render::SortingGroup>()) return g->sortingOrder;
        return c.getComponent<render::SpriteRenderer>()->sortingOrder;
    }
    void step() { layout.fixedUpdate(); }
};

TEST_F(DepthOrder, HigherCatsGoFartherBackLowerCatsFartherForward) {
    // At scale 0.5 the line test is world y > 0, that is local y > 1.
    Node& top = cat("top", 4);
    Node& above = cat("above", 2);
    Node& below = cat("below", 0.5f);
    Node& bottom = cat("bottom", -2);
    Node& sprite = cat("sprite", -1, 0.5f, false);
    std::vector<Node*> roster{&bottom, &above, &sprite, &top, &below};
    for (size_t i = 0; i < roster.size(); ++i)
        layout.setMao(i, roster[i]);
    step();
    EXPECT_EQ(order(above), 9);
    EXPECT_EQ(order(top), 8);
    EXPECT_EQ(order(below), 11);
    EXPECT_EQ(order(sprite), 12) << "a cat without a sorting group: its renderer";
    EXPECT_EQ(order(bottom), 13);

    top.setLocalPosition({0, -3, 10}); // walks to the front
    step();
    EXPECT_EQ(order(above), 9);
    EXPECT_EQ(order(top), 14);
}

TEST_F(DepthOrder, TheLineAndTheScaleDecideTheSide) {
    struct Case {
        float y, scale;
        bool above;
    } cases[] = {
        {1.0f, 0.5f, false}, // world y 0 exactly on the line: below
        {1.01f, 0.5f, true},
        {1.19f, 2.5f, false}, // a big cat's line point sits 0.2 lower
        {1.21f, 2.5f, true},
    };
    for (const Case& c : cases) {
        Scene s;
        Node& j = s.createNode("jumao");
        Layout& l = j.addComponent<Layout>();
        Node& n = s.createNode("mao");
        n.setLocalPosition({0, c.y - 1, 0});
        n.setLocalScale({c.scale, c.scale, 1});
        l.setMao(0, &n);
        l.fenPei();
        EXPECT_EQ(l.maoUpList.size(), c.above ? 1u : 0u) << c.y << " at scale " << c.scale;
        EXPECT_EQ(l.maoDownList.size(), c.above ? 0u : 1u);
        // The depth grows with the scale's distance from 0.8, downwards.
        EXPECT_FLOAT_EQ((c.above ? l.maoUpList : l.maoDownList)[0].di, (c.y - 1) + (c.scale - 0.8f) / -5);
    }
}

TEST_F(DepthOrder, AFreeSlotEndsTheListAndExtraCatsAreSortedToo) {
    std::vector<Node*> cats;
    for (int i = 0; i < 70; ++i)
        cats.push_back(&cat("mao" + std::to_string(i), -0.1f * i));
    for (size_t i = 0; i < cats.size(); ++i)
        layout.setMao(i, cats[i]);
    EXPECT_EQ(layout.maoObj.size(), 70u);
    step();
    EXPECT_EQ(layout.maoDownList.size(), 70u);
    EXPECT_EQ(order(*cats[69]), 10 + 70) << "the 70th cat is placed like the rest";

    // A cat gone from the middle ends the list there; the cats after it keep their last order.
    scene.destroy(cats[30]);
    cats[5]->setLocalPosition({0, -20, 10});
    step();
    EXPECT_EQ(layout.maoDownList.size(), 30u);
    EXPECT_EQ(order(*cats[5]), 10 + 30);
    EXPECT_EQ(order(*cats[40]), 10 + 41);
}

TEST_F(DepthOrder, NoGroupOnTheOrangeCatMeansOrderZero) {
    Scene s;
    Layout& l = s.createNode("jumao").addComponent<Layout>();
    Node& n = s.createNode("mao");
    n.setLocalPosition({0, 3, 0});
    n.addComponent<render::SortingGroup>();
    l.setMao(0, &n);
    l.fixedUpdate();
    EXPECT_EQ(n.getComponent<render::SortingGroup>()->sortingOrder, -1);
}

} // namespace
