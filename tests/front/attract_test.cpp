// The start of the attract sequence and the logo's 122 frames.
#include "tests/front/screen_reader.h"

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/scene.h"

using AttractTest = FrontTest;

TEST_F(AttractTest, StartStopsSoundPlaysSixteenClearsAndSetsTheFlag) {
    enter(SCENE_ATTRACT_START, 500);
    frame();
    std::vector<RtCall> list = frame_calls();
    // The next checks read the first four calls by index, so a shorter list has to stop the test
    // here.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0].op, RT_OP_EFFSTOPA);
    EXPECT_EQ(list[1].op, RT_OP_BSTOP);
    EXPECT_EQ(list[2].op, RT_OP_EFF);
    EXPECT_EQ(list[2].args[0], 16);
    EXPECT_EQ(list[3].op, RT_OP_CLEAR);
    EXPECT_EQ(list[3].args[0], 5);
    // Nothing on the sprite layer; the attract skip reads the panel afterwards.
    for (size_t i = 4; i < list.size(); i++) {
        EXPECT_EQ(list[i].op, RT_OP_TOUCH) << i;
    }
    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_attract, 1);
    EXPECT_EQ(g_scene, SCENE_LOGO);
}

TEST_F(AttractTest, LogoShowsFor122FramesWithAHighlightSweepingOverItsColumns) {
    enter(SCENE_ATTRACT_START);
    frame();
    // The scene is checked before each frame runs, so f = 121 is still drawn as logo and only then
    // does the scene change.
    for (int32_t f = 0; f < 122; f++) {
        ASSERT_EQ(g_scene, SCENE_LOGO) << f;
        frame();
        EXPECT_TRUE(has_call(RT_OP_PUTSP, {0, 0, 24, 240, 48, 0, 136})) << f;
        std::vector<RtCall> lit = calls_of(RT_OP_PUTSPM);
        // The strip is 8 pixels wide and moves 8 pixels a frame: f = 29 lights x 232 to 239, the
        // logo's last column, and f = 30 and 31 draw to the right of its 240 pixels.
        if (f < 32) {
            ASSERT_EQ(lit.size(), 1u) << f;
            EXPECT_TRUE(has_call(RT_OP_PUTSPM, {0, 8 * f, 24, 8, 48, 8 * f, 136, 255})) << f;
            // The highlight goes over the plain copy.
            EXPECT_GT(find_call(RT_OP_PUTSPM, {0, 8 * f, 24, 8, 48, 8 * f, 136, 255}),
                      find_call(RT_OP_PUTSP, {0, 0, 24, 240, 48, 0, 136}));
        } else {
            EXPECT_TRUE(lit.empty()) << f;
        }
        EXPECT_EQ(status_line(), "") << f;
        // This holds for the last frame too: the counter reads 122 as the scene changes, so
        // leaving the logo does not reset it.
        EXPECT_EQ(g_frame, f + 1);
    }
    EXPECT_EQ(g_scene, SCENE_TITLE_SETUP);
}

TEST_F(AttractTest, ReleaseDuringTheLogoSkipsToTheMenu) {
    enter(SCENE_ATTRACT_START);
    frame();
    // Forty touched frames stay well short of 122, so only the release can end the logo here.
    for (int i = 0; i < 40; i++) {
        frame(1, 10, 10);
    }
    EXPECT_EQ(g_scene, SCENE_LOGO);
    frame(0, 0, 0);
    EXPECT_EQ(effects(), std::vector<int32_t>{17});
    EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
    frame();
    EXPECT_EQ(g_scene, SCENE_MENU);
}
