// The depth-charge sweep: bubbles, sinking, the burst on the sea floor.
#include "tests/battle/battle_fixture.h"

#include "game/host/zol.h"

// Steps the depth-charge sweep and checks the slots, particles and host calls it leaves behind.
// The random draws are checked by number and by order, since one draw too many would shift all
// that follow. A live charge takes two draws for its bubble, and a burst takes two for each of its
// 64 particles. Where exact speeds matter, sequence reads the numbers ahead and then restarts them
// for the sweep.
TEST_F(BattleTest, ChargeSinksThirtyNineFramesAndBurstsOnTheFloor) {
    drop_charge(100, 107);
    const int32_t timer = g_level_timer;
    for (int32_t i = 0; i < 39; i++) {
        rt_begin_frame();
        update_charges();
        const std::vector<std::string> got = recorded();
        // The charge is drawn before it sinks by 5: at y 107 in the first pass and 297 in the
        // 39th, which then takes it to 302, where it bursts.
        ASSERT_TRUE(contains_run(got, {call_of(RT_OP_PUTSP, {0, 96, 80, 8, 16, 100, 107 + 5 * i})})) << i;
        if (i < 38) {
            EXPECT_EQ(rt_draws(), 2) << i;
            EXPECT_EQ(g_charges[0].active, 1) << i;
        }
    }
    EXPECT_EQ(rt_draws(), 2 + 128);
    EXPECT_EQ(g_charges[0].active, 0);
    EXPECT_EQ(g_charges[0].y, 302);
    EXPECT_EQ(g_misses, 1);
    EXPECT_EQ(g_level_timer, timer + 200);
    EXPECT_EQ(recorded().back(), call_of(RT_OP_EFF, {3}));
    // 39 bubbles, then 64 burst particles thrown up from y 307.
    EXPECT_EQ(g_particle_next, 39 + 64);
    for (int32_t i = 39; i < 39 + 64; i++) {
        EXPECT_EQ(g_particles[i].x, 104);
        EXPECT_EQ(g_particles[i].y, 307);
        EXPECT_EQ(g_particles[i].color, 1 * 16 + 15);
        EXPECT_LE(g_particles[i].vy, 0);
    }
    rt_begin_frame();
    update_charges();
    EXPECT_EQ(rt_draws(), 0);
}

TEST_F(BattleTest, ChargeBubbleAndBurstTakeTheFirstDrawForTheVerticalSpeed) {
    const std::vector<int32_t> r = sequence(4);
    // One pass takes it from 298 to 303, deep enough to burst, so bubble and burst share a single
    // sweep.
    place_charge(2, 60, 298);
    update_charges();
    // The bubble comes from the top of the charge before it sinks.
    EXPECT_EQ(g_particles[0].x, 64);
    EXPECT_EQ(g_particles[0].y, 298);
    EXPECT_EQ(g_particles[0].vy, r[0] % 256 - 256);
    EXPECT_EQ(g_particles[0].vx, r[1] % 512 - 256);
    EXPECT_EQ(g_particles[1].y, 303 + 5);
    EXPECT_EQ(g_particles[1].vy, -(r[2] % 1024));
    EXPECT_EQ(g_particles[1].vx, r[3] % 1024 - 512);
}

TEST_F(BattleTest, LiveChargesDrawTwiceEachInSlotOrder) {
    place_charge(5, 10, 150);
    place_charge(1, 30, 150);
    const std::vector<int32_t> r = sequence(4);
    update_charges();
    EXPECT_EQ(rt_draws(), 4);
    EXPECT_EQ(g_particles[0].x, 34); // slot 1 first
    EXPECT_EQ(g_particles[0].vy, r[0] % 256 - 256);
    EXPECT_EQ(g_particles[1].x, 14);
    EXPECT_EQ(g_particles[1].vy, r[2] % 256 - 256);
}
