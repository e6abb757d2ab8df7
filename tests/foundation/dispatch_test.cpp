// Start-up, the per-frame dispatch and the attract skip.
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

// Starts the linked module, sets the scene and attract globals by hand where a test needs them,
// and feeds single frames with a chosen touch. The results are read from the same globals and from
// the recorded host calls. rt_start has to come before the globals are set.
class DispatchTest : public ModuleTest {
protected:
    bool played(int32_t n) const {
        size_t count = 0;
        const RtCall *list = rt_calls(&count);
        for (size_t i = 0; i < count; i++) {
            if (list[i].op == RT_OP_EFF && list[i].args[0] == n) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(DispatchTest, InitClearsTheScreenTakesTheDemoAndLoadsTheFiles) {
    static const uint8_t demo[6] = {1, 0, 2, 0, 3, 0};
    // The size given is 5 although the array has 6 bytes, so an odd size must arrive unrounded.
    rt_set_demo(demo, 5);
    // The four bytes after the 16 zeros are a little-endian number, 0x10, which comes back as a
    // high score of 16.
    write_file("SCORE.DAT", std::string(16, '\0') + std::string("\x10\0\0\0", 4));
    EXPECT_EQ(rt_start(&kLinkedGame), 0);
    std::vector<std::string> list = calls();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "zol_clear(5)");
    size_t n = 0;
    EXPECT_EQ(rt_calls(&n)[1].op, RT_OP_GETDATA);
    EXPECT_EQ(g_demo, demo);
    EXPECT_EQ(g_demo_size, 5);
    EXPECT_EQ(g_hiscore, 16u);
    EXPECT_EQ(g_scene, SCENE_SOUND_SELECT);
    EXPECT_EQ(rt_background()[0], 5);
}

TEST_F(DispatchTest, InitWithoutDemoDataOrFilesStillSucceeds) {
    EXPECT_EQ(rt_start(&kLinkedGame), 0);
    EXPECT_EQ(g_demo, nullptr);
    EXPECT_EQ(g_demo_size, 0);
    EXPECT_EQ(g_config.guide, 1);
    EXPECT_EQ(zol_loop(), 0);
    EXPECT_EQ(zol_term(), 0);
}

TEST_F(DispatchTest, AReleaseDuringTheAttractSequenceSkipsToTheTitleStill) {
    rt_start(&kLinkedGame);
    g_scene = SCENE_LOGO;
    g_attract = 1;
    frame(1, 30, 40);
    frame(1, 30, 40);
    EXPECT_EQ(g_scene, SCENE_LOGO);
    uint16_t frame_before = g_frame;
    // Two held frames changed nothing; it is the change from pressed to released that skips.
    frame(0, 0, 0);
    EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
    EXPECT_EQ(g_attract, 0);
    EXPECT_TRUE(played(17));
    EXPECT_EQ(g_frame, frame_before + 1); // the logo counted; the skip left it alone
    EXPECT_EQ(g_skip_touch.pressed, 0);
    EXPECT_EQ(g_skip_touch.x, 0);
}

TEST_F(DispatchTest, TheSkipOverridesTheSceneChangeOfItsFrame) {
    rt_start(&kLinkedGame);
    g_scene = SCENE_TITLE;
    g_attract = 1;
    g_frame = 329;
    frame(1, 100, 100); // title frame 330
    frame(0, 0, 0);     // title frame 331 hands over to the demo play, and the release skips
    // The skip has the last word: had the scene's own change won, this would be SCENE_BATTLE.
    EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
    EXPECT_EQ(g_attract, 0);
}

TEST_F(DispatchTest, OutsideTheAttractSequenceTheSkipDoesNotReadThePanel) {
    rt_start(&kLinkedGame);
    g_scene = SCENE_RANKING;
    g_attract = 0;
    frame(1, 30, 40);
    // The panel is pressed, yet the stored touch stays 0, which shows that it was not read.
    EXPECT_EQ(g_skip_touch.pressed, 0);
    // A touch held when the attract sequence starts skips once it is released.
    g_scene = SCENE_ATTRACT_START;
    frame(1, 30, 40);
    EXPECT_EQ(g_attract, 1);
    EXPECT_EQ(g_scene, SCENE_LOGO);
    // However long the touch is held, it does not skip by itself.
    for (int i = 0; i < 50; i++) {
        frame(1, 30, 40);
    }
    EXPECT_EQ(g_scene, SCENE_LOGO);
    frame(0, 0, 0);
    EXPECT_EQ(g_scene, SCENE_TITLE_STILL);
}
