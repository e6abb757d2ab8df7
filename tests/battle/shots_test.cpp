// The shot sweep and behaviours: ship and charge hits, torpedoes, bombs, homing steering.
#include "tests/battle/battle_fixture.h"

#include <climits>
#include "game/host/zol.h"
#include "game/state/arith.h"

// Places shots by hand and runs them through update_shots, or calls a behaviour directly to see
// one step on its own. The sweep tests the ship and the charges before the behaviour, so a shot
// that hits is gone before it moves or is drawn. Otherwise the behaviour moves the fixed-point
// position, adds trails and splashes, and decides whether the shot stays; one that leaves is freed
// undrawn.
static size_t effects(int32_t n) {
    size_t hits = 0;
    for (const std::string &c : recorded()) {
        hits += c == call_of(RT_OP_EFF, {n});
    }
    return hits;
}

TEST_F(BattleTest, ShotHitsTheWholeShipPictureAndVanishesUndrawn) {
    // Ship at (108, 91), 24 x 16.
    struct Case {
        // The shot is 8 by 8 and the ship spans 108..131 by 91..106: at x 100 the shot's last
        // column is 107, a miss, and at 101 it is 108, a hit.
        int32_t x, y;
        bool hit;
    } cases[] = {
        {100, 95, false},
        {101, 95, true},
        {132, 95, false},
        {131, 95, true},
        {110, 83, false},
        {110, 84, true},
        {110, 107, false},
        {110, 106, true},
    };
    for (const Case &c : cases) {
        reset_battle();
        spawn_shot(SHOT_HOMING, c.x, c.y, 0, 1, 1);
        rt_begin_frame();
        update_shots();
        EXPECT_EQ(g_death, c.hit ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(g_shots[0].active == 0, c.hit);
        EXPECT_EQ(count(RT_OP_PUTSP), c.hit ? 0u : 1u);
    }
}

TEST_F(BattleTest, DyingShipLetsShotsThroughButChargesStillCatchThem) {
    // A death count already running must be left as it is by the shot over the ship.
    g_death = 3;
    spawn_shot(SHOT_BOMB, 110, 95, 300, 0, 0);
    spawn_shot(SHOT_BOMB, 150, 95, 300, 0, 0);
    place_charge(6, 152, 90);
    update_shots();
    EXPECT_EQ(g_death, 3);
    EXPECT_EQ(g_shots[0].active, 1);
    EXPECT_EQ(g_shots[1].active, 0);
    EXPECT_EQ(g_charges[6].active, 0);
}

TEST_F(BattleTest, EveryChargeOnAShotIsUsedUpWithItsOwnExplosion) {
    spawn_shot(SHOT_TORPEDO, 60, 200, 300, 0, 0);
    place_charge(1, 58, 190);
    place_charge(3, 62, 196);
    place_charge(4, 80, 196);
    const int32_t timer = g_level_timer;
    rt_begin_frame();
    update_shots();
    EXPECT_EQ(g_shots[0].active, 0);
    EXPECT_EQ(g_charges[1].active, 0);
    EXPECT_EQ(g_charges[3].active, 0);
    EXPECT_EQ(g_charges[4].active, 1);
    // Hits and timer count the charges used, not the shots: two, at 100 each on the timer.
    EXPECT_EQ(g_hits, 2);
    EXPECT_EQ(g_level_timer, timer + 200);
    EXPECT_EQ(live_explosions(), 2);
    // The explosion is centred on the 8 by 16 charge, not on the shot: 58 + 4 - 24 is 38 and 190 +
    // 8 - 24 is 174.
    EXPECT_EQ(g_explosions[0].x, 38);
    EXPECT_EQ(g_explosions[0].y, 174);
    EXPECT_EQ(g_explosions[1].x, 42);
    EXPECT_EQ(rt_draws(), 0); // no behaviour ran
    EXPECT_EQ(effects(4), 2u);
}

TEST_F(BattleTest, TorpedoSplashesOnceThroughTheSurfaceAndLeavesAboveTheScreen) {
    // Moves the ship to columns 0..23, out of the path at x 100.
    g_ship_x = 0;
    spawn_shot(SHOT_TORPEDO, 100, 102, 300, 0, 0);
    const Actor &s = g_shots[0];
    int32_t splashes = 0, pass = 0;
    while (s.active && pass < 200) {
        pass++;
        // Read before the pass, since splash and exit are decided on the position the pass starts
        // with. After 94 passes y is -9, and the 95th removes the shot, well inside the limit of
        // 200.
        const int32_t y = s.y, state = s.state;
        rt_begin_frame();
        update_shots();
        if (!s.active) {
            EXPECT_LT(y, -8);
            EXPECT_EQ(count(RT_OP_PUTSP), 0u);
            EXPECT_EQ(rt_draws(), 0);
            break;
        }
        EXPECT_GE(y, -8);
        const bool splash = state == 0 && y < SURFACE_Y;
        splashes += splash;
        // Two draws make the trail particle, and the splash takes 60 more.
        EXPECT_EQ(rt_draws(), splash ? 62 : 2) << "pass " << pass << " y " << y;
        EXPECT_EQ(effects(5), splash ? 1u : 0u);
        EXPECT_EQ(s.u, 176 + 8 * ((pass % 8) / 4)) << pass;
        EXPECT_EQ(s.fy, 102 * 256 - 300 * pass);
    }
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(s.active);
}

TEST_F(BattleTest, TorpedoTrailSinksBehindIt) {
    const std::vector<int32_t> r = sequence(2);
    spawn_shot(SHOT_TORPEDO, 100, 200, 300, 0, 0);
    torpedo_behaviour(&g_shots[0]);
    EXPECT_EQ(g_particles[0].color, 4 * 16 + 15);
    EXPECT_EQ(g_particles[0].x, 104);
    EXPECT_EQ(g_particles[0].y, 204);
    EXPECT_EQ(g_particles[0].vy, r[0] % 512);
    EXPECT_EQ(g_particles[0].vx, r[1] % 512 - 256);
}

TEST_F(BattleTest, BombFallsWithSparksAndEndsInASplashBelowTheWaves) {
    g_ship_x = 0;
    spawn_shot(SHOT_BOMB, 100, 30, 300, 0, 0);
    const Actor &s = g_shots[0];
    int32_t pass = 0;
    while (s.active && pass < 200) {
        pass++;
        const int32_t y = s.y;
        const int32_t particles = g_particle_next;
        rt_begin_frame();
        update_shots();
        if (!s.active) {
            EXPECT_GT(y, 104);
            // The sparks take no draws, so these 60 all belong to the splash.
            EXPECT_EQ(rt_draws(), 60);
            EXPECT_EQ(effects(5), 1u);
            EXPECT_EQ(count(RT_OP_PUTSP), 0u);
            break;
        }
        EXPECT_LE(y, 104);
        EXPECT_EQ(rt_draws(), 0);
        EXPECT_EQ(g_particle_next - particles, pass % 4 == 0 ? 1 : 0) << pass;
    }
    // The removing pass does not move the bomb: 64 passes bring fy to 7680 + 19200 = 26880, which
    // is y 105, and the 65th ends it.
    EXPECT_EQ(s.fy, 30 * 256 + 300 * (pass - 1));
    EXPECT_EQ(g_particles[0].vx, 0);
    EXPECT_EQ(g_particles[0].vy, 0);
    EXPECT_EQ(g_particles[0].color, 6 * 16 + 15);
}

TEST_F(BattleTest, HomingShotLeavesOnlyPastTheLeftRightAndTopLimits) {
    struct Case {
        int32_t x, y;
        bool kept;
    } cases[] = {
        {-8, 200, true},
        {-9, 200, false},
        {240, 200, true},
        {241, 200, false},
        {50, -8, true},
        {50, -9, false},
        {50, 1000000, true},
    };
    for (const Case &c : cases) {
        reset_battle();
        // Count 100 is past the steering passes and state 1 means the splash is already made, so
        // the limits alone decide.
        spawn_shot(SHOT_HOMING, c.x, c.y, 0, 100, 1);
        EXPECT_EQ(homing_behaviour(&g_shots[0]) != 0, c.kept) << c.x << "," << c.y;
    }
}

TEST_F(BattleTest, HomingShotTurnsTenAtATimeOnEveryFourthOfItsFirst79Passes) {
    g_ship_x = 0;
    g_ship_y = 91;
    spawn_shot(SHOT_HOMING, 200, 250, 157, 0, 0);
    Actor &s = g_shots[0];
    std::vector<int32_t> turns;
    for (int32_t pass = 1; pass <= 120; pass++) {
        const int32_t before = s.param;
        rt_begin_frame();
        homing_behaviour(&s);
        if (s.param != before) {
            EXPECT_EQ(std::abs(s.param - before), 10);
            turns.push_back(pass);
        }
        // The angle is asked for on passes 4, 8 and so on up to 76, 19 times in all; after that
        // the heading stays fixed.
        EXPECT_EQ(count(RT_OP_KKD), pass < 80 && pass % 4 == 0 ? 1u : 0u) << pass;
        EXPECT_EQ(s.u, (pass / 3) % 2 ? 216 : 208) << pass;
    }
    std::vector<int32_t> want;
    for (int32_t p = 4; p <= 76; p += 4) {
        want.push_back(p);
    }
    EXPECT_EQ(turns, want);
}

TEST_F(BattleTest, HomingSteeringRuleTurnsTheShorterWayTowardsTheShip) {
    struct Case {
        // Since t points from the ship to the shot, the way back to the ship lies half a turn from
        // it, near 314 or -314. An offset of 1 goes to 11 and 315 goes back to 305, both towards
        // 314; at 0 there is no turn.
        int32_t offset; // heading minus t, the angle from the ship to the shot
        int32_t turn;
    } cases[] = {
        {0, 0},
        {1, 10},
        {-1, -10},
        {313, 10},
        {314, 10},
        {315, -10},
        {-313, -10},
        {628, -10},
        {-628, 10},
    };
    for (const Case &c : cases) {
        reset_battle();
        // Count 3 makes this the fourth pass, one that steers.
        spawn_shot(SHOT_HOMING, 30, 200, 0, 3, 1);
        Actor &s = g_shots[0];
        const int32_t t = zol_kkd2rad(zol_kkd(g_ship_x + 12, g_ship_y + 8, s.x + 4, s.y + 4));
        s.param = t + c.offset;
        homing_behaviour(&s);
        EXPECT_EQ(s.param - (t + c.offset), c.turn) << "offset " << c.offset;
    }
}

TEST_F(BattleTest, HomingShotMovesThreeStepsOfItsHeadingAndTrailsOnOddCounts) {
    spawn_shot(SHOT_HOMING, 100, 200, 157, 0, 1);
    Actor &s = g_shots[0];
    homing_behaviour(&s);
    EXPECT_EQ(g_particle_next, 0); // count 0 before the pass: no trail
    EXPECT_EQ(s.fx, 100 * 256 + 3 * zol_sin(157));
    EXPECT_EQ(s.fy, 200 * 256 + 3 * zol_cos(157));
    homing_behaviour(&s);
    EXPECT_EQ(g_particle_next, 1);
    EXPECT_EQ(g_particles[0].x, 104);
    EXPECT_EQ(g_particles[0].color, 1 * 16 + 15);
}

TEST_F(BattleTest, HomingShotSplashesOnceWhenItRisesThroughTheSurface) {
    spawn_shot(SHOT_HOMING, 100, 99, 314, 10, 0);
    rt_begin_frame();
    homing_behaviour(&g_shots[0]);
    EXPECT_EQ(rt_draws(), 60);
    EXPECT_EQ(g_shots[0].state, 1);
    rt_begin_frame();
    // The whole-pixel y is still 99, above the surface, so it is state 1 that stops a second
    // splash.
    homing_behaviour(&g_shots[0]);
    EXPECT_EQ(rt_draws(), 0);
}

TEST_F(BattleTest, HomingShotFarBelowTheScreenWrapsInsteadOfOverflowing) {
    spawn_shot(SHOT_HOMING, 100, 0, 0, 101, 1);
    Actor &s = g_shots[0];
    // No lower limit removes the shot, so fy can run past INT32_MAX. Once wrapped it is far below
    // zero, and the next pass drops the shot at the top limit.
    s.fy = INT32_MAX - 100;
    s.y = s.fy >> 8;
    ASSERT_NE(homing_behaviour(&s), 0);
    EXPECT_EQ(s.fy, wrap_add(INT32_MAX - 100, 3 * zol_cos(0)));
    s.y = s.fy >> 8;
    EXPECT_EQ(homing_behaviour(&s), 0);
}
