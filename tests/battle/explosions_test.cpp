// Particles and explosions: fading, awards, the 44 passes, the core and the chain.
#include "tests/battle/battle_fixture.h"

#include "game/host/zol.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

// Sets up pools and counters by hand, runs one update at a time, and checks the globals, the
// recorded host calls and the count of random draws. Recording and draw count start afresh at
// rt_begin_frame, so tests call it just before the pass they measure. Explosions come from
// spawn_explosion or from enemies caught in another explosion's core, and each spawn adds its
// award to the score unless attract is set.
TEST_F(BattleTest, ParticleFadesOnOddFramesAndMovesByArithmeticShift) {
    // The colour of the first four passes: it steps down after each odd frame's pass.
    struct Case {
        // Shade 32 is the last one drawn. Counting from frame 1, it is reached after frame 29 and
        // drawn in frames 30 and 31, which makes 31 passes; counting from frame 2, it is drawn in
        // frames 32 and 33, which makes 32.
        uint16_t first_frame;
        int32_t passes_drawn;
        int32_t colors[4];
    } cases[] = {{1, 31, {47, 46, 46, 45}}, {2, 32, {47, 47, 46, 46}}};
    for (const Case &c : cases) {
        reset_battle();
        spawn_particle(2, 0, 10, -128, 384);
        std::vector<std::string> pixels;
        // Forty passes outlast the longest life of 32, so the slot must be free by the end.
        for (int32_t i = 0; i < 40; i++) {
            g_frame = (uint16_t)(c.first_frame + i);
            rt_begin_frame();
            update_particles();
            const std::vector<std::string> got = recorded();
            pixels.insert(pixels.end(), got.begin(), got.end());
        }
        ASSERT_EQ((int32_t)pixels.size(), c.passes_drawn) << c.first_frame;
        // x: 0, -128, -256, -384 in 1/256 px, shifted right; y: 10 px, then 384/256 px a pass.
        EXPECT_EQ(pixels[0], call_of(RT_OP_PIXELSP, {0, 10, c.colors[0]})) << c.first_frame;
        EXPECT_EQ(pixels[1], call_of(RT_OP_PIXELSP, {-1, 11, c.colors[1]})) << c.first_frame;
        EXPECT_EQ(pixels[2], call_of(RT_OP_PIXELSP, {-1, 13, c.colors[2]})) << c.first_frame;
        EXPECT_EQ(pixels[3], call_of(RT_OP_PIXELSP, {-2, 14, c.colors[3]})) << c.first_frame;
        EXPECT_TRUE(pixels.back().ends_with(",32")) << pixels.back();
        EXPECT_EQ(live_particles(), 0);
    }
}

TEST_F(BattleTest, ExplosionAwardIsBonusPlusLevelWithTheScoreFloorAtZero) {
    struct Case {
        // The award is (hits - misses) / 8, held to at most 15, plus 1, plus the level. The
        // division truncates, so 7 misses still pay 1, while 16 give -2 + 1 and cost a point. With
        // 100 misses at level 15 it is -12 + 1 + 15 = 4.
        int32_t hits, misses, level, attract;
        uint32_t before, after;
    } cases[] = {
        {0, 0, 0, 0, 0, 1},
        {7, 0, 0, 0, 0, 1},
        {8, 0, 0, 0, 0, 2},
        {120, 0, 3, 0, 0, 19},
        {200, 0, 3, 0, 0, 19},
        {0, 7, 0, 0, 5, 6},
        {0, 8, 0, 0, 5, 5},
        {0, 16, 0, 0, 5, 4},
        {0, 16, 0, 0, 0, 0},
        {0, 100, 0, 0, 3, 0},
        {0, 100, 15, 0, 3, 7},
        {0, 0, 5, 1, 42, 42},
        {0, 100, 0, 1, 3, 3},
        {121, 1, 0, 0, 10, 26},
    };
    for (const Case &c : cases) {
        reset_battle();
        g_hits = c.hits;
        g_misses = c.misses;
        g_level = c.level;
        g_attract = c.attract;
        g_score = c.before;
        rt_begin_frame();
        spawn_explosion(10, 20);
        EXPECT_EQ(g_score, c.after) << c.hits << "/" << c.misses << " level " << c.level;
        EXPECT_EQ(recorded(), std::vector<std::string>{call_of(RT_OP_EFF, {4})});
    }
}

TEST_F(BattleTest, ExplosionPlaysFortyFourPassesRisingAndSparking) {
    spawn_explosion(60, 150);
    for (int32_t pass = 1; pass <= 44; pass++) {
        rt_begin_frame();
        update_explosions();
        // Passes 1 and 2 show cell 0, 3 to 5 show cell 1, and 42 to 44 show cell 14, the last of a
        // sheet five cells wide.
        const int32_t cell = pass / 3;
        // The picture rises one pixel on each odd pass: 149 on passes 1 and 2, 148 on pass 3, 128
        // on pass 44.
        const int32_t y = 150 - (pass + 1) / 2;
        EXPECT_EQ(rt_draws(), 2) << pass;
        ASSERT_TRUE(
            contains_run(recorded(), {call_of(RT_OP_PUTSP, {1, 48 * (cell % 5), 48 * (cell / 5), 48, 48, 60, y})}))
            << pass;
        const Particle &spark = g_particles[pass - 1];
        EXPECT_EQ(spark.x, 84);
        EXPECT_EQ(spark.y, y + 24);
    }
    EXPECT_EQ(g_explosions[0].age, 0);
    rt_begin_frame();
    update_explosions();
    EXPECT_EQ(rt_draws(), 0);
    EXPECT_EQ(recorded().size(), 0u);
}

TEST_F(BattleTest, SparkTakesTheFirstDrawForItsVerticalSpeed) {
    const std::vector<int32_t> r = sequence(2);
    spawn_explosion(0, 0);
    update_explosions();
    EXPECT_EQ(g_particles[0].vy, r[0] % 1024 - 512);
    EXPECT_EQ(g_particles[0].vx, r[1] % 1024 - 512);
    EXPECT_EQ(g_particles[0].color, 31);
}

TEST_F(BattleTest, CoreDestroysEnemiesOnlyInPasses18To28) {
    for (int32_t pass : {1, 17, 18, 23, 28, 29, 44}) {
        reset_battle();
        spawn_explosion(100, 100);
        // A fresh explosion has age 1 and a pass adds one, so setting the age picks which pass
        // runs next.
        g_explosions[0].age = pass;
        place_enemy(0, ENEMY_AIRCRAFT_WEST, 116, 116);
        update_explosions();
        const bool destroyed = pass >= 18 && pass <= 28;
        EXPECT_EQ(g_enemies[0].active == 0, destroyed) << "pass " << pass;
        EXPECT_EQ(g_hits, destroyed ? 1 : 0);
    }
}

TEST_F(BattleTest, CoreIsAnOpenSquareEightPixelsIn) {
    // Explosion at (100, 100) after the pass that takes its age to 19: the
    // core spans 108..139 both ways (y does not move on an even age).
    struct Case {
        // The enemy is 16 pixels wide and high: at 92 its last column is 107, just short of the
        // core's 108, and at 93 it touches. On the far side 139 still touches and 140 does not.
        int32_t ax, ay;
        bool destroyed;
    } cases[] = {
        {92, 116, false},
        {93, 116, true},
        {140, 116, false},
        {139, 116, true},
        {116, 92, false},
        {116, 93, true},
        {116, 140, false},
        {116, 139, true},
    };
    for (const Case &c : cases) {
        reset_battle();
        spawn_explosion(100, 100);
        g_explosions[0].age = 18;
        place_enemy(0, ENEMY_LEAPER_WEST, c.ax, c.ay);
        update_explosions();
        EXPECT_EQ(g_enemies[0].active == 0, c.destroyed) << c.ax << "," << c.ay;
    }
}

TEST_F(BattleTest, ChainedExplosionInALaterSlotHasItsFirstPassInTheSamePass) {
    spawn_explosion(100, 100);
    g_explosions[0].age = 18;
    place_enemy(3, ENEMY_AIRCRAFT_EAST, 110, 120);
    const int32_t timer = g_level_timer;
    // Spawning the first explosion has already paid an award, so the score is cleared to leave
    // just the chained one's.
    g_score = 0;
    rt_begin_frame();
    update_explosions();
    EXPECT_EQ(g_enemies[3].active, 0);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(g_level_timer, timer + 20);
    EXPECT_EQ(g_score, 1u);
    ASSERT_EQ(g_explosion_next, 2);
    const Explosion &chained = g_explosions[1];
    // Slot 1 comes after slot 0 in the sweep, so it is reached in the pass that created it and
    // goes from age 1 to 2.
    EXPECT_EQ(chained.age, 2);
    // The 48-pixel picture is centred on the enemy: 110 + 8 - 24 is 94. The extra 1 in y is the
    // rise of its first pass.
    EXPECT_EQ(chained.x, 110 - 16);
    EXPECT_EQ(chained.y, 120 - 16 - 1);
    EXPECT_EQ(rt_draws(), 4);
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_PUTSP, {1, 0, 0, 48, 48, 94, 103})}));
}

TEST_F(BattleTest, ChainedExplosionInAnEarlierSlotWaitsForTheNextFrame) {
    g_explosion_next = 5;
    spawn_explosion(100, 100);
    g_explosions[5].age = 18;
    // Moving the ring index back puts the chained explosion in slot 2, which the sweep has passed
    // before it reaches slot 5.
    g_explosion_next = 2;
    place_enemy(0, ENEMY_SUBMARINE_WEST, 110, 110, 24, 16);
    rt_begin_frame();
    update_explosions();
    EXPECT_EQ(rt_draws(), 2);
    EXPECT_EQ(g_explosions[2].age, 1);
    EXPECT_EQ(g_explosions[2].x, 110 - 12);
    EXPECT_EQ(g_explosions[2].y, 110 - 16);
}

TEST_F(BattleTest, OneCoreDestroysEveryEnemyInsideItInOnePass) {
    spawn_explosion(100, 100);
    g_explosions[0].age = 20;
    place_enemy(7, ENEMY_HOPPER_WEST, 110, 110);
    place_enemy(9, ENEMY_HOPPER_EAST, 120, 120);
    place_enemy(11, ENEMY_HOPPER_EAST, 200, 120);
    const int32_t timer = g_level_timer;
    update_explosions();
    EXPECT_EQ(g_enemies[7].active, 0);
    EXPECT_EQ(g_enemies[9].active, 0);
    EXPECT_EQ(g_enemies[11].active, 1);
    EXPECT_EQ(g_hits, 2);
    EXPECT_EQ(g_level_timer, timer + 40);
    EXPECT_EQ(g_explosion_next, 3);
    // Both chained explosions came after slot 0 and had their pass already.
    EXPECT_EQ(g_explosions[1].age, 2);
    EXPECT_EQ(g_explosions[2].age, 2);
}
