// Pointer routing through the UI: what gets down, up, click, enter and exit, in which order, and
// what the world may still see.
#include "render/Harness.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

using namespace testing_engine;

namespace {

// Recorders are made by the scene loader and can't be handed a log, so they write through this
// pointer. Fixture sets it; while it is null, events go unrecorded.
std::vector<std::string>* gLog = nullptr;

// Writes every pointer event it gets as "<node>:<event>".
class Recorder : public ComponentOf<Recorder, ui::PointerReceiver> {
public:
    static constexpr const char* kTypeName = "Recorder";
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onPointerEnter(const PointerEvent&) override { note("enter"); }
    void onPointerExit(const PointerEvent&) override { note("exit"); }

private:
    void note(const char* e) {
        if (gLog) gLog->push_back(node().name() + ":" + e);
    }
};

// Lets the pointer through the left half of its node.
class LeftHole : public ComponentOf<LeftHole, ui::RaycastFilter> {
public:
    static constexpr const char* kTypeName = "LeftHole";
    // Local x is 0 at the node's centre, so the centre line itself still counts as a hit.
    bool isRaycastLocationValid(const ui::UiHit& hit) override { return hit.local.x >= 0; }
};

using J = nlohmann::json;

J comp(const std::string& type, J fields = J::object()) {
    fields["type"] = type;
    return fields;
}

nlohmann::json box(const std::string& name, Vec2 pos, Vec2 size, nlohmann::json comps,
                   nlohmann::json children = nlohmann::json::array()) {
    // The transform and the image go in front of the caller's components, in that order; comps
    // must therefore be an array.
    comps.insert(comps.begin(), comp("RectTransform", {{"size", {size.x, size.y}}}));
    comps.insert(comps.begin() + 1, comp("Image", {{"color", "#ffffff"}}));
    return {{"name", name}, {"position", {pos.x, pos.y, 0}}, {"components", comps}, {"children", children}};
}

struct Fixture {
    // The window matches the canvas's 1080x1920 reference, so the scale is 1 and canvas units
    // equal pixels.
    Harness h{1080, 1920};
    std::vector<std::string> log;
    int clicks = 0;

    Fixture() {
        gLog = &log;
        // The scene below names these types and the "Test.clicked" binding, so they are registered
        // before it loads.
        h.registry.add<Recorder>();
        h.registry.add<LeftHole>();
        // The lambda holds this, so a Fixture must stay where it was built.
        h.bindings.add("Test.clicked", [this](Node&, const nlohmann::json&) { ++clicks; });
        // Canvas centre (0, 0) is pixel (540, 960); y runs up.
        J onClick = J::array({J{{"op", "Test.clicked"}}});
        J label{{"name", "label"},
                {"components",
                 J::array({comp("RectTransform", {{"size", {200, 60}}}), comp("Text", {{"text", "按"}})})}};
        J button =
            box("button", {0, 0}, {300, 120},
                J::array({comp("Button", {{"onClick", onClick}}), comp("Recorder")}), J::array({label}));
        J rec = J::array({comp("Recorder")});
        // Later children are drawn over earlier ones. "under" spans x -150 to 150 and "over" -100
        // to 200, which leaves "under" alone from -150 to -100.
        nlohmann::json ui{
            {"name", "ui"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             J::array({button, box("plain", {0, 400}, {200, 200}, rec),
                       box("under", {0, -400}, {300, 300}, rec), box("over", {50, -400}, {300, 300}, rec),
                       box("holey", {0, 700}, {400, 200}, J::array({comp("LeftHole")}))})}};
        // Listed first in the scene but with the higher sorting order, so canvas order and scene
        // order disagree.
        nlohmann::json top{{"name", "top"},
                           {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
                           {"children", J::array({box("cover", {-300, -400}, {200, 200}, rec)})}};
        h.load({{"nodes", J::array({top, ui})}});
        h.frame();
    }
    // log is destroyed before h, so the pointer is cleared first; an event sent while the scene is
    // torn down then finds null instead of a dead vector.
    ~Fixture() { gLog = nullptr; }
    // Turns canvas units into pixels for the 1080x1920 window: px(100, 20) is (640, 940).
    static Vec2 px(float x, float y) { return {540 + x, 960 - y}; }
    void tap(Vec2 p) {
        h.down(p);
        h.frame();
        h.up(p);
        h.frame();
    }
    ui::PointerGate& gate() { return *h.scene->service<ui::PointerGate>(); }
};

using Log = std::vector<std::string>;

TEST(Pointer, UpComesBeforeClickAndExitLast) {
    Fixture f;
    f.tap(Fixture::px(100, 20));
    // Releasing ends the hover too, so the exit arrives without a move.
    EXPECT_EQ(f.log, (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
    EXPECT_EQ(f.clicks, 1);
    // The label on the button is hit first, but the button is what takes the events.
    f.log.clear();
    f.tap(Fixture::px(0, 0));
    EXPECT_EQ(f.log, (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
    EXPECT_EQ(f.clicks, 2);
}

TEST(Pointer, LeavingWhileHeldIsNoClick) {
    Fixture f;
    f.h.down(Fixture::px(0, 0));
    f.h.frame();
    f.h.move(Fixture::px(0, 250)); // over nothing
    f.h.frame();
    EXPECT_EQ(f.log.back(), "button:exit");
    f.h.move(Fixture::px(0, 400)); // over another element: it sees the pointer come in, not a press
    f.h.frame();
    f.h.up(Fixture::px(0, 400));
    f.h.frame();
    // The release goes to the element that took the press, though the pointer is over "plain" by
    // then; that one sees only enter and exit. The click is lost because the two ends differ.
    EXPECT_EQ(f.log,
              (Log{"button:enter", "button:down", "button:exit", "plain:enter", "button:up", "plain:exit"}));
    EXPECT_EQ(f.clicks, 0);
    // A press that starts outside and ends on the button is no click either.
    f.log.clear();
    f.h.down(Fixture::px(450, 0));
    f.h.frame();
    f.h.move(Fixture::px(0, 0));
    f.h.frame();
    f.h.up(Fixture::px(0, 0));
    f.h.frame();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "button:down"), 0);
}

TEST(Pointer, UiTakesThePointerBeforeTheWorld) {
    Fixture f;
    f.h.move(Fixture::px(450, 0));
    f.h.frame();
    EXPECT_FALSE(f.gate().taken());
    EXPECT_FALSE(ui::isPointerOverUI(*f.h.scene));
    f.h.down(Fixture::px(0, 0));
    f.h.frame();
    EXPECT_TRUE(f.gate().overUI);
    EXPECT_TRUE(ui::isPointerOverUI(*f.h.scene));
    // Dragged off the UI and released over the world: the press stays the UI's to the end.
    f.h.move(Fixture::px(450, 0));
    f.h.frame();
    // taken() still holds with overUI false, because the press began on the UI.
    EXPECT_FALSE(f.gate().overUI);
    EXPECT_TRUE(f.gate().taken());
    f.h.up(Fixture::px(450, 0));
    f.h.frame();
    // pressOnUI lasts through the frame of the release, so world code can still tell that this
    // release isn't its own. One frame later it is gone.
    EXPECT_TRUE(f.gate().pressOnUI);
    f.h.frame();
    EXPECT_FALSE(f.gate().taken());
    // A group that does not block lets the pointer through to the world.
    auto& group = f.h.node("ui/button").addComponent<ui::CanvasGroup>();
    group.blocksRaycasts = false;
    f.h.down(Fixture::px(0, 0));
    f.h.frame();
    EXPECT_FALSE(f.gate().taken());
    EXPECT_EQ(f.clicks, 0);
}

TEST(Pointer, ARestingPointerSeesPanelsComeAndGoUnderIt) {
    Fixture f;
    f.h.move(Fixture::px(0, 400));
    f.h.frame();
    EXPECT_TRUE(f.gate().overUI);
    // Nothing moves but the panel: closed, then opened again, then another laid over it.
    f.h.node("ui/plain").setActive(false);
    f.h.frame();
    EXPECT_FALSE(f.gate().overUI);
    // A second frame with the panel closed: the answer must hold, not only change once.
    f.h.frame();
    EXPECT_FALSE(f.gate().overUI);
    f.h.node("ui/plain").setActive(true);
    f.h.frame();
    EXPECT_TRUE(f.gate().overUI);
    // The cover is 200 by 200 like "plain" and on the higher canvas, so it hides "plain"
    // completely.
    f.h.node("top/cover").setLocalPosition({0, 400, 0});
    f.h.down(Fixture::px(0, 400));
    f.h.frame();
    f.h.up(Fixture::px(0, 400));
    f.h.frame();
    // The whole log holds no "plain" entry: a pointer resting over an element without a press sets
    // overUI but sends no enter.
    EXPECT_EQ(f.log, (Log{"cover:enter", "cover:down", "cover:up", "cover:click", "cover:exit"}));
}

TEST(Pointer, TheTopmostElementWins) {
    Fixture f;
    f.tap(Fixture::px(100, -400)); // "over" is drawn after "under" where they overlap
    EXPECT_EQ(f.log.front(), "over:enter");
    f.log.clear();
    f.tap(Fixture::px(-250, -400)); // the higher canvas covers both, though it comes first in the scene
    EXPECT_EQ(f.log.front(), "cover:enter");
    f.log.clear();
    f.tap(Fixture::px(-120, -400)); // only "under" is here
    EXPECT_EQ(f.log.front(), "under:enter");
}

TEST(Pointer, DisabledButtonsAndFiltersHoldBackClicks) {
    Fixture f;
    auto& button = f.h.get<ui::Button>("ui/button");
    int code = 0;
    // A listener in code and the onClick from the scene both run on one click, so code and clicks
    // rise together.
    button.listeners.add([&] { ++code; });
    button.interactable = false;
    f.tap(Fixture::px(0, 0));
    EXPECT_EQ(f.clicks, 0);
    button.interactable = true;
    auto& group = f.h.node("ui").addComponent<ui::CanvasGroup>();
    group.interactable = false;
    f.tap(Fixture::px(0, 0));
    EXPECT_EQ(f.clicks, 0);
    group.interactable = true;
    f.tap(Fixture::px(0, 0));
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(code, 1);
    // The tint follows groups added, switched off and taken away after frames have run.
    auto& tint = f.h.get<ui::Image>("ui/button").tint;
    auto& own = f.h.node("ui/button").addComponent<ui::CanvasGroup>();
    own.interactable = false;
    f.h.frame();
    EXPECT_EQ(tint, button.disabledColor);
    // A group that is switched off has no say, although its interactable is still false.
    own.setEnabled(false);
    f.h.frame();
    EXPECT_EQ(tint, button.normalColor);
    own.setEnabled(true);
    own.interactable = true;
    // This ends the search for groups at the button, so the one on "ui" can't disable it.
    own.ignoreParentGroups = true;
    group.interactable = false;
    f.h.frame();
    EXPECT_EQ(tint, button.normalColor) << "its own group ignores the one above";
    // Without its own group the button answers to the one above again, which is still not
    // interactable. own must not be used after this.
    f.h.node("ui/button").removeComponent(own);
    f.h.frame();
    EXPECT_EQ(tint, button.disabledColor);
    group.interactable = true;
    f.h.frame();
    EXPECT_EQ(tint, button.normalColor);
    // The filter lets the left half of "holey" through to the world.
    f.h.move(Fixture::px(-100, 700));
    f.h.frame();
    EXPECT_FALSE(f.gate().overUI);
    f.h.move(Fixture::px(100, 700));
    f.h.frame();
    EXPECT_TRUE(f.gate().overUI);
}

TEST(Slider, ValuesClampAndChangesNotifyOnce) {
    Harness h(1080, 1920);
    h.load({{"nodes",
             {{{"name", "ui"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "s"},
                  {"components",
                   {{{"type", "RectTransform"}, {"size", {400, 60}}},
                    {{"type", "Image"}},
                    {{"type", "Slider"}, {"fillRect", "ui/s/fill"}, {"value", 0.5}}}},
                  {"children",
                   {{{"name", "fill"},
                     {"components",
                      {{{"type", "RectTransform"}, {"anchor", "stretch"}, {"size", {0, 0}}}}}}}}}}}}}}});
    auto& s = h.get<ui::Slider>("ui/s");
    std::vector<float> seen;
    s.listeners.add([&](float v) { seen.push_back(v); });
    struct Case {
        // NaN must come out as 0. It needs care because ordering comparisons with it are false, so
        // a plain clamp would let it through.
        float in, out;
    } cases[] = {{2, 1}, {-3, 0}, {0.25f, 0.25f}, {std::nanf(""), 0}, {0.75f, 0.75f}};
    for (const Case& c : cases) {
        s.setValue(c.in);
        EXPECT_FLOAT_EQ(s.value(), c.out) << c.in;
    }
    // The start value is 0.5 and each case differs from the one before, so there are five calls,
    // each with the clamped value.
    EXPECT_EQ(seen, (std::vector<float>{1, 0, 0.25f, 0, 0.75f}));
    s.setValue(0.75f);
    EXPECT_EQ(seen.size(), 5u); // no change, no call
    // The fill shows the value through its right anchor: 0.75 makes it three quarters of the
    // slider's width.
    EXPECT_FLOAT_EQ(h.get<ui::RectTransform>("ui/s/fill").anchorMax.x, 0.75f);
    // Dragging sets the value from the pointer, clamped past the ends.
    h.down({540 - 100, 960});
    h.frame();
    EXPECT_NEAR(s.value(), 0.25, 0.01);
    h.move({540 + 900, 960});
    h.frame();
    EXPECT_FLOAT_EQ(s.value(), 1);
    h.up({540 + 900, 960});
    h.frame();
    // The fields are set directly and take effect with setValue(): 3.6 is within the new range and
    // rounds to 4.
    s.wholeNumbers = true;
    s.maxValue = 10;
    s.setValue(3.6f);
    EXPECT_FLOAT_EQ(s.value(), 4);
}

TEST(InputField, WholeNumbersParseWithClearErrors) {
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* error;
    } cases[] = {{"42", 42, ""},
                 {" -7 ", -7, ""},
                 {"+3", 3, ""},
                 {"", std::nullopt, "no number given"},
                 {"1.5", std::nullopt, "\"1.5\" is not a whole number"},
                 {"abc", std::nullopt, "\"abc\" is not a whole number"},
                 {"--1", std::nullopt, "is not a whole number"},
                 {"99999999999", std::nullopt, "\"99999999999\" is out of range"}};
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(ui::parseWholeNumber(c.text, &err), c.value) << c.text;
        // The expected text only has to occur in the message, so a row may give just a part of it,
        // as "--1" does.
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " → " << err;
    }
}

TEST(InputField, TypingEditsAFocusedFieldUntilReturnOrATapElsewhere) {
    Harness h(1080, 1920);
    h.load(
        {{"nodes",
          {{{"name", "ui"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "field"},
               {"components",
                {{{"type", "RectTransform"}, {"size", {300, 80}}},
                 {{"type", "Image"}},
                 {{"type", "InputField"}, {"contentType", "integer"}, {"textComponent", "ui/field/text"}}}},
               {"children",
                {{{"name", "text"},
                  {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}}}}}}}});
    auto& field = h.get<ui::InputField>("ui/field");
    std::vector<std::string> ended;
    field.ended.add([&](const std::string& t) { ended.push_back(t); });
    h.key(SDLK_5);
    h.frame();
    EXPECT_EQ(field.text(), ""); // not focused yet
    h.down({540, 960});
    h.frame();
    h.up({540, 960});
    h.frame();
    EXPECT_TRUE(field.isFocused());
    // The field goes "-", "-1", ignores "a", then "-12", ignores a minus that isn't at the start,
    // "-123", and backspace leaves "-12".
    for (SDL_Keycode k : {SDLK_MINUS, SDLK_1, SDLK_a, SDLK_2, SDLK_MINUS, SDLK_3, SDLK_BACKSPACE}) {
        h.key(k);
        h.frames(2);
    }
    EXPECT_EQ(field.text(), "-12");
    EXPECT_EQ(*field.intValue(), -12);
    h.key(SDLK_RETURN);
    h.frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    field.focus();
    // The field covers pixels 390 to 690 by 920 to 1000, so this lands outside. The press alone
    // takes the focus away, and ended is called a second time.
    h.down({100, 100});
    h.frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

} // namespace
