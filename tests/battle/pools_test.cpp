// The five rings: which spawners refuse a busy slot and which overwrite it.
#include "tests/battle/battle_fixture.h"

#include <cstring>
#include "game/host/zol.h"

// Fills the slot rings for charges, shots, enemies, particles and explosions and checks what a
// spawner does when the slot at its index is still live. Charges and shots are refused, with index
// and slot left alone and no sound; enemies, particles and explosions replace what is there. A
// refused spawn does not look for a free slot further on.
TEST_F(BattleTest, RefusingRingsLookOnlyAtTheSlotAtTheirIndex) {
    // Charges: slot 3 busy at the index, every other slot free.
    g_charge_next = 3;
    place_charge(3, 50, 200);
    const int32_t timer = g_level_timer;
    drop_charge(100, 107);
    EXPECT_EQ(g_charge_next, 3);
    EXPECT_EQ(g_level_timer, timer);
    EXPECT_EQ(g_charges[3].x, 50);
    EXPECT_EQ(g_charges[4].active, 0);
    EXPECT_EQ(count(RT_OP_EFF), 0u);

    // Shots: the same for the shot ring.
    g_shot_next = 200;
    // The slot must look busy, and its type tells whether the torpedo overwrote it.
    g_shots[200].active = 1;
    g_shots[200].type = SHOT_BOMB;
    spawn_shot(SHOT_TORPEDO, 10, 10, 300, 0, 0);
    EXPECT_EQ(g_shot_next, 200);
    EXPECT_EQ(g_shots[200].type, SHOT_BOMB);
    EXPECT_EQ(g_shots[201].active, 0);
    EXPECT_EQ(count(RT_OP_EFF), 0u);
}

TEST_F(BattleTest, ANinthChargeIsRefusedUntilTheSlotAtTheIndexFrees) {
    for (int32_t i = 0; i < 9; i++) {
        drop_charge(8 * i, 107);
    }
    // Eight drops bring the index round to 0, where the first charge is still live, so the ninth,
    // at x 64, leaves no trace.
    EXPECT_EQ(g_charge_next, 0);
    EXPECT_EQ(count(RT_OP_EFF), 8u);
    EXPECT_EQ(g_level_timer, 8 * 5);
    EXPECT_EQ(g_charges[0].x, 0);
    g_charges[0].active = 0;
    drop_charge(99, 107);
    EXPECT_EQ(g_charges[0].x, 99);
    EXPECT_EQ(g_charge_next, 1);
}

TEST_F(BattleTest, OverwritingRingsReplaceTheOldestSlotLiveOrNot) {
    for (int32_t i = 0; i < ENEMY_SLOTS + 1; i++) {
        spawn_enemy(ENEMY_AIRCRAFT_WEST, i, 20);
    }
    EXPECT_EQ(g_enemy_next, 1);
    // The last spawn, with x equal to the slot count, lands in slot 0. The enemy it replaces
    // counts as no hit and leaves no explosion.
    EXPECT_EQ(g_enemies[0].x, ENEMY_SLOTS);
    EXPECT_EQ(g_enemies[1].x, 1);
    EXPECT_EQ(g_hits, 0);
    EXPECT_EQ(live_explosions(), 0);

    for (int32_t i = 0; i < PARTICLE_SLOTS + 1; i++) {
        spawn_particle(1, i, 5, 0, 0);
    }
    EXPECT_EQ(g_particle_next, 1);
    EXPECT_EQ(g_particles[0].x, PARTICLE_SLOTS);
    EXPECT_EQ(live_particles(), PARTICLE_SLOTS);

    for (int32_t i = 0; i < EXPLOSION_SLOTS + 1; i++) {
        spawn_explosion(i, 5);
    }
    EXPECT_EQ(g_explosion_next, 1);
    EXPECT_EQ(g_explosions[0].x, EXPLOSION_SLOTS);
    EXPECT_EQ(count(RT_OP_EFF), (size_t)EXPLOSION_SLOTS + 1);
    EXPECT_EQ(rt_draws(), 0);
}

TEST_F(BattleTest, SpawnersClearTheSlotAndSetPositionAndPicture) {
    // Each field starts nonzero, so a value the spawner fails to clear shows up in the byte
    // comparison.
    g_enemies[0] = Actor{1, 7, 1, 2, 3, 4, 1, 9, 9, 9, 9, 5, 6, 7, 8, 9};
    spawn_enemy(ENEMY_HOPPER_EAST, -16, HOPPER_FLOOR_Y);
    const Actor &e = g_enemies[0];
    const Actor want = {
        1, ENEMY_HOPPER_EAST, -16, HOPPER_FLOOR_Y, -16 * 256, HOPPER_FLOOR_Y * 256, 0, 152, 112, 16, 16, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&e, &want, sizeof want), 0);

    spawn_shot(SHOT_HOMING, 30, 40, 157, 2, 1);
    const Actor &s = g_shots[0];
    const Actor shot = {1, SHOT_HOMING, 30, 40, 30 * 256, 40 * 256, 0, 208, 72, 8, 8, 157, 2, 1, 0, 0};
    EXPECT_EQ(std::memcmp(&s, &shot, sizeof shot), 0);
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_EFF, {13})}));
}
