// A battle played live and recorded, then played back from its replay: the same host calls, the
// same picture and the same final score, in both input modes, after GAME START and quick retry.
#include "tests/replay/live_battle.h"

using PlaybackTest = LiveBattleTest;

// Each test starts the module, drives it to a battle with to_game_start, and goes on frame by
// frame through live(), whose recorder adds a finished battle to battles_. Most then reset the
// module and run the replay on it, comparing the result with what was recorded. The live part must
// be over by then, since the reset discards the running game. rec_ and battles_ last for a whole
// test, so a test that plays several separate games clears them itself.
TEST_F(PlaybackTest, BattlesInBothInputModesPlayBackExactly) {
    struct Case {
        const char *name;
        int32_t input;
        uint64_t seed;
    };
    const Case cases[] = {{"POINT", 0, 7}, {"SLIDE", 1, 99}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_module_state();
        rt_reset();
        // play_back sets this too after its own rt_reset, so the live and the replayed hashes are
        // taken under the same setting.
        rt_set_recording(1);
        rec_ = ReplayRecorder{};
        battles_.clear();
        // The second number is the input mode, which the recorded start must repeat.
        const int32_t config[4] = {1, c.input, 1, 0};
        write_file("CONFIG.DAT", std::string(reinterpret_cast<const char *>(config), sizeof config));
        // The length 20 is given because the text holds NULs that would end it early. Its last
        // four bytes, 10 27 00 00, are 0x2710 low byte first: the 10000 expected as the high score
        // below.
        write_file("SCORE.DAT", std::string("01-JAN-2026\0\3\0\0\0\x10\x27\0\0", 20) + std::string(300, '\0'));
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        to_game_start();
        play_out(c.seed);
        ASSERT_EQ(battles_.size(), 1u);
        const Replay &r = battles_[0].replay;
        EXPECT_EQ(r.start.input, c.input);
        EXPECT_EQ(r.start.hiscore, 10000u);
        EXPECT_EQ(r.start.sound, 1);
        EXPECT_EQ(r.game_version, replay_game_version());
        int32_t pauses = 0;
        for (const ReplayFrame &f : r.frames)
            pauses += f.pause;
        // play_out asks for its pause on one frame only; the frames held after it carry no pause
        // flag.
        EXPECT_EQ(pauses, 1);
        expect_same(battles_[0]);
    }
}

TEST_F(PlaybackTest, AQuickRetryBattleIsRecordedFromItsOwnStart) {
    const int32_t config[4] = {1, 0, 0, 1}; // no guide, quick retry on
    write_file("CONFIG.DAT", std::string(reinterpret_cast<const char *>(config), sizeof config));
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    to_game_start();
    play_out(3);
    // Waits up to 120 frames and taps, again and again until the scene changes, so a tap that has
    // no effect is followed by another.
    while (view().scene == SCENE_RESULT) {
        for (int i = 0; i < 120 && view().scene == SCENE_RESULT; ++i)
            live(0, 120, 160);
        live_tap(120, 160);
    }
    ASSERT_EQ(view().scene, SCENE_RETRY_READY);
    play_out(4);
    ASSERT_EQ(battles_.size(), 2u);
    // The second battle starts with the first one's score as the high score to beat.
    EXPECT_EQ(battles_[1].replay.start.hiscore, battles_[0].replay.score);
    EXPECT_EQ(battles_[1].replay.start.guide, 0);
    // The module is reset first, so the second battle has to come out of its own replay with
    // nothing left over from the first.
    expect_same(battles_[1]);
}

TEST_F(PlaybackTest, ABattleLeftThroughResetIsNotKept) {
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    to_game_start();
    while (view().scene != SCENE_BATTLE)
        live(0, 120, 160);
    for (int i = 0; i < 100; ++i)
        live(1, 60, 160);
    // Shows that a recording was under way; without this the 0 after RESET would prove nothing.
    EXPECT_EQ(rec_.recording, 1);
    live(0, 60, 160, true);
    live_tap(119, 174); // RESET
    live(0, 119, 174);
    EXPECT_EQ(rec_.recording, 0);
    EXPECT_TRUE(battles_.empty());
    EXPECT_EQ(view().attract, 1); // the attract sequence again
}

TEST_F(PlaybackTest, AWatchedReplayWritesNoFile) {
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    to_game_start();
    play_out(11);
    ASSERT_EQ(battles_.size(), 1u);
    // Removed after the live game and before the playback, so that a file found afterwards can
    // only come from the playback.
    remove("SCORE.DAT");
    remove("CONFIG.DAT");
    play_back(battles_[0].replay);
    EXPECT_EQ(read_file("SCORE.DAT"), "");
    EXPECT_EQ(read_file("CONFIG.DAT"), "");
}

// A replay that does not end as recorded names what differed, and only that.
TEST_F(PlaybackTest, AReplayNotEndingAsRecordedNamesWhatDiffered) {
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    to_game_start();
    play_out(31);
    ASSERT_EQ(battles_.size(), 1u);
    const Replay live = battles_[0].replay;
    struct Case {
        const char *name;
        void (*change)(Replay *);
        const char *says, *not_said;
    };
    // Each change touches one recorded result and leaves the frames alone, so just that one may be
    // named.
    const Case cases[] = {
        {"another score", [](Replay *r) { r->score += 7; }, "score ", "level "},
        {"another level", [](Replay *r) { r->level += 1; }, "level ", "score "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Replay changed = live;
        c.change(&changed);
        reset_module_state();
        rt_reset();
        set_save_folder(nullptr);
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        // Stepped by hand because play_back itself expects the replay to match.
        ReplayPlayback pb;
        playback_begin(&pb, &changed);
        while (playback_step(&pb)) {
        }
        std::string why;
        EXPECT_EQ(playback_matches(&pb, &why), 0);
        // rfind from position 0 can match only at the very start, so this checks the prefix.
        EXPECT_EQ(why.rfind("the replay did not end as recorded: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find(c.not_said), std::string::npos) << why;
        EXPECT_EQ(why.find("frames played"), std::string::npos) << why;
    }
    set_save_folder("");
}
