// One description per component class: scene data read through it keeps what it cannot use, the dump
// follows its order, and a derived class adds to its base's fields.
#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/FieldsJson.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that one describe() per component class drives both reading scene data and dumping state.
// Text is parsed, configure() walks the description in order to fill the members, and dump() walks
// it again to write the entries flagged for it. Sample covers each kind of field plus custom
// steps, while Quiet, Louder and SameAsQuiet cover inheritance. Order matters inside describe(): a
// step sees what the entries before it have read.
struct Sample : ComponentOf<Sample> {
    static constexpr const char* kTypeName = "Sample";
    int count = 3;
    float speed = 1.5f;
    bool on = true;
    std::string label = "a";
    Vec2 size{1, 2};
    Color tint = Color::white();
    std::vector<std::string> names{"x"};
    NodeRef other;
    int doubled = 0;
    static void describe(FieldList<Sample>& f) {
        f.field("count", &Sample::count, kSceneData | kDumped)
            .field("speed", &Sample::speed, kSceneData)
            .field("on", &Sample::on, kSceneData | kDumped)
            .field("label", &Sample::label, kSceneData)
            .field("size", &Sample::size, kSceneData)
            .field("tint", &Sample::tint, kSceneData)
            .field("names", &Sample::names, kSceneData)
            .field("other", &Sample::other, kSceneData | kDumped);
        // A step of its own sees the fields read before it.
        f.read([](Sample& s, const nlohmann::json&, ConfigContext&) { s.doubled = s.count * 2; });
        // The dump callback fills the value of the single key named here; it reads the stored
        // doubled, so it shows the count at configure time.
        f.write("twice", [](const Sample& s, nlohmann::ordered_json& out) { out = s.doubled; });
        // Unlike write, this callback gets the whole output object and may add any number of keys,
        // or none: "lit" is absent when on is false.
        f.extend([](const Sample& s, nlohmann::ordered_json& out) {
            if (s.on) out["lit"] = true;
        });
    }
};

struct Quiet : ComponentOf<Quiet> {
    static constexpr const char* kTypeName = "Quiet";
    float level = 0;
    static void describe(FieldList<Quiet>& f) { f.field("level", &Quiet::level, kSceneData); }
};

struct Louder : ComponentOf<Louder, Quiet> {
    static constexpr const char* kTypeName = "Louder";
    int extra = 0;
    static void describe(FieldList<Louder>& f) {
        // Takes in the base's entries first, then adds its own. Each entry keeps its own flags, so
        // level is read but stays out of the dump.
        f.inherit<Quiet>().field("extra", &Louder::extra, kSceneData | kDumped);
    }
};

// Adds nothing of its own, so it reads as its base does.
struct SameAsQuiet : ComponentOf<SameAsQuiet, Quiet> {
    static constexpr const char* kTypeName = "SameAsQuiet";
};

struct Fields : ::testing::Test {
    Scene scene;
    Node& self = scene.createNode("self");
    Node& target = scene.createNode("target");

    // Adds a new T to the same node on each call, so each case starts from the member defaults and
    // not from what the last case set. The text must be valid JSON, because nlohmann's parse
    // throws otherwise.
    template <class T> T& configured(const char* text) {
        T& c = self.addComponent<T>();
        ConfigContext ctx(scene, self);
        json::configure(c, nlohmann::json::parse(text), ctx);
        return c;
    }
};

TEST_F(Fields, SceneDataSetsWhatItCanAndKeepsTheRest) {
    struct Case {
        const char* data;
        int count;
        float speed;
        bool on;
        std::string label;
        float sizeX;
        std::vector<std::string> names;
        bool linked;
    };
    const Case cases[] = {
        {R"({})", 3, 1.5f, true, "a", 1, {"x"}, false},
        {R"({"count": 7, "speed": 2, "on": false, "label": "b", "size": [4, 5], "names": ["p", "q"],
             "other": "target"})",
         7,
         2.0f,
         false,
         "b",
         4,
         {"p", "q"},
         true},
        // Wrong types keep the field; a fraction for an int is cut; a list keeps only its text.
        {R"({"count": "7", "speed": "fast", "on": 1, "label": 5, "size": [4], "names": "p", "other": 3})",
         3,
         1.5f,
         true,
         "a",
         1,
         {"x"},
         false},
        {R"({"count": 2.9, "names": ["p", 4, "q"]})", 2, 1.5f, true, "a", 1, {"p", "q"}, false},
        {R"([1, 2])", 3, 1.5f, true, "a", 1, {"x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Sample& s = configured<Sample>(c.data);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.on, c.on);
        EXPECT_EQ(s.label, c.label);
        EXPECT_EQ(s.size.x, c.sizeX);
        EXPECT_EQ(s.names, c.names);
        EXPECT_EQ(s.other.get(), c.linked ? &target : nullptr);
        // Holds for data that sets nothing too: {} and [1, 2] both leave count at 3 and give 6, so
        // the custom read step runs whatever the data holds.
        EXPECT_EQ(s.doubled, 2 * c.count);
    }
}

TEST_F(Fields, DumpFollowsTheDescriptionsOrder) {
    Sample& s = configured<Sample>(R"({"count": 4, "other": "target"})");
    // speed, label, size, tint and names are read but lack the dump flag, so they do not appear;
    // twice is 4 * 2 = 8.
    EXPECT_EQ(json::dump(s).dump(), R"({"count":4,"on":true,"other":"target","twice":8,"lit":true})");
    s.on = false;
    // An empty reference is dumped as null and its key stays, whereas "lit" drops out altogether.
    s.other.reset();
    EXPECT_EQ(json::dump(s).dump(), R"({"count":4,"on":false,"other":null,"twice":8})");
    // A class with nothing to dump gives JSON null, not an empty object.
    EXPECT_TRUE(json::dump(configured<Quiet>("{}")).is_null());
}

TEST_F(Fields, DerivedClassesReadTheirBasesFieldsToo) {
    Louder& l = configured<Louder>(R"({"level": 0.5, "extra": 2})");
    EXPECT_EQ(l.level, 0.5f);
    EXPECT_EQ(l.extra, 2);
    EXPECT_EQ(json::dump(l).dump(), R"({"extra":2})");
    EXPECT_EQ(configured<SameAsQuiet>(R"({"level": 0.25})").level, 0.25f);
}

} // namespace
