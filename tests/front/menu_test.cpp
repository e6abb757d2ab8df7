// The main menu: its idle and lit buttons, their hit boxes and what each does.
#include "tests/front/screen_reader.h"

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/scene.h"

// Drives the main menu frame by frame and checks what it draws, which positions count as hits and
// where a tap leads. A touched frame lights a button, and the first untouched frame after it makes
// the choice, judged by the last touched position. The drawing checks read the calls of the latest
// frame, so they have to come before the next one runs.
class MenuTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        // A non-zero counter lets a test see that a selection sets it back to 0.
        enter(SCENE_MENU, 999);
    }
    // The top band, its colour and the outline colour of button i.
    static void expect_button(int32_t i, int32_t top_color, int32_t outline) {
        // Buttons are 32 high and 40 apart, so button 2 runs from 150 + 80 = 230 to 262.
        int32_t top = 150 + 40 * i;
        for (int32_t j = 0; j < 8; j++) {
            // Eight bands of 4 rows fill the box, each one colour lower than the band above: a top
            // colour of 15 runs down to 8, and 63 down to 56.
            EXPECT_TRUE(has_call(RT_OP_BOXFSP, {50, top + 4 * j, 190, top + 4 * j + 4, top_color - j}))
                << "button " << i << " band " << j;
        }
        EXPECT_TRUE(has_call(RT_OP_BOXSP, {50, top, 190, top + 32, outline})) << "button " << i;
    }
};

TEST_F(MenuTest, IdleButtonsLabelsAndStatus) {
    frame();
    for (int32_t i = 0; i < 3; i++) {
        expect_button(i, 15, 56);
    }
    EXPECT_EQ(count(RT_OP_BOXFSP), 24u);
    EXPECT_EQ(count(RT_OP_BOXSP), 3u);
    EXPECT_TRUE(shows_text(80, 163, "GAME START"));
    EXPECT_TRUE(shows_text(68, 203, "LOCAL RANKING"));
    EXPECT_TRUE(shows_text(68, 243, "CONFIGURATION"));
    // A label drawn before the boxes could be painted over. The outline compared here is that of
    // button 2.
    EXPECT_GT(find_text(80, 163, "GAME START"), find_call(RT_OP_BOXSP, {50, 230, 190, 262, 56}));
    EXPECT_GT(find_text(8, 3, "SC"), find_text(68, 243, "CONFIGURATION"));
    EXPECT_EQ(g_scene, SCENE_MENU);
}

TEST_F(MenuTest, HeldTouchLightsOnlyItsButtonAndSelectsNothing) {
    for (int32_t i = 0; i < 3; i++) {
        frame(1, 120, 166 + 40 * i);
        expect_button(i, 63, 111);
        for (int32_t other = 0; other < 3; other++) {
            if (other != i)
                expect_button(other, 15, 56);
        }
        EXPECT_EQ(count(RT_OP_EFF), 0u);
        EXPECT_EQ(g_scene, SCENE_MENU);
    }
}

// A hit box reaches one pixel beyond the drawn box: x 49 to 191, and y 149 to 183 for button 0.
// Five rows, 184 to 188, separate it from button 1, which starts at 189.
TEST_F(MenuTest, TapsSelectInsideTheBoxAndItsRingButNotBeyondOrInTheGaps) {
    struct Case {
        int32_t x, y, button; // -1 selects nothing
    } cases[] = {
        {49, 166, 0},
        {191, 166, 0},
        {48, 166, -1},
        {192, 166, -1},
        {120, 149, 0},
        {120, 183, 0},
        {120, 148, -1},
        {120, 184, -1},
        {120, 188, -1},
        {120, 189, 1},
        {120, 223, 1},
        {120, 224, -1},
        {120, 228, -1},
        {120, 229, 2},
        {120, 263, 2},
        {120, 264, -1},
        {191, 263, 2},
        {49, 229, 2},
    };
    const int32_t next_scene[3] = {SCENE_GET_READY, SCENE_RANKING, SCENE_CONFIG};
    const int32_t effect[3] = {18, 14, 14};
    for (const Case &c : cases) {
        restart();
        enter(SCENE_MENU, 999);
        frame(1, c.x, c.y);
        // The release reports (5, 5), outside every button, so the choice can only come from the
        // touched frame before it.
        frame(0, 5, 5);
        if (c.button < 0) {
            EXPECT_EQ(g_scene, SCENE_MENU) << c.x << "," << c.y;
            EXPECT_TRUE(effects().empty()) << c.x << "," << c.y;
            // Form B finds the same release again on the next frames, to no effect.
            frame();
            frame();
            EXPECT_EQ(g_scene, SCENE_MENU) << c.x << "," << c.y;
            EXPECT_TRUE(effects().empty()) << c.x << "," << c.y;
            continue;
        }
        expect_button(c.button, 63, 111);
        EXPECT_EQ(effects(), std::vector<int32_t>{effect[c.button]}) << c.x << "," << c.y;
        EXPECT_EQ(g_scene, next_scene[c.button]) << c.x << "," << c.y;
        EXPECT_EQ(g_frame, 0) << c.x << "," << c.y;
        EXPECT_EQ(g_menu_touch.pressed | g_menu_touch.x | g_menu_touch.y, 0);
    }
}

TEST_F(MenuTest, ReleaseAfterSlidingOffSelectsNothing) {
    frame(1, 120, 166);
    frame(1, 120, 186);
    // The last touch was at y 186, in the gap below button 0. The release names a point inside
    // that button, which must not count.
    frame(0, 120, 166);
    EXPECT_EQ(g_scene, SCENE_MENU);
    EXPECT_EQ(count(RT_OP_EFF), 0u);
    for (int32_t i = 0; i < 3; i++) {
        expect_button(i, 15, 56);
    }
}

TEST_F(MenuTest, GameStartResetsTheBattle) {
    g_level = 9;
    g_battle.frame = 40;
    tap(120, 166);
    // A battle reset restarts the random sequence, so one such call on the tap frame is its trace.
    EXPECT_EQ(count(RT_OP_RANDS), 1u);
    EXPECT_EQ(g_level, 0);
    EXPECT_EQ(g_scene, SCENE_GET_READY);
    // The other two buttons leave the battle alone.
    restart();
    enter(SCENE_MENU, 999);
    g_level = 9;
    tap(120, 206);
    EXPECT_EQ(count(RT_OP_RANDS), 0u);
    EXPECT_EQ(g_level, 9);
}

TEST_F(MenuTest, ComingBackShowsIdleButtonsAndNeedsANewTap) {
    tap(120, 246);
    ASSERT_EQ(g_scene, SCENE_CONFIG);
    enter(SCENE_MENU, 1);
    for (int i = 0; i < 3; i++) {
        frame();
        for (int32_t b = 0; b < 3; b++) {
            expect_button(b, 15, 56);
        }
        EXPECT_EQ(g_scene, SCENE_MENU);
    }
}
