// Draw order of world renderers: layer, order in layer, sorting groups, depth and scene order.
#include "render/Harness.h"

#include "engine/render/SpriteRenderer.h"

using namespace testing_engine;

namespace {

// Checks the order in which world renderers would be drawn, without reading pixels. Helpers build
// scene nodes as JSON, a Harness loads them, and the renderer is asked directly for its draw
// order, so these scenes need neither a camera nor a frame. The resulting node names are compared
// with an expected list, where the first name is drawn first and so lies underneath later ones.
nlohmann::json sprite(const std::string& name, const std::string& layer, int order,
                      nlohmann::json children = {}, nlohmann::json extra = nlohmann::json::array(),
                      float z = 0) {
    // Components passed in come before the sprite on the same node, which is how a sorting group
    // and a renderer end up sharing one node.
    nlohmann::json comps = extra;
    comps.push_back({{"type", "SpriteRenderer"},
                     {"sprite", "sprites/showcase/red"},
                     {"sortingLayer", layer},
                     {"sortingOrder", order}});
    nlohmann::json n{{"name", name}, {"position", {0, 0, z}}, {"components", comps}};
    // The default argument is a null value, so a leaf node gets no "children" key at all.
    if (!children.is_null()) n["children"] = children;
    return n;
}

// Returns an array so that it can serve as a node's whole component list or as the extra
// components of a sprite.
nlohmann::json group(int order) {
    return nlohmann::json::array({{{"type", "SortingGroup"}, {"sortingOrder", order}}});
}

std::vector<std::string> order(Harness& h) {
    std::vector<std::string> names;
    for (render::Drawable* d : h.renderer->drawOrder(*h.scene))
        names.push_back(d->node().name());
    return names;
}

struct Case {
    const char* what;
    nlohmann::json nodes;
    std::vector<std::string> expected;
};

TEST(Sorting, LayersOrdersGroupsDepthAndSceneOrder) {
    using V = std::vector<std::string>;
    // In the nested case, inner has order -1 within outer, so i comes before o at 0 despite its
    // own 50; outer as a whole is at 0, ahead of after at 1.
    const Case cases[] = {
        {"layer before order",
         {sprite("fg", "Foreground", -5), sprite("bg", "Background", 9), sprite("def", "Default", 0)},
         V{"bg", "def", "fg"}},
        {"order within a layer",
         {sprite("b", "Default", 2), sprite("a", "Default", -1), sprite("c", "Default", 7)},
         V{"a", "b", "c"}},
        {"scene order breaks ties, children after parents",
         {sprite("p", "Default", 0, {sprite("p1", "Default", 0), sprite("p2", "Default", 0)}),
          sprite("q", "Default", 0)},
         V{"p", "p1", "p2", "q"}},
        {"farther first at equal order",
         {sprite("near", "Default", 0, {}, nlohmann::json::array(), -1),
          sprite("far", "Default", 0, {}, nlohmann::json::array(), 3)},
         V{"far", "near"}},
        // The group's members keep together at the group's order even with orders that would interleave.
        {"a group sorts as one item",
         {{{"name", "g"},
           {"components", group(5)},
           {"children", {sprite("g-hi", "Default", 100), sprite("g-lo", "Default", -100)}}},
          sprite("solo4", "Default", 4),
          sprite("solo6", "Default", 6)},
         V{"solo4", "g-lo", "g-hi", "solo6"}},
        {"nested groups",
         {{{"name", "outer"},
           {"components", group(0)},
           {"children",
            {{{"name", "inner"}, {"components", group(-1)}, {"children", {sprite("i", "Default", 50)}}},
             sprite("o", "Default", 0)}}},
          sprite("after", "Default", 1)},
         V{"i", "o", "after"}},
        {"a renderer on the group's own node is inside it",
         {sprite("self", "Default", 99, {sprite("kid", "Default", -99)}, group(1)),
          sprite("two", "Default", 2)},
         V{"kid", "self", "two"}},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps the nodes of earlier cases out of the list.
        Harness h(200, 200);
        h.load({{"nodes", c.nodes}});
        EXPECT_EQ(order(h), c.expected) << c.what;
    }
}

TEST(Sorting, SceneLayerListAndLiveOrderChanges) {
    Harness h(200, 200);
    h.load({{"nodes",
             {{{"name", "layers"},
               {"components", {{{"type", "SortingLayers"}, {"layers", {"Sky", "Default", "Top"}}}}}},
              sprite("top", "Top", 0),
              sprite("sky", "Sky", 0),
              sprite("unknown", "NoSuchLayer", 1),
              sprite("def", "Default", 0)}}});
    // The sprite with the unlisted layer is expected where Default would put it: its order 1
    // places it after def at 0, although it stands earlier in the scene.
    EXPECT_EQ(order(h), (std::vector<std::string>{"sky", "def", "unknown", "top"}));
    // Code moving a renderer (the cats' depth sort does this every step) is seen on the next draw.
    h.get<render::SpriteRenderer>("sky").sortingLayer = "Top";
    h.get<render::SpriteRenderer>("sky").sortingOrder = 1;
    // An inactive node must drop out of the list, not just move within it.
    h.node("def").setActive(false);
    EXPECT_EQ(order(h), (std::vector<std::string>{"unknown", "top", "sky"}));
}

} // namespace
