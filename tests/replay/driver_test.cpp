// The replay driver: a watched battle runs frame by frame and ends as recorded, the panel stays
// released past its end, and without a replay the live panel and its pause reach the frame.
#include "tests/replay/live_battle.h"

using ReplayDriverTest = LiveBattleTest;

namespace {

// A frame runner that keeps the panel it was given and runs nothing.
int32_t keep_panel(void *user, const ReplayFrame &panel) {
    *static_cast<ReplayFrame *>(user) = panel;
    return 1;
}

} // namespace

TEST_F(ReplayDriverTest, AWatchedBattleEndsAsRecordedThenThePanelStaysReleased) {
    reset_module_state();
    rt_reset();
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    to_game_start();
    play_out(5);
    ASSERT_EQ(battles_.size(), 1u);
    const Battle &recorded = battles_[0];

    reset_module_state();
    rt_reset();
    set_save_folder(nullptr);
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    ReplayDriver d;
    replay_driver_watch(&d, &recorded.replay);
    const ReplayFrame live{1, 7, 9, 0}; // never used while a replay is watched
    size_t frames = 0;
    while (!replay_driver_watched_all(&d) && frames < recorded.replay.frames.size() + 1) {
        int32_t finished = 1;
        ASSERT_NE(replay_driver_frame(&d, live, replay_run_frame, nullptr, 1773480413, &finished), 0);
        EXPECT_EQ(finished, 0) << "nothing is recorded unless asked";
        ++frames;
    }
    EXPECT_EQ(frames, recorded.replay.frames.size());
    std::string why;
    EXPECT_EQ(playback_matches(&d.playback, &why), 1) << why;
    EXPECT_EQ(picture(), recorded.picture);

    const ReplayFrame last = recorded.replay.frames.back();
    ReplayFrame seen{-1, -1, -1, -1};
    int32_t finished = 0;
    EXPECT_EQ(replay_driver_frame(&d, live, keep_panel, &seen, 1773480413, &finished), 1);
    EXPECT_EQ(seen.pressed, 0);
    EXPECT_EQ(seen.x, last.x);
    EXPECT_EQ(seen.y, last.y);
    EXPECT_EQ(seen.pause, 0);
    set_save_folder("");
}

TEST_F(ReplayDriverTest, WithoutAReplayTheLivePanelAndItsPauseReachTheFrame) {
    reset_module_state();
    rt_reset();
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    ReplayDriver d;
    d.record = 1;
    struct Case {
        ReplayFrame live;
        int32_t paused;
    } cases[] = {{{1, 30, 40, 0}, 0}, {{0, 200, 300, 1}, 1}};
    for (const Case &c : cases) {
        ReplayFrame seen{-1, -1, -1, -1};
        int32_t finished = 1;
        EXPECT_EQ(replay_driver_frame(&d, c.live, keep_panel, &seen, 1773480413, &finished), 1);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(seen.pressed, c.live.pressed);
        EXPECT_EQ(seen.x, c.live.x);
        EXPECT_EQ(seen.y, c.live.y);
        EXPECT_EQ(seen.pause, c.live.pause);
        EXPECT_EQ(rt_paused(), c.paused) << "a recorded frame's pause is asked for before the recorder sees it";
    }
}
