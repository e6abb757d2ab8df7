// The battle block's reset and the level counter.
#include <gtest/gtest.h>
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

// Calls reset_battle, step_level and add_level_timer directly and checks the globals they change,
// without running a frame. The level tests share g_level and g_level_timer, so each starts with a
// reset.
class BattleStateTest : public ModuleTest {};

TEST_F(BattleStateTest, ResetClearsTheBlockSetsTheShipAndRestartsTheSequence) {
    // The first two draws after a restart are kept, to be met again after the reset.
    zol_rands();
    int32_t first = zol_rand();
    int32_t second = zol_rand();
    g_frame = 777;
    g_level = 9;
    g_level_timer = 1234;
    g_death = 5;
    g_particles[1023].life = 3;
    g_enemies[10].active = 1;
    g_shot_next = 17;
    g_hits = 4;
    g_score = 4321;
    zol_rand();

    reset_battle();

    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_level, 0);
    EXPECT_EQ(g_level_timer, 0);
    EXPECT_EQ(g_death, 0);
    EXPECT_EQ(g_particles[1023].life, 0);
    EXPECT_EQ(g_enemies[10].active, 0);
    EXPECT_EQ(g_shot_next, 0);
    EXPECT_EQ(g_hits, 0);
    EXPECT_EQ(g_ship_x, 108);
    EXPECT_EQ(g_ship_y, 91);
    EXPECT_EQ(g_ship_dir, 0);
    EXPECT_EQ(g_slide_x, 120);
    // The score is the one value set above that a reset keeps.
    EXPECT_EQ(g_score, 4321u);
    EXPECT_EQ(zol_rand(), first);
    EXPECT_EQ(zol_rand(), second);
}

TEST_F(BattleStateTest, LevelRisesEvery2501FramesAndStopsAt15) {
    reset_battle();
    for (int i = 0; i < 2500; i++) {
        step_level();
    }
    EXPECT_EQ(g_level, 0);
    EXPECT_EQ(g_level_timer, 2500);
    // The timer rests at 2500; the 2501st step raises the level and sets it back to 0.
    step_level();
    EXPECT_EQ(g_level, 1);
    EXPECT_EQ(g_level_timer, 0);
    for (int i = 0; i < 14 * 2501; i++) {
        step_level();
    }
    EXPECT_EQ(g_level, 15);
    EXPECT_EQ(g_level_timer, 0);
    for (int i = 0; i < 5000; i++) {
        step_level();
    }
    EXPECT_EQ(g_level, 15);
    EXPECT_EQ(g_level_timer, 0);
}

TEST_F(BattleStateTest, LargeAdditionsGainOneLevelAtTheNextStep) {
    reset_battle();
    add_level_timer(200);
    add_level_timer(100000);
    EXPECT_EQ(g_level, 0);
    // The 100200 added would cover 40 levels, but one step gains one level and drops the surplus.
    step_level();
    EXPECT_EQ(g_level, 1);
    EXPECT_EQ(g_level_timer, 0);
    step_level();
    EXPECT_EQ(g_level, 1);
    EXPECT_EQ(g_level_timer, 1);
}

TEST_F(BattleStateTest, AdditionsAtTheTopLevelWrapInsteadOfOverflowing) {
    reset_battle();
    g_level = 15;
    g_level_timer = INT32_MAX - 5;
    add_level_timer(10);
    // Ten more than INT32_MAX - 5 is five past the top, which wraps to INT32_MIN + 4.
    EXPECT_EQ(g_level_timer, INT32_MIN + 4);
    step_level();
    EXPECT_EQ(g_level, 15);
}
