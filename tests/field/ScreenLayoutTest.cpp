// The main screen in its extreme states, drawn headless and measured: every HUD label's drawn text
// lies inside its frame, every store price inside its pill, the day and the minutes never meet, and the
// orange cat's outline meets none of the HUD. Each state's screenshot is left in the test folder for a look.
#include "FieldFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace {

using fieldtest::Field;
using fieldtest::record;
using ScreenLayout = Field;

// Pixels, y down.
struct Box {
    // Starts inside out, with l above r, so the first point added sets all four sides.
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    void add(engine::Vec2 p) {
        l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
    }
    bool empty() const { return l > r; }
    // The slack lets text stand out by up to 1.5 pixels on each side. An empty box passes as
    // inside any other, so callers must first make sure that something was drawn.
    bool inside(const Box& o, float slack = 1.5f) const {
        return l >= o.l - slack && r <= o.r + slack && t >= o.t - slack && b <= o.b + slack;
    }
    // Boxes that merely share an edge do not meet, and an empty box meets nothing.
    bool meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.l << ", " << b.t << " – " << b.r << ", " << b.b << "]";
}

// Takes all four corners through the node's transform, so a scaled or turned frame is still
// enclosed. A node without a layout gives an empty box.
Box frameOf(const engine::Node& n) {
    Box box;
    auto l = engine::ui::Canvas::layoutOf(n);
    if (!l) return box;
    const auto& r = l->rect;
    for (engine::Vec2 c : std::initializer_list<engine::Vec2>{
             {r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}})
        box.add(l->toPixels.apply(c));
    return box;
}

// A store button's price pill is part of the button's own sprite (sprites/ui/store_button.svg: a
// 132×44 rounded rect at 16,150 of 164×220 with a 5-px stroke), so the label's frame proves nothing
// about it: this is the pill's inside, scaled to the button.
Box pillOf(const engine::Node& button) {
    Box f = frameOf(button), pill;
    // Turns a point of the 164×220 drawing into pixels on the button as laid out. On a button 328
    // pixels wide, x = 18.5 lies 37 pixels from its left edge.
    auto at = [&](float x, float y) {
        return engine::Vec2{f.l + (f.r - f.l) * x / 164, f.t + (f.b - f.t) * y / 220};
    };
    // The stroke is centred on the outline, so half of its 5 pixels falls inside: 16 + 2.5 = 18.5
    // and 150 + 2.5 = 152.5, and at the far corner 148 - 2.5 = 145.5 and 194 - 2.5 = 191.5.
    pill.add(at(18.5f, 152.5f));
    pill.add(at(145.5f, 191.5f));
    return pill;
}

// Measures the mesh of the text as last drawn, so text running out of its frame shows up here. It
// needs a frame to have been drawn first, and is empty otherwise.
Box textOf(engine::Node& n) {
    Box box;
    auto l = engine::ui::Canvas::layoutOf(n);
    auto* text = n.getComponent<engine::ui::Text>();
    if (!l || !text) return box;
    for (const auto& v : text->drawnMesh().vertices)
        box.add(l->toPixels.apply(v.position));
    return box;
}

// One extreme of the main screen: the values put into the save before the game starts, with what
// naming the state in failure messages.
struct State {
    const char* what;
    int growUp, form, day;
    int64_t total;
    int cats; // full-star whites, greys and blues, a third each
};

// Measures the running game in screen pixels. It keeps references to the orange cat and the game,
// so each state needs a new one after start, and it must not be used once the game is reset.
class Measure {
public:
    Measure(tovrel::Main_Jumao& orange, coretest::Game& g) : orange_(orange), g_(g) {}

    engine::Node& at(const std::string& path) {
        engine::Node* n = tovrel::findNode(g_.scene(), "Main_t/Main/Canvas/" + path);
        // A mistyped or renamed path stops the test with its name instead of passing on a null
        // node.
        if (!n) throw std::runtime_error("no " + path);
        return *n;
    }
    // The orange cat's sprites through the main camera.
    Box orangeCat() {
        Box box;
        auto* cam = tovrel::findNode(g_.scene(), "Main Camera")->getComponent<engine::render::Camera>();
        // The screen's 1920 pixels span twice the orthographic size, so a size of 5 would give 192
        // pixels a unit.
        float ppu = 1920.0f / (2 * cam->orthographicSize);
        orange_.node().forEachDescendant([&](engine::Node& part) {
            // Hidden parts, such as the bodies of the other forms, must not widen the outline.
            auto* s =
                part.activeInHierarchy() ? part.getComponent<engine::render::SpriteRenderer>() : nullptr;
            auto r = s ? s->localRect() : std::nullopt;
            if (!r) return;
            engine::Affine2D m = part.worldMatrix();
            for (engine::Vec2 c : std::initializer_list<engine::Vec2>{
                     {r->x, r->y}, {r->x + r->w, r->y}, {r->x, r->y + r->h}, {r->x + r->w, r->y + r->h}}) {
                engine::Vec2 w = m.apply(c);
                // The world's origin lands at the centre of a 1080×1920 screen, and y is turned
                // over because pixels count downwards.
                box.add({540 + w.x * ppu, 960 - w.y * ppu});
            }
        });
        return box;
    }

private:
    tovrel::Main_Jumao& orange_;
    coretest::Game& g_;
};

TEST_F(ScreenLayout, ExtremeStatesKeepEveryLabelInItsFrameAndTheOrangeCatOffTheHud) {
    int top = 0; // the experience of the level table's top row
    {
        auto doc = nlohmann::json::parse(
            coretest::slurp(std::filesystem::path(TOVREL_ASSET_DIR) / "Config/experience.json"));
        // Takes the largest value instead of the last, so the order of the rows does not matter.
        for (auto& [row, cells] : doc.items())
            top = std::max(top, cells["exp"].get<int>());
    }
    const State states[] = {
        {"a new player", 0, 0, 0, 50, 0},
        {"thirty cats, the largest total, a six-digit day", 0, 0, 999999, INT64_MAX, 30},
        {"the base form near the top", top - 1, 0, 100, 1'000'000'000, 3},
        {"form 1 near the top", top - 1, 1, 1000, 1'000'000'000, 3},
        {"form 2 near the top", top - 1, 2, 10000, 1'000'000'000, 3},
        {"form 3 at level 49, a seven-digit feed price", 454, 3, 100, 1'000'000'000, 3},
        {"form 3 near the top, the largest feed price", top - 1, 3, 100000, 1'000'000'000, 3},
        {"form 3 at the top level", top, 3, 999999, INT64_MAX, 30},
    };
    for (const State& s : states) {
        std::vector<fieldtest::Cat> whites, greys, blues;
        // Deals the cats out in turn with 2, 3 and 4 stars, full for each kind. Every fifth is a
        // catgirl: with 30 cats that is six, two of each kind.
        for (int i = 0; i < s.cats; ++i)
            (i % 3 == 0 ? whites : i % 3 == 1 ? greys : blues).push_back({i % 3 + 2, 0, i % 5 == 0});
        auto r = record(s.total, {{1, whites}, {2, greys}, {3, blues}});
        r.growUp = s.growUp;
        r.拟态 = s.form;
        r.总游戏时间 = s.day;
        r.分数时间 = 59;
        // The distance of s from the start of the array is its index, so the pictures are 0.png to
        // 7.png in the order of the states. This needs s to be a reference, not a copy.
        std::string shot = (dir / (std::to_string(&s - states) + ".png")).string();
        start(r, 0, "wait 3\nscreenshot " + shot + "\n");
        // Runs past the three frames the script waits, so that the screenshot gets taken.
        game->frames(6);
        Measure m(mj(), *game);
        std::string what = s.what;

        // Labels inside their frames.
        const std::pair<const char*, const char*> framed[] = {
            {"biaoti/xianshi", "biaoti"},
            {"biaoti/Text", "biaoti"},
            {"ziyuanshuliang/text", "ziyuanshuliang"},
            {"maoshuliang/text", "maoshuliang"},
            {"store/baimao/Text", "store/baimao/Text"},
            {"store/heimao/Text", "store/heimao/Text"},
            {"store/lanmao/Text", "store/lanmao/Text"},
            {"store/hongmao/Text", "store/hongmao/Text"},
            {"store/chuzheng/Text", "store/chuzheng/Text"},
            {"store/jumaoshiyong/Text", "store/jumaoshiyong/Text"},
        };
        for (auto [label, frame] : framed) {
            Box text = textOf(m.at(label)), box = frameOf(m.at(frame));
            // Without this check, a label that drew nothing would pass the next one.
            ASSERT_FALSE(text.empty()) << what << ": " << label << " was drawn";
            EXPECT_TRUE(text.inside(box))
                << what << ": " << label << " " << text << " leaves " << frame << " " << box;
        }
        for (const char* button : {"baimao", "heimao", "lanmao", "hongmao", "chuzheng", "jumaoshiyong"}) {
            // The price has to fit the pill as well as its own frame, because the pill is painted
            // into the button's sprite and has no node to measure.
            engine::Node& b = m.at(std::string("store/") + button);
            Box text = textOf(*b.findChild("Text")), pill = pillOf(b);
            EXPECT_TRUE(text.inside(pill))
                << what << ": " << button << "'s price " << text << " leaves its pill " << pill;
        }
        // Compares the drawn text and not the frames, since both labels lie within the same title
        // panel.
        EXPECT_FALSE(textOf(m.at("biaoti/xianshi")).meets(textOf(m.at("biaoti/Text"))))
            << what << ": the day meets the minutes";

        // The orange cat clear of the HUD.
        Box cat = m.orangeCat();
        // The cat must stay clear of each panel's whole frame, not just of the text in it.
        for (const char* hud :
             {"biaoti", "ziyuanshuliang", "maoshuliang", "lingdang", "meirilibao", "kanguanggao",
              "菜单/anniu_shezhi", "菜单/anniu_renwu", "菜单/anniu_choujiang", "菜单/anniu_shengjie",
              "菜单/anniu_tansuo", "菜单/anniu_tanqiu", "store"})
            EXPECT_FALSE(cat.meets(frameOf(m.at(hud))))
                << what << ": the orange cat " << cat << " meets " << hud << " " << frameOf(m.at(hud));
        // Ends this game before the next state starts its own.
        game.reset();
    }
}

} // namespace
