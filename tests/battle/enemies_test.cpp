// The enemy sweep and the eight behaviours: kills, contact, removal, firing, leaps and hops.
#include "tests/battle/battle_fixture.h"

#include <map>
#include "game/host/zol.h"

// Checks enemies in two ways: update_enemies runs the whole sweep, with charges, ship contact and
// removal, while calling a behaviour directly isolates one enemy's firing, sounds and movement.
// effects counts the starts of one effect in the current recording, so tests that listen pass by
// pass begin a new frame before each pass. Draw counts and particle speeds pin down the order in
// which random numbers are used. Case tables reset the battle for each entry, so that slots and
// rings start from 0 again.
static size_t effects(int32_t n) {
    size_t hits = 0;
    for (const std::string &c : recorded()) {
        hits += c == call_of(RT_OP_EFF, {n});
    }
    return hits;
}

TEST_F(BattleTest, ChargeDestroysOneEnemyWithOneExplosionAndThirtyFiveSparks) {
    spawn_enemy(ENEMY_AIRCRAFT_WEST, 30, 150);
    spawn_enemy(ENEMY_AIRCRAFT_WEST, 40, 140); // meets only the first charge
    place_charge(2, 34, 145);
    place_charge(4, 30, 150); // also on the first enemy, but not tested once it is hit
    const int32_t timer = g_level_timer;
    rt_begin_frame();
    update_enemies();
    // Two draws for each of the 35 sparks; neither the explosion nor the surviving aircraft takes
    // any.
    EXPECT_EQ(rt_draws(), 70);
    EXPECT_EQ(g_enemies[0].active, 0);
    EXPECT_EQ(g_charges[2].active, 0);
    EXPECT_EQ(g_charges[4].active, 1);
    EXPECT_EQ(g_enemies[1].active, 1); // the charge is gone for later slots
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(g_level_timer, timer + 10);
    EXPECT_EQ(live_explosions(), 1);
    EXPECT_EQ(g_explosions[0].x, 30 - 16);
    EXPECT_EQ(g_explosions[0].y, 150 - 16);
    EXPECT_EQ(g_particle_next, 35);
    for (int32_t i = 0; i < 35; i++) {
        EXPECT_EQ(g_particles[i].x, 38);
        // The sparks start at the middle of the charge, 145 + 8, not at the middle of the
        // aircraft, which would be 158. The x of 38 fits both, so only y tells them apart.
        EXPECT_EQ(g_particles[i].y, 153);
        EXPECT_EQ(g_particles[i].color, 6 * 16 + 15);
    }
    EXPECT_EQ(effects(4), 1u);
}

TEST_F(BattleTest, OneChargeOnTwoEnemiesDestroysOnlyTheLowerSlot) {
    const std::vector<int32_t> r = sequence(2);
    spawn_enemy(ENEMY_HOPPER_WEST, 40, 200);
    spawn_enemy(ENEMY_HOPPER_EAST, 44, 204);
    place_charge(0, 46, 206);
    rt_begin_frame();
    update_enemies();
    EXPECT_EQ(g_enemies[0].active, 0);
    // Both hoppers overlap the charge, but slot 0 uses it up before slot 1 is tested.
    EXPECT_EQ(g_enemies[1].active, 1);
    EXPECT_EQ(rt_draws(), 70);
    // The first draw of each spark sets its vertical speed and the second its horizontal speed.
    EXPECT_EQ(g_particles[0].vy, r[0] % 512 - 256);
    EXPECT_EQ(g_particles[0].vx, r[1] % 512 - 256);
}

// Charges spread over the sea, a free slot left where one was: an enemy or a shot meets a live
// charge at any edge of the spread, and neither the gap between charges nor a free slot.
TEST_F(BattleTest, EnemiesAndShotsMeetLiveChargesAnywhereAndNothingElse) {
    struct Case {
        const char *what;
        int32_t x, y;
        int32_t charge; // the slot used up, or -1
    } cases[] = {
        {"the leftmost charge", 16, 146, 1},
        {"the rightmost and lowest charge", 100, 252, 3},
        {"the highest charge", 56, 114, 5},
        {"the gap between the charges", 60, 200, -1},
        {"a free slot", 180, 290, -1},
    };
    // Runs the same table for enemies and for shots, since both must find charges alike.
    for (bool shot : {false, true}) {
        for (const Case &c : cases) {
            reset_battle();
            place_charge(1, 20, 150);
            place_charge(3, 100, 250);
            place_charge(5, 60, 120);
            // A free slot keeps its old position. This one lies right where the last case is
            // placed, so only the active flag tells the sweep to pass over it.
            g_charges[6] = Charge{0, 182, 286};
            if (shot) {
                spawn_shot(SHOT_HOMING, c.x, c.y, 0, 0, 0);
                update_shots();
            } else {
                spawn_enemy(ENEMY_AIRCRAFT_WEST, c.x, c.y);
                update_enemies();
            }
            // After the reset, the first spawn of either kind lands in slot 0.
            const Actor &a = shot ? g_shots[0] : g_enemies[0];
            EXPECT_EQ(a.active, c.charge < 0 ? 1 : 0) << (shot ? "shot on " : "enemy on ") << c.what;
            for (int32_t k : {1, 3, 5}) {
                // Only the charge that was met may be used up; the others must stay live.
                EXPECT_EQ(g_charges[k].active, k == c.charge ? 0 : 1)
                    << (shot ? "shot on " : "enemy on ") << c.what << ", charge " << k;
            }
            EXPECT_EQ(g_hits, c.charge < 0 ? 0 : 1) << (shot ? "shot on " : "enemy on ") << c.what;
        }
    }
}

TEST_F(BattleTest, ShipContactUsesTheOpenInsetCore) {
    // Ship at (108, 91): its core spans x 112..127 and y 95..102.
    struct Case {
        int32_t x, y;
        bool contact;
    } cases[] = {
        {96, 95, false},
        {97, 95, true},
        {128, 95, false},
        {127, 95, true},
        {112, 79, false},
        {112, 80, true},
        {112, 103, false},
        {112, 102, true},
    };
    // The hopper is 16 pixels wide and high. At x 96 it covers 96 to 111 and just misses the core,
    // at 97 it reaches 112 and touches. In the same way y 79 ends at 94, above the core, and y 80
    // reaches 95.
    for (const Case &c : cases) {
        reset_battle();
        spawn_enemy(ENEMY_HOPPER_WEST, c.x, c.y);
        update_enemies();
        EXPECT_EQ(g_death, c.contact ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(BattleTest, DestroyedEnemyStillStartsTheDeathButDyingShipsPassThrough) {
    spawn_enemy(ENEMY_HOPPER_WEST, 112, 90);
    place_charge(0, 112, 90);
    update_enemies();
    EXPECT_EQ(g_enemies[0].active, 0);
    // The charge destroys the hopper in the same pass, yet its contact with the ship still counts.
    EXPECT_EQ(g_death, 1);

    reset_battle();
    // Any value but 0 means the ship is already dying. A new contact must not set the count back
    // to 1, which would start the death sequence over.
    g_death = 5;
    spawn_enemy(ENEMY_HOPPER_WEST, 112, 90);
    spawn_enemy(ENEMY_HOPPER_WEST, 114, 92);
    place_charge(0, 116, 92);
    update_enemies();
    EXPECT_EQ(g_death, 5);
    EXPECT_EQ(g_enemies[0].active, 0);
    // It overlaps the ship as well, but a dying ship does not harm it, and the charge went to slot
    // 0.
    EXPECT_EQ(g_enemies[1].active, 1);
}

TEST_F(BattleTest, EnemiesLeavingPastTheFarEdgeBringTheLevelCloser) {
    struct Case {
        int32_t type, x;
        bool removed;
        int32_t added;
    } cases[] = {
        {ENEMY_SUBMARINE_WEST, -24, false, 0},
        {ENEMY_SUBMARINE_WEST, -25, true, 50},
        {ENEMY_SUBMARINE_EAST, 240, false, 0},
        {ENEMY_SUBMARINE_EAST, 241, true, 50},
        {ENEMY_AIRCRAFT_WEST, -16, false, 0},
        {ENEMY_AIRCRAFT_WEST, -17, true, 10},
        {ENEMY_AIRCRAFT_EAST, 240, false, 0},
        {ENEMY_AIRCRAFT_EAST, 241, true, 10},
        {ENEMY_LEAPER_WEST, -16, false, 0},
        {ENEMY_LEAPER_WEST, -17, true, 30},
        {ENEMY_LEAPER_EAST, 240, false, 0},
        {ENEMY_LEAPER_EAST, 241, true, 30},
        {ENEMY_HOPPER_WEST, -16, false, 0},
        {ENEMY_HOPPER_WEST, -17, true, 100},
        {ENEMY_HOPPER_EAST, 240, false, 0},
        {ENEMY_HOPPER_EAST, 241, true, 100},
        // Heading away from the near edge is no removal.
        {ENEMY_SUBMARINE_WEST, 300, false, 0},
        {ENEMY_HOPPER_EAST, -40, false, 0},
    };
    // An enemy is removed once it is wholly past the far edge: beyond -24 for a submarine and -16
    // for the narrower types on the left, beyond 240 for all on the right. The position on the
    // limit itself still stays.
    for (const Case &c : cases) {
        reset_battle();
        spawn_enemy(c.type, c.x, 200);
        rt_begin_frame();
        update_enemies();
        EXPECT_EQ(g_enemies[0].active == 0, c.removed) << c.type << " at " << c.x;
        EXPECT_EQ(g_level_timer, c.added) << c.type << " at " << c.x;
        if (c.removed) {
            // The pass that removes an enemy neither draws it nor plays a sound for it.
            EXPECT_EQ(recorded().size(), 0u) << c.type;
        }
    }
}

TEST_F(BattleTest, SubmarineFiresWhileAMiddleColumnIsUnderTheShip) {
    for (int32_t level : {0, 5, 15}) {
        for (int32_t type : {ENEMY_SUBMARINE_WEST, ENEMY_SUBMARINE_EAST}) {
            for (int32_t x = 80; x <= 120; x++) {
                reset_battle();
                g_ship_x = 100;
                g_level = level;
                Actor &e = place_enemy(0, type, x, 200, 24, 16);
                // param is the submarine's speed in 1/256 pixel a pass, so 128 is half a pixel.
                e.param = 128;
                enemy_behaviour[type](&e);
                // The ship covers x 100 to 123, and the submarine's two middle columns are x + 12
                // and x + 13. At 87 the right one is at 100, at 111 the left one is at 123; one
                // pixel further out on either side, both miss.
                const bool fires = x >= 87 && x <= 111;
                ASSERT_EQ(g_shots[0].active == 1, fires) << type << " at " << x;
                // state is the reload counter: full right after firing, 0 when ready.
                EXPECT_EQ(e.state, fires ? RELOAD_PASSES : 0);
                if (fires) {
                    EXPECT_EQ(g_shots[0].type, SHOT_TORPEDO);
                    EXPECT_EQ(g_shots[0].x, x + 8);
                    EXPECT_EQ(g_shots[0].y, 196);
                    // The level speeds up only the westbound submarine's torpedo: 300 at level 0
                    // and 540 at level 15, while the eastbound one stays at 300.
                    EXPECT_EQ(g_shots[0].param, type == ENEMY_SUBMARINE_WEST ? 300 + 16 * level : 300);
                }
            }
        }
    }
}

TEST_F(BattleTest, SubmarineReloadsForSixtyPassesEvenWhenTheTorpedoIsRefused) {
    g_ship_x = 100;
    // The next shot slot is 0 and it is taken. The ring does not look for another free slot, so
    // g_shot_next stays at 0 to the end.
    g_shots[0].active = 1; // the ring refuses every torpedo
    Actor &e = place_enemy(1, ENEMY_SUBMARINE_EAST, 100, 200, 24, 16);
    e.param = 128;
    std::vector<int32_t> firing;
    for (int32_t pass = 1; pass <= 130; pass++) {
        submarine_east_behaviour(&e);
        // The counter is full only in the pass that fires, which shows the attempt even though no
        // torpedo appears.
        if (e.state == RELOAD_PASSES) {
            firing.push_back(pass);
        }
    }
    // Firing in pass 1 fills the counter, passes 2 to 61 count it down, and pass 62 fires again,
    // so shots are 61 passes apart.
    EXPECT_EQ(firing, (std::vector<int32_t>{1, 62, 123}));
    EXPECT_EQ(g_shot_next, 0);
}

TEST_F(BattleTest, SubmarineEngineSounds) {
    struct Case {
        int32_t type;
        std::vector<int32_t> passes;
    } cases[] = {
        {ENEMY_SUBMARINE_WEST, {1, 16, 17, 32, 33, 48}},
        {ENEMY_SUBMARINE_EAST, {16, 32, 48}},
    };
    for (const Case &c : cases) {
        reset_battle();
        Actor &e = place_enemy(0, c.type, 10, 200, 24, 16);
        e.param = 128;
        std::vector<int32_t> sounding;
        for (int32_t pass = 1; pass <= 48; pass++) {
            rt_begin_frame();
            enemy_behaviour[c.type](&e);
            // One bubble a pass takes three draws: vertical speed, horizontal speed and height
            // along the stern.
            EXPECT_EQ(rt_draws(), 3);
            // Adds the pass once for each start of the effect, so a double start in one pass would
            // show up as a repeated number.
            for (size_t i = 0; i < effects(7); i++) {
                sounding.push_back(pass);
            }
        }
        // Both submarines sound in every 16th pass; the westbound one sounds in the pass after as
        // well, and already in its first.
        EXPECT_EQ(sounding, c.passes) << c.type;
    }
}

TEST_F(BattleTest, SubmarinePropellerAndBubblesFromItsStern) {
    const std::vector<int32_t> r = sequence(6);
    Actor &w = place_enemy(0, ENEMY_SUBMARINE_WEST, 50, 200, 24, 16);
    Actor &e = place_enemy(1, ENEMY_SUBMARINE_EAST, 150, 220, 24, 16);
    w.param = e.param = 200;
    rt_begin_frame();
    submarine_west_behaviour(&w);
    submarine_east_behaviour(&e);
    // The stern is opposite to the heading: the propeller sits at x + 22 for the westbound
    // submarine and at x - 6 for the eastbound one.
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_PUTSP, {0, 192, 80, 8, 16, 72, 200})}));
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_PUTSP, {0, 224, 80, 8, 16, 144, 220})}));
    const Particle &pw = g_particles[0], &pe = g_particles[1];
    // The westbound submarine runs first and takes draws 0 to 2, leaving 3 to 5 to the other.
    // Bubbles drift away from the stern, to the right here and to the left for the eastbound one.
    EXPECT_EQ(pw.x, 76);
    EXPECT_EQ(pw.y, 200 + r[2] % 16);
    EXPECT_EQ(pw.vx, r[1] % 512);
    EXPECT_EQ(pw.vy, r[0] % 128 - 64);
    EXPECT_EQ(pe.x, 148);
    EXPECT_EQ(pe.y, 220 + r[5] % 16);
    EXPECT_EQ(pe.vx, -(r[4] % 512));
    EXPECT_EQ(w.fx, 50 * 256 - 200);
    EXPECT_EQ(e.fx, 150 * 256 + 200);
}

TEST_F(BattleTest, AircraftBombsOverTheShipAndFlapsEveryEightPasses) {
    for (int32_t x = 85; x <= 120; x++) {
        reset_battle();
        g_ship_x = 100;
        Actor &e = place_enemy(0, ENEMY_AIRCRAFT_EAST, x, 20);
        aircraft_east_behaviour(&e);
        // The same rule as for torpedoes, with the middle columns x + 8 and x + 9 of a 16-pixel
        // aircraft: 91 + 9 is 100 and 115 + 8 is 123, the ship's outer columns.
        const bool bombs = x >= 91 && x <= 115;
        ASSERT_EQ(g_shots[0].active == 1, bombs) << x;
        if (bombs) {
            EXPECT_EQ(g_shots[0].type, SHOT_BOMB);
            EXPECT_EQ(g_shots[0].x, x + 4);
            EXPECT_EQ(g_shots[0].y, 32);
            EXPECT_EQ(g_shots[0].param, 300);
        }
    }
    reset_battle();
    Actor &e = place_enemy(0, ENEMY_AIRCRAFT_WEST, 10, 20);
    std::vector<int32_t> us, sounding;
    for (int32_t pass = 1; pass <= 17; pass++) {
        rt_begin_frame();
        aircraft_west_behaviour(&e);
        us.push_back(e.u);
        if (effects(9) != 0) {
            sounding.push_back(pass);
        }
        EXPECT_EQ(rt_draws(), 0);
    }
    EXPECT_EQ(sounding, (std::vector<int32_t>{1, 17}));
    EXPECT_EQ(us[0], 112);
    EXPECT_EQ(us[6], 112);
    // The first wing picture lasts only 7 passes, since the change comes in pass 8; after that
    // each lasts 8, so the next change is in pass 16.
    EXPECT_EQ(us[7], 128);
    EXPECT_EQ(us[14], 128);
    EXPECT_EQ(us[15], 112);
    // place_enemy leaves param at 0, so this is the aircraft's base speed of 300 for each of the
    // 17 passes.
    EXPECT_EQ(e.fx, 10 * 256 - 17 * 300);
}

TEST_F(BattleTest, LeaperGoesThroughItsStagesInOrderWithTwoSplashes) {
    // A ship already dying is passed through, so contact cannot disturb the count.
    g_death = 2; // keep the ship out of the way
    Actor &e = place_enemy(0, ENEMY_LEAPER_WEST, 240, 150);
    e.u = 0;
    e.v = 96;
    // The timer sets how many passes the first stage lasts, as the check on stage 0 below shows.
    e.timer = 30;
    std::map<int32_t, int32_t> passes_in_stage;
    std::vector<int32_t> splash_passes;
    int32_t pass = 0, submerged_in_fall = 0, extra = 0;
    // The cap of 400 passes ends the loop if the leaper should never leave.
    while (e.active && pass < 400) {
        pass++;
        // Copied before the sweep, because the checks below ask in which stage and at what height
        // the pass began.
        const int32_t stage = e.state, y = e.y, phase = e.phase;
        rt_begin_frame();
        update_enemies();
        passes_in_stage[stage]++;
        const int32_t splash = (int32_t)effects(11);
        // Two draws for the bubble, 128 for the 64 drops of a splash, and one more when stage 6
        // gives way to 7. The pass that removes the leaper draws none.
        const int32_t want = e.active == 0 ? 0 : 2 + 128 * splash + (stage == 6 && e.state == 7 ? 1 : 0);
        EXPECT_EQ(rt_draws(), want) << "pass " << pass;
        if (splash) {
            splash_passes.push_back(pass);
            // phase remembers the side of the surface. At 0 the splash comes on rising above the
            // line, where y is smaller; at 1 it comes on falling back below, so one crossing makes
            // one splash.
            EXPECT_TRUE(phase == 0 ? y < SURFACE_Y : y > SURFACE_Y) << pass;
        }
        // Stage 4 has no fixed length: it ends only once the leaper is above y 64, and then at the
        // end of a full group of eight passes.
        if (stage == 4 && e.state == 5) {
            EXPECT_LT(y, 64);
            EXPECT_EQ(passes_in_stage[4] % 8, 0);
        }
        if (stage == 7) {
            // Counts the falling passes that began under water. Their number must equal extra,
            // which therefore sets how deep the dive goes.
            submerged_in_fall += y > SURFACE_Y;
            if (e.state == 8) {
                extra = e.extra;
                EXPECT_EQ(e.u, 0);
            }
        }
        // Up to stage 7 the picture follows the stage in steps of 16.
        if (e.active && e.state < 8) {
            EXPECT_EQ(e.u, 16 * e.state) << pass;
        }
    }
    EXPECT_EQ(passes_in_stage[0], 30);
    EXPECT_EQ(passes_in_stage[1], 8);
    EXPECT_EQ(passes_in_stage[2], 8);
    EXPECT_EQ(passes_in_stage[3], 8);
    EXPECT_EQ(passes_in_stage[5], 8);
    EXPECT_EQ(passes_in_stage[6], 16);
    EXPECT_GE(extra, 16);
    EXPECT_LT(extra, 80);
    EXPECT_EQ(submerged_in_fall, extra);
    EXPECT_EQ(splash_passes.size(), 2u);
    EXPECT_EQ(e.active, 0); // it swam on and left past the left edge
    EXPECT_EQ(g_level_timer, 30);
}

TEST_F(BattleTest, LeaperAtTheSurfaceLineMakesNoSplash) {
    // At y 100 the leaper is neither above nor below the surface line, so in either phase it makes
    // only its bubble and phase stays as it was.
    for (int32_t phase : {0, 1}) {
        reset_battle();
        Actor &e = place_enemy(0, ENEMY_LEAPER_EAST, 50, 100);
        e.phase = phase;
        e.timer = 40;
        rt_begin_frame();
        leaper_east_behaviour(&e);
        EXPECT_EQ(rt_draws(), 2);
        EXPECT_EQ(e.phase, phase);
    }
}

TEST_F(BattleTest, LeaperBubblesAndSplashTakeTheirDrawsInOrder) {
    // One pass uses them all: 128 for the splash, which comes first, and 2 for the bubble.
    const std::vector<int32_t> r = sequence(130);
    Actor &e = place_enemy(0, ENEMY_LEAPER_EAST, 50, 99);
    e.timer = 40;
    e.param = 10;
    rt_begin_frame();
    leaper_east_behaviour(&e);
    EXPECT_EQ(rt_draws(), 130);
    EXPECT_EQ(e.phase, 1);
    // The drops start at the leaper's middle, 8 pixels in from its top left corner at 50, 99.
    EXPECT_EQ(g_particles[0].x, 58);
    EXPECT_EQ(g_particles[0].y, 107);
    EXPECT_EQ(g_particles[0].vy, -(r[0] % 512));
    EXPECT_EQ(g_particles[0].vx, r[1] % 512 - 256);
    // The splash has filled particles 0 to 63, so the bubble follows in 64 and uses draws 128 and
    // 129.
    const Particle &bubble = g_particles[64];
    EXPECT_EQ(bubble.color, 15);
    EXPECT_EQ(bubble.vy, r[128] % 64 - 32);
    EXPECT_EQ(bubble.vx, -(r[129] % 256));
    // A base speed of 256, one pixel a pass, plus the param of 10.
    EXPECT_EQ(e.fx, 50 * 256 + 266);
}

TEST_F(BattleTest, HopperHopsEvery147PassesAndFiresTwoHomingShotsAtTheTop) {
    spawn_enemy(ENEMY_HOPPER_WEST, 200, HOPPER_FLOOR_Y);
    Actor &e = g_enemies[0];
    std::vector<int32_t> take_offs;
    std::vector<std::pair<int32_t, int32_t>> shots_made; // (pass, shots launched in it)
    int32_t landed = 0;
    for (int32_t pass = 1; pass <= 300; pass++) {
        // Comparing the ring position before and after the sweep gives the number of shots
        // launched in this pass.
        const int32_t shots_before = g_shot_next;
        rt_begin_frame();
        update_enemies();
        EXPECT_EQ(rt_draws(), 0);
        if (effects(12) != 0) {
            take_offs.push_back(pass);
        }
        if (g_shot_next != shots_before) {
            shots_made.push_back({pass, g_shot_next - shots_before});
        }
        // The shots leave from x 168, which is 200 less the 32 passes already flown at one pixel
        // each. One starts at the hopper's right side and the other 8 pixels left of it.
        if (pass == 33) {
            const Actor &right = g_shots[0], &left = g_shots[1];
            EXPECT_EQ(right.type, SHOT_HOMING);
            EXPECT_EQ(right.x, 168 + 16);
            EXPECT_EQ(right.y, 257 + 4);
            EXPECT_EQ(right.param, 157);
            EXPECT_EQ(left.x, 168 - 8);
            EXPECT_EQ(left.param, 471);
        }
        // param turns 2 on landing. Testing landed as well keeps the first landing from being
        // overwritten by later ones.
        if (landed == 0 && e.param == 2) {
            landed = pass;
            EXPECT_EQ(e.y, HOPPER_FLOOR_Y);
            EXPECT_EQ(e.x, 200 - 66);
            EXPECT_EQ(e.u, 152);
        }
        g_shots[0].active = g_shots[1].active = 0;
        // With both slots free and the ring back at 0, the next pair is not refused and lands in
        // slots 0 and 1 again.
        g_shot_next = 0;
    }
    EXPECT_EQ(landed, 66);
    EXPECT_EQ(take_offs, (std::vector<int32_t>{1, 148, 295}));
    // A hop lasts 66 passes and the rest on the floor 81, so the shots of pass 33 repeat at 33 +
    // 147 = 180; the next pair would come at 327, after the loop has ended.
    EXPECT_EQ(shots_made, (std::vector<std::pair<int32_t, int32_t>>{{33, 2}, {180, 2}}));
}
