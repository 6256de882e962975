// The stand-in's video overlay as the player sees it: drawn over the main screen mid-video, with
// the picture moving, the bar filling and the countdown running down.
#include "AdScene.h"

#include "platform/LocalVideoOverlay.h"

#include <filesystem>

using namespace ad_scene;

namespace {

const std::filesystem::path kShots = std::filesystem::temp_directory_path() / "tovrel-platform";

// A main screen to draw over: the ground, two cats and the store's orange button.
void mainScreen(AdScene& s) {
    auto sprite = [](const std::string& name, const std::string& file, Vec2 at, int ppu) {
        return J{{"name", name},
                 {"position", {at.x, at.y, 0}},
                 {"components", J::array({comp("SpriteRenderer",
                                               {{"sprite", "sprites/" + file}, {"pixelsPerUnit", ppu}})})}};
    };
    s.load({{"nodes", J::array({{{"name", "Main Camera"},
                                 {"position", {0, 0, -10}},
                                 {"components", J::array({comp("Camera", {{"orthographicSize", 9.6}})})}},
                                sprite("ground", "map/ground", {0, 0}, 100),
                                sprite("cat1", "cats/white_idle", {-2, 1}, 200),
                                sprite("cat2", "cats/blue_idle", {2, -2}, 200)})}});
}

// Pixels of the picture area (the video's screen) that differ between two drawn frames.
int changedInPicture(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

std::vector<uint32_t> picture(AdScene& s) {
    std::vector<uint32_t> out;
    Vec2 lo = s.pixel({-428, 318}), hi = s.pixel({428, -142});
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); y += 2)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); x += 2)
            out.push_back(s.Harness::pixel(x, y));
    return out;
}

uint32_t at(AdScene& s, Vec2 canvas) {
    Vec2 p = s.pixel(canvas);
    return s.Harness::pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

int brightness(uint32_t c) {
    return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
}

TEST(VideoOverlay, DrawnOverTheMainScreenMidVideo) {
    AdScene s(false, mainScreen, 540, 960);
    std::filesystem::create_directories(kShots);
    ASSERT_TRUE(s.save((kShots / "main_before_video.png").string()));
    const Vec2 corner{-500, -900};
    uint32_t before = at(s, corner);

    ASSERT_TRUE(s.loadVideo());
    ASSERT_TRUE(s.video().showVideo(5));
    auto& video = s.get<tovrel::LocalVideoOverlay>("广告视频");
    auto until = [&](float t) {
        while (video.已播放 < t)
            s.frame();
    };
    until(1.3f);
    auto early = picture(s);
    until(2.5f);
    ASSERT_TRUE(s.save((kShots / "video_overlay_mid.png").string()));

    EXPECT_LT(brightness(at(s, corner)), brightness(before) / 2) << "the game is dimmed behind the video";
    // Half-way: the bar is pink up to the middle and cream beyond it.
    EXPECT_TRUE(testing_engine::near(at(s, {-80, -232}), 0xff6f91, 12));
    EXPECT_TRUE(testing_engine::near(at(s, {80, -232}), 0xffe3b8, 12));
    EXPECT_GT(changedInPicture(early, picture(s)), 500) << "the cat and the ball have moved";
    EXPECT_EQ(s.node("广告视频/倒计时").getComponent<engine::ui::Text>()->text(), "剩余 3 秒");
    EXPECT_TRUE(testing_engine::near(at(s, AdScene::kClose + Vec2{-90, 0}), 0xff6f91, 24))
        << "the close button";
}

} // namespace
