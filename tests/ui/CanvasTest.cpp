// Canvas scaling to the window, centre-origin layout, images, labels and lists.
#include "render/Harness.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <functional>

using namespace testing_engine;
using engine::ui::Canvas;

namespace {

nlohmann::json canvas(nlohmann::json children, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json c{{"type", "Canvas"}};
    // Keys in fields add to the component or replace what is there. update() throws on null, so
    // callers pass an object.
    c.update(fields);
    return {{"name", "ui"}, {"components", {c}}, {"children", children}};
}

nlohmann::json rect(const std::string& name, nlohmann::json rt,
                    nlohmann::json comps = nlohmann::json::array(),
                    nlohmann::json node = nlohmann::json::object()) {
    rt["type"] = "RectTransform";
    // Callers pass {} for no extra components, which arrives as null; it becomes an array here so
    // that the transform can go in front of the rest.
    if (!comps.is_array()) comps = nlohmann::json::array();
    comps.insert(comps.begin(), rt);
    nlohmann::json n{{"name", name}, {"components", comps}};
    n.update(node);
    return n;
}

// The pixel corners (left, top, right, bottom) of a node's rectangle.
std::array<float, 4> pixels(Node& n) {
    auto l = Canvas::layoutOf(n);
    EXPECT_TRUE(l);
    // The layout has y running up and the window has y running down, so the top-left corner takes
    // y + h and the bottom-right one takes plain y.
    Vec2 a = l->toPixels.apply({l->rect.x, l->rect.y + l->rect.h});
    Vec2 b = l->toPixels.apply({l->rect.x + l->rect.w, l->rect.y});
    return {a.x, a.y, b.x, b.y};
}

TEST(Canvas, ScalesTheReferenceToTheWindow) {
    // The reference is 1080x1920 and the canvas size is the window divided by the scale. For
    // 1920x1080 the default takes the smaller ratio, min(1.7778, 0.5625), giving 1920 / 0.5625 =
    // 3413.33 wide. Match 1 follows the height, 2400 / 1920 = 1.25 and 1080 / 1.25 = 864; match 0
    // follows the width.
    struct Case {
        int w, h;
        nlohmann::json fields;
        float scale;
        Vec2 size;
    } cases[] = {
        {1080, 1920, {}, 1, {1080, 1920}},
        {540, 960, {}, 0.5f, {1080, 1920}},
        {1920, 1080, {}, 0.5625f, {3413.33f, 1920}}, // a wide window shows the full height
        {1080, 2400, {}, 1, {1080, 2400}},           // a tall phone shows the full width
        {1080, 2400, {{"scaleMode", "matchWidthOrHeight"}, {"match", 1}}, 1.25f, {864, 1920}},
        {1920, 1080, {{"scaleMode", "matchWidthOrHeight"}, {"match", 0}}, 1.7778f, {1080, 607.5f}},
        {1000, 1000, {{"scaleMode", "constant"}, {"scaleFactor", 2}}, 2, {500, 500}},
    };
    for (const Case& c : cases) {
        Harness h(c.w, c.h);
        h.load(
            {{"nodes",
              {canvas(nlohmann::json::array(), c.fields.is_null() ? nlohmann::json::object() : c.fields)}}});
        auto& cv = h.get<Canvas>("ui");
        EXPECT_NEAR(cv.scale(), c.scale, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(cv.size().x, c.size.x, 0.1) << c.w << "x" << c.h;
        EXPECT_NEAR(cv.size().y, c.size.y, 0.1) << c.w << "x" << c.h;
    }
}

TEST(Canvas, AnchorsPlaceRectanglesFromTheCentreAndTheEdges) {
    // Position is counted from the anchor: "top" at y -40 leaves a 40-unit gap above it. Under
    // "stretch" the size is added to the parent's, so -40 makes the rectangle 40 units smaller, 20
    // on each side.
    nlohmann::json nodes = canvas({
        rect("top", {{"anchor", "top"}, {"size", {200, 100}}}, {}, {{"position", {0, -40, 0}}}),
        rect("inset", {{"anchor", "stretch"}, {"size", {-40, -40}}}),
        rect("offset", {{"size", {100, 100}}}, {}, {{"position", {100, 200, 0}}}),
        rect("bottomRight", {{"anchor", "bottomRight"}, {"size", {50, 50}}}),
    });
    // s is the scale expected for each window, 1080 / 1920 = 0.5625 for the wide one; canvas
    // distances are multiplied by it.
    for (auto [w, hgt, s] : {std::tuple{1080, 1920, 1.0f}, {1920, 1080, 0.5625f}}) {
        Harness h(w, hgt);
        h.load({{"nodes", {nodes}}});
        auto top = pixels(h.node("ui/top"));
        EXPECT_NEAR(top[1], 40 * s, 0.01);
        EXPECT_NEAR((top[0] + top[2]) / 2, w / 2.0f, 0.01);
        EXPECT_NEAR(top[2] - top[0], 200 * s, 0.01);
        auto inset = pixels(h.node("ui/inset"));
        EXPECT_NEAR(inset[0], 20 * s, 0.01);
        EXPECT_NEAR(inset[3], hgt - 20 * s, 0.01);
        // Centre origin, y up: (100, 200) is right of and above the window's centre.
        auto off = pixels(h.node("ui/offset"));
        EXPECT_NEAR((off[0] + off[2]) / 2, w / 2.0f + 100 * s, 0.01);
        EXPECT_NEAR((off[1] + off[3]) / 2, hgt / 2.0f - 200 * s, 0.01);
        auto br = pixels(h.node("ui/bottomRight"));
        EXPECT_NEAR(br[2], w, 0.01);
        EXPECT_NEAR(br[3], hgt, 0.01);
        // A point in the world's viewport maps to the same canvas coordinates the game computes.
        auto& cv = h.get<Canvas>("ui");
        EXPECT_NEAR(cv.viewportToCanvas({1, 1}).x, cv.size().x / 2, 0.01);
        EXPECT_EQ(cv.screenToCanvas({w / 2.0f, 0}), Vec2(0, cv.size().y / 2));
    }
}

TEST(Canvas, FilledImagesDrawTheirPartAndGroupsFadeThem) {
    Harness h(200, 200);
    // The pie is the later child, so it is drawn over the bar. The bar names no fill method and
    // fills from the left: half of 200 pixels covers x below 100.
    h.load(
        {{"nodes",
          {canvas(
              {rect(
                   "bar", {{"anchor", "stretch"}, {"size", {0, 0}}},
                   {{{"type", "Image"}, {"color", "#ff0000"}, {"imageType", "filled"}, {"fillAmount", 0.5}}}),
               rect("pie", {{"anchor", "stretch"}, {"size", {0, 0}}},
                    {{{"type", "Image"},
                      {"color", "#0000ff"},
                      {"imageType", "filled"},
                      {"fillMethod", "radial360"},
                      {"fillOrigin", 2},
                      {"fillAmount", 0.25}},
                     {{"type", "CanvasGroup"}}})},
              {{"scaleMode", "constant"}})}}});
    h.frame();
    // The radial quarter starts at the top and runs clockwise: the top-right quarter only.
    EXPECT_EQ(h.pixel(150, 50), 0x0000ff);
    EXPECT_EQ(h.pixel(50, 50), 0xff0000);
    // The bottom-right quarter lies outside both the bar's left half and the pie's quarter, so
    // neither colour may show there.
    EXPECT_NE(h.pixel(150, 150), 0x0000ffu);
    EXPECT_NE(h.pixel(150, 150), 0xff0000u);
    EXPECT_EQ(h.pixel(50, 150), 0xff0000);
    // With its group at alpha 0 the pie vanishes, and a fill amount of 2 still means a whole bar,
    // so the pixel that was blue must turn red.
    h.get<ui::CanvasGroup>("ui/pie").alpha = 0;
    h.get<ui::Image>("ui/bar").setFillAmount(2);
    h.frame();
    EXPECT_EQ(h.pixel(150, 50), 0xff0000);
}

// A canvas keeps what it draws from frame to frame: whatever shows, hides, moves between parents or
// clips in between must be drawn as it is now.
TEST(Canvas, ChangesBetweenFramesShowOnTheNext) {
    Harness h(200, 200);
    auto solid = [](const char* hex) { return nlohmann::json::array({{{"type", "Image"}, {"color", hex}}}); };
    // The 200-pixel window gives a scale of 200 / 1920, about 0.104. The spot's 200 units reach
    // some 10.4 pixels from the centre and the mask's 100 units some 5.2, so the point 8 pixels
    // out tells them apart.
    h.load({{"nodes",
             {canvas({rect("back", {{"anchor", "stretch"}, {"size", {0, 0}}}, solid("#ff0000")),
                      rect("panel", {{"size", {400, 400}}}, solid("#0000ff"), {{"active", false}}),
                      rect("shelf", {{"size", {10, 10}}}, nlohmann::json::array(),
                           {{"active", false},
                            {"children", {rect("spot", {{"size", {200, 200}}}, solid("#00ff00"))}}}),
                      rect("window", {{"size", {100, 100}}}, {{{"type", "RectMask"}}})})}}});
    // The centre, and a point 8 pixels right of it: inside the spot, outside the window.
    struct Step {
        const char* what;
        std::function<void()> change;
        uint32_t centre, side;
    } steps[] = {
        {"at first", [] {}, 0xff0000, 0xff0000},
        {"a panel shown", [&] { h.node("ui/panel").setActive(true); }, 0x0000ff, 0x0000ff},
        {"its image off", [&] { h.node("ui/panel").getComponent<ui::Image>()->setEnabled(false); }, 0xff0000,
         0xff0000},
        {"a node moved out of a hidden one", [&] { h.node("ui/shelf/spot").setParent(&h.node("ui")); },
         0x00ff00, 0x00ff00},
        {"it moved into a mask", [&] { h.node("ui/spot").setParent(&h.node("ui/window")); }, 0x00ff00,
         0xff0000},
        {"the mask gone",
         [&] {
             Node& w = h.node("ui/window");
             w.removeComponent(*w.getComponent<ui::RectMask>());
         },
         0x00ff00, 0x00ff00},
    };
    // The steps build on one another and must run in this order: the spot is found at
    // "ui/shelf/spot", then at "ui/spot", and the last step needs it inside the window.
    for (const Step& s : steps) {
        s.change();
        h.frame();
        EXPECT_EQ(h.pixel(100, 100), s.centre) << s.what;
        EXPECT_EQ(h.pixel(108, 100), s.side) << s.what;
    }
}

// Lifts the first character by 10 units.
struct Raise : ComponentOf<Raise, render::MeshEffect> {
    static constexpr const char* kTypeName = "Raise";
    void modifyMesh(render::TextMesh& m) override {
        // A character takes six vertices, so 0 to 5 are the first one.
        for (int v = 0; v < 6; ++v)
            m.vertices[v].position.y += 10;
    }
};

TEST(Text, LinesWrapAlignAndEffectsMoveVertices) {
    Harness h(1080, 1920);
    h.load(
        {{"nodes",
          {canvas(
              {rect("label", {{"size", {400, 300}}},
                    {{{"type", "Text"}, {"text", "ab\n猫"}, {"fontSize", 40}, {"alignment", "UpperLeft"}}}),
               rect("wrapped", {{"size", {130, 300}}},
                    {{{"type", "Text"},
                      {"text", "小猫小猫小猫小猫"},
                      {"fontSize", 40},
                      {"alignment", "MiddleCenter"}}})})}}});
    h.frame();
    const auto& m = h.get<ui::Text>("ui/label").drawnMesh();
    // The line break yields no vertices: "a", "b" and "猫" make three characters of six vertices,
    // 18 in all.
    ASSERT_EQ(m.characterCount(), 3);
    ASSERT_EQ(m.vertices.size(), 18u);
    // The break starts a new line below; the first line hangs from the top-left corner.
    EXPECT_LT(m.vertices[12].position.y, m.vertices[0].position.y - 30);
    EXPECT_LE(m.vertices[0].position.y, 150.0f);
    EXPECT_GE(m.vertices[0].position.x, -200.0f);
    const auto& w = h.get<ui::Text>("ui/wrapped").drawnMesh();
    ASSERT_EQ(w.characterCount(), 8);
    // Vertex 7 * 6 = 42 is the first one of the eighth character. Three characters of 40 fit in
    // 130, so the lines hold 3, 3 and 2.
    float y0 = w.vertices[0].position.y, ylast = w.vertices[7 * 6].position.y;
    EXPECT_LT(ylast, y0 - 60); // eight 40-unit characters in 130 units: three lines
    float top = -1e9f, bottom = 1e9f;
    for (const auto& v : w.vertices)
        top = std::max(top, v.position.y), bottom = std::min(bottom, v.position.y);
    EXPECT_NEAR((top + bottom) / 2, 0, 12);
    // Latin text breaks between words, and a closing mark never starts a line.
    auto& words = h.node("ui/label").getComponent<ui::Text>()->drawnMesh();
    h.get<ui::Text>("ui/label").setText("hello world，好");
    h.get<ui::RectTransform>("ui/label").size.x = 150;
    h.frame();
    // Spaces count as characters: "hello " is 0 to 5, "w" is 6, "，" is 11 and "好" is 12.
    ASSERT_EQ(words.characterCount(), 13);
    float left = words.vertices[0].position.x;
    EXPECT_NEAR(words.vertices[6 * 6].position.x, left, 4); // "w" opens the second line
    EXPECT_LT(words.vertices[6 * 6].position.y, words.vertices[0].position.y - 30);
    EXPECT_GT(words.vertices[11 * 6].position.x, left + 40); // "，" stays after "world"
    h.get<ui::Text>("ui/label").setText("ab\n猫");
    h.get<ui::RectTransform>("ui/label").size.x = 400;
    h.frame();
    // This has to be a copy; a reference would follow the mesh and compare it with itself.
    render::TextMesh before = m;
    h.node("ui/label").addComponent<Raise>();
    h.frames(2); // the effect sees a fresh mesh each frame, so the offset does not pile up
    // Vertices 0 and 5 both belong to the raised character, and vertex 6, the first of the next
    // one, must stay put.
    EXPECT_FLOAT_EQ(m.vertices[0].position.y, before.vertices[0].position.y + 10);
    EXPECT_FLOAT_EQ(m.vertices[5].position.y, before.vertices[5].position.y + 10);
    EXPECT_FLOAT_EQ(m.vertices[6].position.y, before.vertices[6].position.y);
}

// The lines a label shows, "|" between them: left-aligned, a line starts where the pen goes back left.
std::string shownLines(const ui::Text& t) {
    // Walks the mesh and the UTF-8 text side by side, one mesh character per code point. A line
    // break in the text has no mesh character and would put the two out of step, so the text must
    // not contain one.
    const auto& m = t.drawnMesh();
    const std::string& text = t.text();
    std::string out;
    float lastX = -1e9f;
    size_t at = 0;
    for (int i = 0; i < m.characterCount() && at < text.size(); ++i) {
        float x = m.vertices[static_cast<size_t>(i) * 6].position.x;
        if (x < lastX - 1) out += "|";
        lastX = x;
        // char may be signed, and a byte above 0x7F would then be negative and pass for ASCII.
        auto lead = static_cast<unsigned char>(text[at]);
        size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out += text.substr(at, len);
        at += len;
    }
    return out;
}

// Chinese breaks between any two characters, but a closing mark never opens a line and an opening
// mark never ends one; Latin words and numbers stay whole. Characters are 40 units wide here.
TEST(Text, LinesBreakOnlyWhereTheTextAllows) {
    struct Case {
        const char* text;
        float width;
        const char* lines;
    };
    // At 170 four characters fit. "资源不足" would fill the first line, but "，" may not open the next,
    // so "足" moves down with it. In the second row "《" may not end a line and moves down, and then
    // "猫" follows to keep "》" off the start of the third.
    const Case cases[] = {
        {"资源不足，需要更多", 170, "资源不|足，需要|更多"},
        {"买一只《小白猫》吧", 170, "买一只|《小白|猫》吧"},
        {"资源（十万）", 130, "资源|（十|万）"},
        {"先合成一些吧~", 250, "先合成一些|吧~"},
        {"需要12345资源", 130, "需要|12345|资源"},
        {"tap the cat", 100, "tap |the |cat"},
    };
    Harness h(1080, 1920);
    // The label is aligned left because shownLines() finds a new line by x falling back to the
    // left edge.
    h.load({{"nodes",
             {canvas({rect(
                 "label", {{"size", {400, 600}}},
                 {{{"type", "Text"}, {"text", ""}, {"fontSize", 40}, {"alignment", "UpperLeft"}}})})}}});
    for (const Case& c : cases) {
        h.get<ui::Text>("ui/label").setText(c.text);
        h.get<ui::RectTransform>("ui/label").size.x = c.width;
        h.frame();
        EXPECT_EQ(shownLines(h.get<ui::Text>("ui/label")), c.lines) << c.text << " in " << c.width;
    }
}

TEST(ListView, RowsAreCopiesOfTheTemplateStackedFromTheTop) {
    Harness h(1080, 1920);
    h.load({{"nodes",
             {canvas({rect("list", {{"size", {600, 500}}},
                           {{{"type", "ListView"}, {"template", "ui/list/row"}, {"spacing", 10}}},
                           {{"children",
                             {rect("row", {{"size", {600, 100}}}, {{{"type", "Text"}, {"text", "行"}}},
                                   {{"active", false}})}}})})}}});
    auto& list = h.get<ui::ListView>("ui/list");
    for (int i = 0; i < 3; ++i)
        list.addRow().getComponent<ui::Text>()->setText("行" + std::to_string(i));
    h.frame();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_FALSE(h.node("ui/list/row").activeSelf());
    // The list is 500 high around pixel 960, so its top is at 710. Rows step by 100 + 10, which
    // puts the third at 710 + 220 = 930.
    auto r0 = pixels(*list.row(0)), r2 = pixels(*list.row(2));
    EXPECT_NEAR(r0[1], 960 - 250, 0.01);
    EXPECT_NEAR(r2[1], 960 - 250 + 220, 0.01);
    EXPECT_EQ(list.row(2)->getComponent<ui::Text>()->text(), "行2");
    list.clear();
    h.frame();
    EXPECT_EQ(list.rowCount(), 0);
    // The one child left is the template, which clear() must spare so that rows can be added
    // again.
    EXPECT_EQ(h.node("ui/list").childCount(), 1u);
}

} // namespace
