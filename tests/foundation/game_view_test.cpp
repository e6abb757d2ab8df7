// The read-only game view: every field comes from its global, and reading it changes nothing.
#include <cstring>
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

// Checks the GameView snapshot against the globals behind it: set by hand and read through
// kLinkedGame.view, at both sides of the closing threshold, and after each of 200 frames of a
// running game. The last test also compares the random state and the recorded host calls before
// and after a read.
class GameViewTest : public ModuleTest {};

TEST_F(GameViewTest, EachFieldShowsItsGlobal) {
    g_scene = SCENE_BATTLE;
    g_attract = 1;
    g_level = 7;
    g_config.input = 1;
    g_config.sound = 0;
    g_config.guide = 2;
    g_config.quick_retry = 3;
    g_score = 123456u;
    g_hiscore = 4000000000u;
    g_frame = 65535;
    GameView view;
    // Filled with a non-zero pattern so that a field the call leaves unwritten cannot pass for the
    // expected 0 in sound or closing.
    std::memset(&view, 0xA5, sizeof view);
    kLinkedGame.view(&view);
    EXPECT_EQ(view.scene, SCENE_BATTLE);
    EXPECT_EQ(view.attract, 1);
    EXPECT_EQ(view.level, 7);
    EXPECT_EQ(view.input, 1);
    EXPECT_EQ(view.sound, 0);
    EXPECT_EQ(view.score, 123456u);
    EXPECT_EQ(view.hiscore, 4000000000u);
    EXPECT_EQ(view.frame, 65535u);
    EXPECT_EQ(view.guide, 2);
    EXPECT_EQ(view.quick_retry, 3);
    EXPECT_EQ(view.closing, 0);
}

// The threshold is strict: g_death equal to DEATH_WIPE_START still gives 0, and one more gives 1.
TEST_F(GameViewTest, TellsWhenALostBattlesClosingWipeHasBegun) {
    struct Case {
        int32_t death, closing;
    } cases[] = {{0, 0}, {1, 0}, {DEATH_WIPE_START, 0}, {DEATH_WIPE_START + 1, 1}, {DEATH_WIPE_START + 40, 1}};
    for (const Case &c : cases) {
        g_death = c.death;
        GameView view;
        read_game_view(&view);
        EXPECT_EQ(view.closing, c.closing) << c.death;
    }
}

TEST_F(GameViewTest, FollowsARunningGameWithoutTouchingIt) {
    ASSERT_EQ(rt_start(&kLinkedGame), 0);
    tap(140, 176); // ON on the sound choice: the attract sequence starts
    for (int i = 0; i < 200; i++) {
        frame();
        // Taken after the frame has run, so a difference below can only come from the read itself.
        uint64_t before = rt_rand_state();
        size_t calls_before = 0;
        rt_calls(&calls_before);
        GameView view;
        read_game_view(&view);
        size_t calls_after = 0;
        rt_calls(&calls_after);
        ASSERT_EQ(calls_after, calls_before);
        ASSERT_EQ(rt_rand_state(), before);
        ASSERT_EQ(view.scene, g_scene);
        ASSERT_EQ(view.attract, g_attract);
        ASSERT_EQ(view.frame, g_frame);
        ASSERT_EQ(view.hiscore, g_hiscore);
    }
    // The comparisons above would also hold in a game stuck on the sound choice; this shows that
    // the attract sequence did start.
    EXPECT_EQ(g_attract, 1);
}
