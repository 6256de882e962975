// The travelling wave of a label's characters: how one character rises and falls, which characters
// take part and when the wave moves on, rests and starts again; and a drawn label mid-wave.
#include "UiScene.h"

#include "services/FontBeat.h"

using namespace ui_scene;
using engine::render::TextMesh;
using tovrel::FontBeat;

namespace {

// n characters in a row, each quad one unit wide with its bottom at y = 0.
TextMesh flatMesh(int n) {
    TextMesh m;
    for (int k = 0; k < n; ++k) {
        float x = static_cast<float>(k);
        for (engine::Vec2 p : {engine::Vec2{x, 1}, {x + 1, 1}, {x + 1, 0}, {x + 1, 0}, {x, 0}, {x, 1}})
            m.vertices.push_back({p, engine::Color::white(), {}});
        m.pages.push_back(0);
    }
    return m;
}

// How far each character was raised in a drawn mesh.
std::vector<float> raised(const TextMesh& m) {
    std::vector<float> out;
    for (size_t v = 4; v < m.vertices.size(); v += 6)
        out.push_back(m.vertices[v].position.y);
    return out;
}

struct Beat : ::testing::Test {
    engine::Scene scene;
    FontBeat& beat = scene.createNode("label").addComponent<FontBeat>();
    void SetUp() override {
        beat.是否跳动 = true;
        beat.Speed = 2;
        beat.Magnitude = 3;
        beat.暂停时间 = 0.1f;
        beat.突发时间 = 0.5f;
    }
    // One frame's rebuild of a fresh copy of the label's mesh.
    std::vector<float> rebuild(int characters = 12) {
        TextMesh m = flatMesh(characters);
        beat.UpdateBeat();
        beat.modifyMesh(m);
        return raised(m);
    }
    void frame() {
        scene.time().time += 1.0 / 60;
        scene.runUpdate();
    }
};

TEST_F(Beat, ACharacterRisesForMagnitudeRebuildsAndFallsBack) {
    beat.EndIndex = 1;
    std::vector<float> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(rebuild()[0]);
    EXPECT_EQ(first, (std::vector<float>{0, 2, 4, 6, 4, 2, 0, 0}));

    // A second draw in the same frame shows the same wave without moving it on.
    TextMesh again = flatMesh(12);
    beat.modifyMesh(again);
    EXPECT_EQ(raised(again)[0], 0);
}

TEST_F(Beat, OnlyCharactersInTheWindowMove) {
    beat.StartIndex = 2;
    beat.EndIndex = 5;
    rebuild();
    std::vector<float> y = rebuild();
    EXPECT_EQ(y, (std::vector<float>{0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(beat.控制键.size(), 3u);

    beat.EndIndex = 10;
    EXPECT_EQ(rebuild(3).size(), 3u) << "a short label has no characters past its end";
    EXPECT_EQ(beat.控制键.count(5), 0u);

    beat.是否跳动 = false;
    EXPECT_EQ(rebuild(), std::vector<float>(12, 0.0f)) << "beating off draws the label unchanged";
}

TEST_F(Beat, TheWaveGrowsToTenCharactersRestsAndStartsAgain) {
    std::vector<std::pair<double, int>> changes; // (time, EndIndex)
    size_t keysAtRestart = 99;
    int last = beat.EndIndex;
    for (int f = 0; f < 200; ++f) {
        frame();
        if (beat.EndIndex != last) {
            changes.emplace_back(scene.time().time, last = beat.EndIndex);
            if (changes.size() == 12) keysAtRestart = beat.控制键.size();
        }
        if (beat.EndIndex > 0) rebuild();
    }
    ASSERT_GE(changes.size(), 12u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(changes[i].second, i + 1);
    EXPECT_NEAR(changes[1].first - changes[0].first, 0.1, 1.5 / 60) << "one more every pause";
    EXPECT_EQ(changes[10].second, 0) << "after one more pause the wave ends";
    EXPECT_NEAR(changes[10].first - changes[9].first, 0.2, 2.5 / 60);
    EXPECT_EQ(changes[11].second, 1) << "and starts again after the rest";
    EXPECT_NEAR(changes[11].first - changes[10].first, 0.5, 1.5 / 60);
    EXPECT_EQ(keysAtRestart, 0u) << "the new wave starts from a clean slate";
}

TEST_F(Beat, StartingTheBeatRunsOneWaveFromTheFirstCharacter) {
    beat.是否跳动 = false;
    frame();
    for (int i = 0; i < 20; ++i)
        frame();
    beat.开启跳动();
    EXPECT_TRUE(beat.是否跳动);
    EXPECT_EQ(beat.EndIndex, 1);
    beat.开启跳动();             // twice: still one wave, at the usual pace
    for (int i = 0; i < 15; ++i) // two pauses of 0.1 s, each resuming on the frame after it ends
        frame();
    EXPECT_EQ(beat.EndIndex, 3);
}

TEST(BeatDrawn, ALabelMidWave) {
    const int w = 540, h = 960;
    Harness hs(w, h);
    hs.installGame();
    J label = box("title", {0, 300}, {1060, 200},
                  J::array({comp("Text", {{"text", "喵星人大冒险开始啦"},
                                          {"fontSize", 110},
                                          {"alignment", "MiddleCenter"},
                                          {"color", "#4a3428"},
                                          {"wrap", false}}),
                            comp("FontBeat", {{"是否跳动", true},
                                              {"暂停时间", 0.06},
                                              {"突发时间", 1.0},
                                              {"Speed", 5},
                                              {"Magnitude", 10}})}));
    J back = box("back", {0, 0}, {1080, 1920}, J::array({comp("Image", {{"color", "#fff6e6"}})}));
    hs.load({{"nodes", J::array({canvas(J::array({back, label}))})}});
    hs.frames(30);
    auto& text = hs.get<engine::ui::Text>("ui/title");
    const TextMesh& drawn = text.drawnMesh();
    ASSERT_EQ(drawn.characterCount(), 9);
    auto& beat = hs.get<FontBeat>("ui/title");
    ASSERT_GE(beat.EndIndex, 4);
    ASSERT_LE(beat.EndIndex, 8);
    // Characters that joined are raised by their own step of the wave; the rest sit on the line.
    float lineY = drawn.vertices[6 * 8 + 4].position.y;
    int up = 0;
    for (int k = 0; k < beat.EndIndex; ++k) {
        float dy = drawn.vertices[6 * k + 4].position.y - lineY;
        EXPECT_GE(dy, 0) << k;
        EXPECT_LE(dy, 50.01f) << k;
        up += dy > 0;
    }
    EXPECT_GE(up, 3) << "several characters in the air at once";
    EXPECT_TRUE(hs.save("/tmp/tovrel-fontbeat.png"));
}

} // namespace
