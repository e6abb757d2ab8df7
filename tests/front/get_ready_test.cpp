// Get-ready and retry-ready: their wipe steps, prompt and hand-over into the battle.
#include "tests/front/screen_reader.h"

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

class GetReadyTest : public FrontTest {
protected:
    // The hand-over frame: sea backdrop, a battle reset with the random sequence restarted.
    void expect_battle_handover(void) {
        EXPECT_EQ(g_scene, SCENE_BATTLE);
        EXPECT_EQ(g_frame, 0);
        EXPECT_TRUE(has_call(RT_OP_CLEAR, {16}));
        EXPECT_EQ(count(RT_OP_PUTBG), 780u);
        EXPECT_EQ(count(RT_OP_RANDS), 1u);
        EXPECT_TRUE(wipe_steps().empty());
    }
};

TEST_F(GetReadyTest, GetReadyLasts63FramesEachWipeStepTwiceAndBlinks) {
    g_score = 4321;
    g_hiscore = 4321;
    g_level = 0;
    enter(SCENE_GET_READY);
    for (int32_t k = 1; k <= 62; k++) {
        frame();
        ASSERT_EQ(g_scene, SCENE_GET_READY) << k;
        EXPECT_EQ(wipe_steps(), std::vector<int32_t>{(k - 1) / 2}) << k;
        EXPECT_EQ(shows_text(80, 210, "GET READY!"), k % 10 < 5) << k;
        EXPECT_EQ(status_line(), "SC       00 HI    43210 LV 1") << k;
        EXPECT_EQ(count(RT_OP_CLEAR), 0u) << k;
        if (shows_text(80, 210, "GET READY!")) {
            EXPECT_GT(find_text(80, 210, "GET READY!"), last_wipe_call()) << k;
        }
    }
    frame();
    expect_battle_handover();
    EXPECT_TRUE(shows_text(80, 210, "GET READY!"));
    EXPECT_EQ(g_score, 0u);
}

TEST_F(GetReadyTest, RetryReadyLasts32FramesOverTheRankingWithASteadyPrompt) {
    g_ranking[0] = {"01-JAN-2026", 3, 500};
    g_score = 500;
    enter(SCENE_RETRY_READY);
    for (int32_t k = 1; k <= 31; k++) {
        frame();
        ASSERT_EQ(g_scene, SCENE_RETRY_READY) << k;
        EXPECT_EQ(wipe_steps(), std::vector<int32_t>{k - 1}) << k;
        EXPECT_TRUE(shows_text(20, 25, "===== LOCAL RANKING =====")) << k;
        EXPECT_TRUE(shows_text(4, 45, " 1.     5000 04 : 01-JAN-2026")) << k;
        // No highlight: the score is already 0.
        EXPECT_EQ(count(RT_OP_BOXFSP), 0u) << k;
        int32_t ready = find_text(80, 303, "GET READY!");
        EXPECT_GE(ready, 0) << k;
        // The prompt and a second status line stand on the wipe.
        std::vector<ScreenText> texts = frame_texts();
        int32_t last_status = -1;
        for (const ScreenText &t : texts) {
            if (t.x == 8 && t.y == 3)
                last_status = (int32_t)t.first_call;
        }
        EXPECT_GT(ready, last_wipe_call()) << k;
        EXPECT_GT(last_status, ready) << k;
        EXPECT_EQ(status_line().substr(0, 11), "SC       00") << k;
        EXPECT_EQ(g_frame, 2 * k) << k;
    }
    frame();
    expect_battle_handover();
    EXPECT_TRUE(shows_text(80, 303, "GET READY!"));
}

TEST_F(GetReadyTest, ATapDuringRetryReadyIsUsedUpThere) {
    enter(SCENE_RETRY_READY);
    frame(1, 100, 100);
    frame(0, 0, 0);
    EXPECT_EQ(g_ranking_touch.pressed, 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(g_scene, SCENE_RETRY_READY);
    EXPECT_EQ(run_until_leaves(SCENE_RETRY_READY, 100), 30);
    EXPECT_EQ(g_scene, SCENE_BATTLE);
}

// A finger still down when retry-ready hands over steers the new battle; its release there is no
// tap on the ranking screens that come after, which each begin with no touch of their own.
TEST_F(GetReadyTest, AFingerHeldIntoTheBattleIsNoTapOnTheNextRankingScreen) {
    const int32_t next_screens[] = {SCENE_RESULT, SCENE_RANKING};
    for (int32_t next : next_screens) {
        enter(SCENE_RETRY_READY);
        for (int32_t n = 0; n < 40 && g_scene == SCENE_RETRY_READY; n++) {
            frame(1, 120, 200);
        }
        ASSERT_EQ(g_scene, SCENE_BATTLE) << next;
        frame(0, 0, 0); // lifted in the battle: a charge, not a tap
        enter(next);
        EXPECT_EQ(run_until_leaves(next, 60), 60) << next;
        EXPECT_TRUE(effects().empty()) << next;
        frame(1, 10, 10);
        frame(0, 0, 0);
        EXPECT_NE(g_scene, next) << next; // a real tap still leaves
    }
}
