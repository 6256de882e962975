// Rewarded videos through the local stand-in, as the player meets them: watched to the end, closed
// early, asked for twice, refused, rewarded late; and when the reports reach the game.
#include "AdScene.h"

#include "engine/ui/PointerGate.h"

using namespace ad_scene;

namespace {

// Drives rewarded videos in a simulated scene and checks what the game is paid. A typical test
// builds an AdScene, picks a scripted outcome where the default will not do, loads a video, shows
// it with a type number and moves time on by frames or seconds. Reports are handed over during
// those frames and end up in the list behind types(). A reward adds its type there and a close
// adds 0, so {5, 0} reads as paid 5, then closed.
TEST(RewardedVideo, WatchedToTheEndPaysTheShownTypeOnceThenCloses) {
    AdScene s;
    ASSERT_TRUE(s.loadVideo());
    ASSERT_TRUE(s.video().showVideo(5));
    EXPECT_FALSE(s.video().已加载) << "the shown video is used up";
    s.seconds(4.8);
    EXPECT_TRUE(s.game().paid.empty()) << "nothing before the end";
    ASSERT_NE(s.local().overlay(), nullptr);
    s.seconds(0.4);
    EXPECT_EQ(s.game().types(), (std::vector<int>{5, 0}));
    EXPECT_EQ(s.local().overlay(), nullptr);
    EXPECT_EQ(s.scene->find("广告视频"), nullptr) << "the overlay is gone";
    EXPECT_FALSE(s.video().播放中);
    s.seconds(0.5);
    EXPECT_TRUE(s.video().已加载) << "the next video is preloaded";
    EXPECT_EQ(s.game().types(), (std::vector<int>{5, 0})) << "paid once";
}

TEST(RewardedVideo, TheOverlayTakesEveryTouchAndItsCloseButtonEndsItUnpaid) {
    AdScene s;
    s.tap({0, 0});
    ASSERT_EQ(s.buys, 1) << "the game's button works before the video";
    ASSERT_TRUE(s.loadVideo());
    ASSERT_TRUE(s.video().showVideo(2));
    s.seconds(1);
    s.tap({0, 0});
    EXPECT_EQ(s.buys, 1) << "the game's button is under the overlay";
    // The finger stays down across a frame because the gate is read while the touch is in
    // progress.
    s.down(s.pixel({0, 0}));
    s.frame();
    EXPECT_TRUE(s.scene->service<engine::ui::PointerGate>()->taken()) << "world touch code keeps off too";
    s.up(s.pixel({0, 0}));
    s.frame();
    s.tap(AdScene::kClose);
    s.frame();
    EXPECT_EQ(s.game().types(), (std::vector<int>{0})) << "closed early: a close report only";
    EXPECT_FALSE(s.video().播放中);
    EXPECT_EQ(s.scene->find("广告视频"), nullptr);
    // One second had passed before the close, so six more run well past the 5-second length; an
    // end timer left running would have paid type 2 by now.
    s.seconds(6);
    EXPECT_EQ(s.game().types(), (std::vector<int>{0})) << "no reward turns up later";
    s.tap({0, 0});
    EXPECT_EQ(s.buys, 2) << "the game takes touches again";
}

TEST(RewardedVideo, ARequestWhileAVideoShowsIsDropped) {
    struct Case {
        StandInOutcome outcome;
        // Zero sends the second request before the frame that delivers the first video's reports,
        // so a video must count as showing from the request itself.
        int framesBetween; // frames between the two requests
        double watch;      // seconds until both reports are in
    } cases[] = {
        {StandInOutcome::Watch, 30, 5.5},
        {StandInOutcome::Reward, 0, 0.2},
        {StandInOutcome::Close, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tovrel::StandInScript::name(c.outcome));
        AdScene s;
        s.local().script.outcome = c.outcome;
        ASSERT_TRUE(s.loadVideo());
        ASSERT_TRUE(s.video().showVideo(1));
        s.frames(c.framesBetween);
        EXPECT_FALSE(s.video().showVideo(5));
        EXPECT_EQ(s.video().类型, 1) << "a dropped request changes nothing";
        s.seconds(c.watch);
        std::vector<int> expected =
            c.outcome == StandInOutcome::Close ? std::vector<int>{0} : std::vector<int>{1, 0};
        EXPECT_EQ(s.game().types(), expected);
        EXPECT_TRUE(s.video().showVideo(5)) << "once it has ended, the player can ask again";
    }
}

TEST(RewardedVideo, AVideoThatCannotBeShownPaysNothingAndThePlayerCanAskAgain) {
    struct Case {
        const char* name;
        StandInOutcome outcome;
        bool load;
    } cases[] = {
        {"show refused", StandInOutcome::ShowFails, true},
        {"load failed", StandInOutcome::LoadFails, true},
        {"never loaded", StandInOutcome::Reward, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdScene s;
        s.local().script.outcome = c.outcome;
        if (c.load) {
            // Asked for directly rather than through the asserted helper, because the failing case
            // has to carry on without a loaded video.
            s.video().loadVideo();
            s.seconds(0.5);
        }
        EXPECT_EQ(s.video().已加载, c.outcome != StandInOutcome::LoadFails && c.load);
        s.video().showVideo(3);
        s.seconds(6);
        EXPECT_TRUE(s.game().paid.empty());
        EXPECT_FALSE(s.video().播放中);
        EXPECT_EQ(s.scene->find("广告视频"), nullptr);

        // The same scene is used again, so state left behind by the failed attempt would block
        // this request or pay type 3 instead of 4.
        s.local().script.outcome = StandInOutcome::Reward;
        ASSERT_TRUE(s.loadVideo());
        ASSERT_TRUE(s.video().showVideo(4));
        s.frame();
        EXPECT_EQ(s.game().types(), (std::vector<int>{4, 0}));
    }
}

TEST(RewardedVideo, ALateRewardPaysTheTypeOfTheVideoThatWasShown) {
    AdScene s;
    s.local().script.outcome = StandInOutcome::DelayedReward;
    s.local().script.rewardDelay = 1.5f;
    ASSERT_TRUE(s.loadVideo());
    ASSERT_TRUE(s.video().showVideo(2));
    s.frame();
    ASSERT_EQ(s.game().types(), (std::vector<int>{0})) << "closed first, the reward still to come";
    ASSERT_FALSE(s.video().播放中);

    // The player asks for another video before the first one's reward arrives.
    s.local().script.outcome = StandInOutcome::Close;
    ASSERT_TRUE(s.loadVideo());
    ASSERT_TRUE(s.video().showVideo(5));
    // Two seconds outlast the 1.5-second delay. The list then reads: close of the first video,
    // close of the second, late reward of the first.
    s.seconds(2);
    EXPECT_EQ(s.game().types(), (std::vector<int>{0, 0, 2}));
    // The field already holds the newer request when the reward lands, so the type to pay has to
    // be kept with the shown video and not read from there.
    EXPECT_EQ(s.game().paid.back().类型then, 5) << "paid 2 although 5 was requested last";
}

TEST(RewardedVideo, APaymentThatFailsShowsTheTip) {
    AdScene s;
    s.local().script.outcome = StandInOutcome::Reward;
    s.game().failOn = 3;
    ASSERT_TRUE(s.loadVideo());
    s.video().showVideo(3);
    s.frame();
    EXPECT_EQ(s.game().types(), (std::vector<int>{0}));
    ASSERT_EQ(s.roster().tips.size(), 1u);
    EXPECT_EQ(s.roster().tips[0], "执行失败the lottery is closed") << "the tip carries the error's text";
}

TEST(RewardedVideo, ReportsReachTheGameInALaterFrameOnTheMainThread) {
    AdScene s;
    s.local().script.outcome = StandInOutcome::Reward;
    ASSERT_TRUE(s.loadVideo());
    // Read between frames: the payment is expected to carry this same number, since it is made
    // while the very next frame runs.
    uint64_t asked = s.scene->time().frameCount;
    ASSERT_TRUE(s.video().showVideo(1));
    EXPECT_TRUE(s.game().paid.empty()) << "nothing is paid inside the request";
    s.frame();
    ASSERT_EQ(s.game().types(), (std::vector<int>{1, 0}));
    for (const Payment& p : s.game().paid) {
        EXPECT_EQ(p.thread, std::this_thread::get_id());
        EXPECT_EQ(p.frame, asked) << "delivered in the frame after the request";
    }
}

// An SDK that answers from its own thread: its reports wait for the next frame.
TEST(RewardedVideo, ReportsSentFromAnotherThreadWaitForTheFrame) {
    AdScene s;
    tovrel::AdEvent loaded;
    loaded.kind = tovrel::AdEvent::Kind::RewardedLoaded;
    std::thread sdk([sink = s.ads().sink(), loaded] {
        for (int i = 0; i < 100; ++i)
            sink(loaded);
    });
    // Joining first means all 100 reports have been sent, so the flag is false because they are
    // waiting and not because the thread is slow.
    sdk.join();
    EXPECT_FALSE(s.video().已加载);
    s.frame();
    EXPECT_TRUE(s.video().已加载);
}

} // namespace
