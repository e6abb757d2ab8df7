// The pause overlay: its hit boxes, what it draws, and RESUME, RESET and EXIT.
#include <algorithm>
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/pause.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

// Drives the pause overlay in two ways: by calling zol_pause directly through pause_tap, and
// through the host with rt_request_pause and frame. A bar lights while it is held and acts in the
// frame of the release, so a tap takes two frames. The call record covers the current frame only,
// so checks after a tap see just what the release frame did.
class PauseTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        rt_start(&kLinkedGame);
    }
    // Holds the panel at (x, y) for a pause frame, then releases it.
    int32_t pause_tap(int32_t x, int32_t y) {
        rt_set_touch(1, x, y);
        rt_begin_frame();
        zol_pause();
        // The release is reported at (0, 0), outside the bars, so what happens next has to follow
        // from where the panel was held.
        rt_set_touch(0, 0, 0);
        rt_begin_frame();
        return zol_pause();
    }
    bool has(const std::string &line) const {
        std::vector<std::string> list = calls();
        return std::find(list.begin(), list.end(), line) != list.end();
    }
};

// The hits span x 89 to 149 and y 141 to 160, one pixel beyond the drawn rows at x 90 to 148 and y
// 142 to 159.
TEST_F(PauseTest, OnlyTheDrawnBarAndItsRingAct) {
    struct Case {
        int32_t x, y;
        bool resumes;
    } cases[] = {
        {89, 141, true},
        {149, 160, true},
        {120, 150, true},
        {88, 141, false},
        {89, 140, false},
        {150, 150, false},
        {120, 161, false},
        {120, 164, false},
    };
    for (const Case &c : cases) {
        rt_begin_frame();
        EXPECT_EQ(pause_tap(c.x, c.y), 0);
        // RESET ends the pause too, so a count of 0 at y 164 shows that the gap between the two
        // bars belongs to neither.
        EXPECT_EQ(count(RT_OP_SETPAUSE), c.resumes ? 1u : 0u) << c.x << "," << c.y;
        EXPECT_EQ(has("zol_lineSP(90,142,148,142,63)"), c.resumes) << c.x << "," << c.y;
    }
}

TEST_F(PauseTest, ResumeDrawsTheWholeOverlayWithItsBarLit) {
    rt_begin_frame();
    pause_tap(100, 150);
    std::vector<std::string> list = calls();
    ASSERT_EQ(count(RT_OP_TOUCH), 1u);
    ASSERT_GE(list.size(), 5u);
    size_t n = 0;
    EXPECT_EQ(rt_calls(&n)[0].op, RT_OP_TOUCH); // the panel is read before anything is drawn
    EXPECT_EQ(list[1], "zol_boxfSP(0,0,240,320,6)");
    EXPECT_EQ(list[2], "zol_boxfSP(80,120,160,216,120)");
    EXPECT_EQ(list[3], "zol_boxSP(80,120,160,216,110)");
    EXPECT_EQ(list[4], "zol_boxSP(78,118,162,218,105)");
    // A lit bar goes from colour 63 on its top row to 55 on its bottom row; idle bars show 15 at
    // the top and 7 at the bottom.
    EXPECT_TRUE(has("zol_lineSP(90,159,148,159,55)"));
    EXPECT_TRUE(has("zol_setPause(0)"));
    EXPECT_TRUE(has("zol_lineSP(90,166,148,166,15)")); // RESET idle
    EXPECT_TRUE(has("zol_lineSP(90,207,148,207,7)"));  // EXIT idle
    // Three bars of 18 rows, one line each: RESUME fills y 142 to 159.
    EXPECT_EQ(count(RT_OP_LINESP), 54u);
    // One call per character, spaces included: "- PAUSE -", RESUME, RESET and EXIT.
    EXPECT_EQ(count(RT_OP_PUTSP), 9u + 6u + 5u + 4u);
}

TEST_F(PauseTest, HoldingABarLightsItWithoutActing) {
    rt_set_touch(1, 120, 196);
    rt_begin_frame();
    // There is no release here, so even a touch on EXIT returns 0.
    EXPECT_EQ(zol_pause(), 0);
    EXPECT_TRUE(has("zol_lineSP(90,190,148,190,63)"));
    EXPECT_EQ(count(RT_OP_SETPAUSE), 0u);
}

TEST_F(PauseTest, ExitReturnsMinusOneAndDrawsNoLabels) {
    rt_begin_frame();
    EXPECT_EQ(pause_tap(104, 199), -1);
    EXPECT_EQ(count(RT_OP_SETPAUSE), 0u);
    EXPECT_TRUE(has("zol_lineSP(90,190,148,190,63)"));
    EXPECT_EQ(count(RT_OP_PUTSP), 9u); // only "- PAUSE -"
}

TEST_F(PauseTest, ResetDuringABattleRestartsTheAttractSequence) {
    g_scene = SCENE_BATTLE;
    g_attract = 0;
    g_score = 555;
    g_hiscore = 900;
    g_frame = 321;
    g_level = 4;
    g_config.quick_retry = 1;
    rt_begin_frame();
    pause_tap(120, 175);
    EXPECT_EQ(g_scene, SCENE_ATTRACT_START);
    EXPECT_EQ(g_score, 0u);
    EXPECT_EQ(g_hiscore, 900u);
    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_level, 0);
    // RESET only selects the scene; g_attract turns 1 when that scene runs in the next frame.
    EXPECT_EQ(g_attract, 0);
    EXPECT_EQ(g_config.quick_retry, 1);
    EXPECT_TRUE(has("zol_setPause(0)"));
    EXPECT_TRUE(has("zol_rands()"));
    EXPECT_TRUE(has("zol_effstopA()"));
    // The abandoned score of 555 is not entered in the ranking file.
    EXPECT_EQ(read_file("SCORE.DAT"), "");
}

TEST_F(PauseTest, ResetDuringTheSoundChoiceOnlyEndsThePauseAndStopsSound) {
    g_scene = SCENE_SOUND_SELECT;
    g_score = 12;
    g_frame = 5;
    rt_begin_frame();
    pause_tap(120, 175);
    EXPECT_EQ(g_scene, SCENE_SOUND_SELECT);
    EXPECT_EQ(g_score, 12u);
    EXPECT_EQ(g_frame, 5);
    EXPECT_TRUE(has("zol_setPause(0)"));
    EXPECT_TRUE(has("zol_effstopA()"));
    EXPECT_FALSE(has("zol_rands()"));
}

TEST_F(PauseTest, TheHostCallsTheOverlayUntilItEndsThePause) {
    g_scene = SCENE_MENU;
    rt_request_pause();
    frame(1, 120, 150);
    EXPECT_TRUE(rt_paused());
    frame(1, 120, 150);
    frame(0, 0, 0); // the tap on RESUME
    EXPECT_TRUE(has("zol_setPause(0)"));
    frame(0, 0, 0); // the menu runs again
    EXPECT_FALSE(rt_paused());
    EXPECT_FALSE(has("zol_boxfSP(0,0,240,320,6)"));
}

TEST_F(PauseTest, AfterResetTheNextFrameStartsTheAttractSequence) {
    g_scene = SCENE_BATTLE;
    g_score = 40;
    rt_request_pause();
    frame(1, 120, 175);
    frame(0, 0, 0); // the tap on RESET
    // The release frame still belongs to the overlay, so the attract start and its sound come one
    // frame later.
    EXPECT_FALSE(has("zol_eff(16)"));
    frame(0, 0, 0);
    EXPECT_FALSE(rt_paused());
    EXPECT_TRUE(has("zol_eff(16)"));
    EXPECT_EQ(g_attract, 1);
    EXPECT_EQ(g_scene, SCENE_LOGO);
    EXPECT_EQ(g_score, 0u);
}

TEST_F(PauseTest, ExitEndsTheRunThroughTheHost) {
    rt_request_pause();
    frame(1, 120, 199);
    // The overlay's -1 reaches the host here, which ends the run.
    EXPECT_EQ(frame(0, 0, 0), 0);
    EXPECT_TRUE(rt_ended());
}
