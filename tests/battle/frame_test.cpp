// The battle frame as a whole: call order, steering in both input modes, drops, bobbing.
#include "tests/battle/battle_fixture.h"

#include <climits>
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"

using Calls = std::vector<std::string>;

// Runs whole frames through battle_frame and compares the recorded host calls, in order, with
// lists built from the helpers here. Random draws are recorded as calls too, so a list fixes both
// what is drawn and when the generator is used. The sequence restarts with each reset, which lets
// a test work out positions and speeds from sequence() in advance. Input is a touch flag and an x,
// and the previous frame's touch matters: a drop needs a release, a slide needs a held touch.
static void append(Calls &to, const Calls &more) { to.insert(to.end(), more.begin(), more.end()); }

// Thirty tiles of 8 pixels cover the 240-pixel width; u picks the wave picture that the whole row
// shows.
static Calls waves(int32_t u) {
    Calls out;
    for (int32_t i = 0; i < 30; i++) {
        out.push_back(call_of(RT_OP_PUTSP, {0, u, 72, 8, 8, 8 * i, 104}));
    }
    return out;
}

static Calls draws(int32_t n) { return Calls((size_t)n, call_of(RT_OP_RAND)); }

TEST_F(BattleTest, FirstFrameDrawsSkyParticleGaugeShipAndWavesOnly) {
    const std::vector<int32_t> r = sequence(3);
    battle_frame();
    const Calls got = recorded();
    Calls want = {call_of(RT_OP_TOUCH)};
    append(want, draws(3));
    want.push_back(call_of(RT_OP_PUTSP, {0, 224, 72, 8, 8, 4, 308}));
    // The sky particle is made before the particle sweep, so it shows at once.
    want.push_back(call_of(RT_OP_PIXELSP, {r[2] % 240, r[1] % 80, 79}));
    want.push_back(call_of(RT_OP_PUTSP, {0, 0, 80, 24, 16, 108, 91}));
    append(want, waves(152));
    append(want, status_calls());
    EXPECT_EQ(got, want);
    EXPECT_EQ(g_frame, 1);
    EXPECT_EQ(g_enemy_next, 0);
}

TEST_F(BattleTest, FirstSpawnFrameAtLevelZeroSendsOneSubmarineFromEachSide) {
    const std::vector<int32_t> r = sequence(13);
    // The frame steps the counter before it tests it, so 99 becomes 100, a spawn frame.
    g_frame = 99;
    battle_frame();
    const Calls got = recorded();

    // Heights run from 128 to 279 and speeds from 128 to 639 in 1/256 pixel: a draw of 1000 gives
    // height 216 or speed 616.
    const int32_t west_y = 128 + r[0] % 152, west_speed = r[1] % 512 + 128;
    const int32_t east_y = 128 + r[2] % 152, east_speed = r[3] % 512 + 128;
    Calls want = {call_of(RT_OP_TOUCH)};
    append(want, draws(4 + 3)); // the schedule's four, then the sky particle's three
    want.push_back(call_of(RT_OP_PUTSP, {0, 224, 72, 8, 8, 4, 308}));
    want.push_back(call_of(RT_OP_PIXELSP, {r[6] % 240, r[5] % 80, 79}));
    want.push_back(call_of(RT_OP_PUTSP, {0, 0, 80, 24, 16, 108, 91}));
    append(want, waves(152));
    want.push_back(call_of(RT_OP_EFF, {7}));
    want.push_back(call_of(RT_OP_PUTSP, {0, 192, 80, 8, 16, 262, west_y}));
    // Each submarine takes three draws between its two pictures, which with the seven before makes
    // the 13 asked of sequence().
    append(want, draws(3));
    want.push_back(call_of(RT_OP_PUTSP, {0, 48, 80, 24, 16, 240, west_y}));
    want.push_back(call_of(RT_OP_PUTSP, {0, 224, 80, 8, 16, -30, east_y}));
    append(want, draws(3));
    want.push_back(call_of(RT_OP_PUTSP, {0, 72, 80, 24, 16, -24, east_y}));
    append(want, status_calls());
    EXPECT_EQ(got, want);

    const Actor &west = g_enemies[0], &east = g_enemies[1];
    EXPECT_EQ(west.type, ENEMY_SUBMARINE_WEST);
    EXPECT_EQ(west.param, west_speed);
    // The submarine is drawn at 240 and then moved: at speed 616, fx is 61440 - 616 = 60824 and x
    // is 237.
    EXPECT_EQ(west.fx, 240 * 256 - west_speed);
    EXPECT_EQ(west.x, (240 * 256 - west_speed) >> 8);
    EXPECT_EQ(east.type, ENEMY_SUBMARINE_EAST);
    EXPECT_EQ(east.param, east_speed);
    EXPECT_EQ(east.fx, -24 * 256 + east_speed);
    EXPECT_EQ(g_enemy_next, 2);
    // The sky particle takes r1 for its speed, r2 for its height, r3 for its x.
    const Particle &sky = g_particles[0];
    EXPECT_EQ(sky.x, r[6] % 240);
    EXPECT_EQ(sky.y, r[5] % 80);
    EXPECT_EQ(sky.vy, r[4] % 80);
    EXPECT_EQ(sky.vx, 0);
    // Frame 100 is even, so the particle sweep has not dimmed it yet.
    EXPECT_EQ(sky.color, 4 * 16 + 15);
}

TEST_F(BattleTest, PointSteeringMovesAtMostThreePixelsAndStopsOnTheEdges) {
    struct Case {
        // The target is touch_x - 12, held to 0..216, which centres the 24-pixel ship under the
        // touch. The effect is 0 for a full three-pixel step, 1 for a shorter one and -1 for no
        // sound: touch 122 asks for 110, two pixels away, so effect 1.
        int32_t ship_x, touch_x, want_x, effect;
    } cases[] = {
        {108, 120, 108, -1},
        {108, 121, 109, 1},
        {108, 122, 110, 1},
        {108, 123, 111, 0},
        {108, 200, 111, 0},
        {108, 118, 106, 1},
        {108, 117, 105, 0},
        {0, 0, 0, -1},
        {1, 0, 0, 1},
        {216, 229, 216, -1},
        {216, 239, 216, -1},
        {216, 400, 216, -1},
        {2, -50, 0, 1},
        {215, 400, 216, 1},
    };
    for (const Case &c : cases) {
        reset_battle();
        g_ship_x = c.ship_x;
        battle_frame(1, c.touch_x);
        const int32_t moved = c.want_x - c.ship_x;
        EXPECT_EQ(g_ship_x, c.want_x) << c.ship_x << " -> " << c.touch_x;
        // Three draws make the sky particle, and each pixel moved adds a wake particle with two:
        // 108 to 111 takes 9.
        EXPECT_EQ(rt_draws(), 3 + 2 * std::abs(moved)) << c.ship_x << " -> " << c.touch_x;
        EXPECT_EQ(count(RT_OP_EFF), c.effect < 0 ? 0u : 1u);
        if (c.effect >= 0) {
            EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_EFF, {c.effect})}));
        }
        EXPECT_EQ(g_particle_next, 1 + std::abs(moved));
        EXPECT_EQ(g_charges[0].active, 0);
    }
}

TEST_F(BattleTest, WakeTrailsFromTheSternWithTheFirstDrawRising) {
    const std::vector<int32_t> r = sequence(9);
    battle_frame(1, 200);
    EXPECT_EQ(g_ship_dir, 1);
    for (int32_t i = 0; i < 3; i++) {
        // Slot 0 holds the sky particle, so the wake starts at slot 1 and at draw r[3].
        const Particle &p = g_particles[1 + i];
        EXPECT_EQ(p.x, 111 + 2);
        EXPECT_EQ(p.y, 91 + 16);
        EXPECT_EQ(p.vy, -(r[3 + 2 * i] % 512));
        EXPECT_EQ(p.vx, -(r[4 + 2 * i] % 1024));
    }
    reset_battle();
    battle_frame(1, 0);
    EXPECT_EQ(g_ship_dir, 0);
    // Moving left puts the stern on the ship's right, 22 pixels in, and the wake drifts right. The
    // reset restarted the sequence, so r[4] is again the first wake particle's sideways draw.
    EXPECT_EQ(g_particles[1].x, 105 + 22);
    EXPECT_EQ(g_particles[1].vx, r[4] % 1024);
}

TEST_F(BattleTest, ReleaseDropsOneChargeBelowTheShipAndHoldingDropsNone) {
    for (int i = 0; i < 40; i++) {
        battle_frame(1, 120);
    }
    EXPECT_EQ(g_charge_next, 0);
    // The drop comes on the first frame without touch after a held one. Touch 120 has kept the
    // ship still at 108.
    battle_frame(0, 120);
    ASSERT_EQ(g_charges[0].active, 1);
    EXPECT_EQ(g_charges[0].x, g_ship_x + CHARGE_DROP_DX);
    EXPECT_EQ(g_charges[0].y, g_ship_y + CHARGE_DROP_DY);
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_EFF, {2})}));
    // Not drawn in the frame of the drop: first drawn and moved in the next.
    EXPECT_FALSE(contains_run(recorded(), {call_of(RT_OP_PUTSP, {0, 96, 80, 8, 16, 116, g_ship_y + 16})}));
    const int32_t y = g_charges[0].y;
    battle_frame(0, 120);
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_PUTSP, {0, 96, 80, 8, 16, 116, y})}));
    EXPECT_EQ(g_charges[0].y, y + 5);
    EXPECT_EQ(g_charge_next, 1);
}

TEST_F(BattleTest, GuideLineFollowsTheTargetWhenTheSettingIsOn) {
    g_config.guide = 1;
    battle_frame(1, 300);
    EXPECT_EQ(count(RT_OP_LINESP), 1u);
    EXPECT_TRUE(contains_run(recorded(), {call_of(RT_OP_LINESP, {239, 0, 239, 320, 60})}));
    g_config.guide = 0;
    battle_frame(1, 50);
    EXPECT_EQ(count(RT_OP_LINESP), 0u);
}

TEST_F(BattleTest, SlideModeCarriesTheCursorPastTheEdgeAndBackToTheShipOnRelease) {
    g_config.input = 1;
    // A press does not move the cursor by itself; sliding moves it by dx.
    battle_frame(1, 100);
    const int32_t start = g_slide_x;
    battle_frame(1, 220);
    EXPECT_EQ(g_slide_x, start + 120);
    battle_frame(1, 239 + 150);
    // 389 - 220 is 169. From a start of 120 the cursor goes to 240, then 409, and the next slide
    // brings it to 359, still right of the screen.
    EXPECT_EQ(g_slide_x, start + 120 + 169);
    // The target stays at 239 until the cursor slides back under it.
    const int32_t x_before = g_ship_x;
    battle_frame(1, 239 + 100);
    EXPECT_GT(g_slide_x, 239);
    // Though the finger slid left, the target is still the right edge, so the ship goes on to the
    // right.
    EXPECT_EQ(g_ship_x, x_before + 3);
    battle_frame(0, 0);
    EXPECT_EQ(g_slide_x, g_ship_x + 12);
}

TEST_F(BattleTest, ShipBobsDownAtPhases7And15AndUpAt23And31) {
    std::vector<int32_t> ys;
    for (int i = 0; i < 32; i++) {
        battle_frame();
        ys.push_back(g_ship_y);
    }
    for (int i = 0; i < 32; i++) {
        const int phase = i + 1;
        const int want = phase < 7 ? 91 : phase < 15 ? 92 : phase < 23 ? 93 : phase < 31 ? 92 : 91;
        EXPECT_EQ(ys[i], want) << "phase " << phase;
    }
}

TEST_F(BattleTest, CountersThatNothingBoundsWrapInsteadOfOverflowing) {
    // At level 15 nothing resets the level timer, and a long slide has no
    // bound on the cursor: both wrap.
    g_level = 15;
    g_level_timer = INT32_MAX - 2;
    g_config.input = 1;
    battle_frame(1, 0);
    // Set after the press frame, so that the next frame counts as a slide and adds 10 - 0 to it.
    g_slide_x = INT32_MAX - 1;
    battle_frame(1, 10);
    // INT32_MAX - 1 + 10 passes the maximum by 9, which lands on INT32_MIN + 8.
    EXPECT_EQ(g_slide_x, INT32_MIN + 8);
    EXPECT_EQ(g_ship_x, 105); // the cursor is far left of the screen now
    battle_frame(0, 10);
    EXPECT_EQ(g_level_timer, INT32_MIN + 2); // the drop's 5 wrapped
    EXPECT_EQ(g_level, 15);
}

// The gauge shows (hits - misses) div 8 + 1 icons, at most 29 (the bonus
// itself stops at 16), and none once misses lead by 8 or more.
TEST_F(BattleTest, BonusGaugeGrowsEveryEightHitsUpTo29Icons) {
    struct Case {
        // 224 / 8 + 1 is 29; 232 would give 30 and is held at 29. The division truncates towards
        // zero, so 7 misses still leave one icon and 8 give -1 + 1 = 0.
        int32_t hits, misses, icons;
    } cases[] = {
        {0, 0, 1},
        {7, 0, 1},
        {8, 0, 2},
        {127, 0, 16},
        {128, 0, 17},
        {224, 0, 29},
        {232, 0, 29},
        {5000, 0, 29},
        {0, 7, 1},
        {0, 8, 0},
        {0, 200, 0},
        {40, 33, 1},
    };
    for (const Case &c : cases) {
        reset_battle();
        g_hits = c.hits;
        g_misses = c.misses;
        battle_frame();
        const Calls got = recorded();
        int32_t icons = 0;
        // Looks one place past the 29th, so an icon too many would be counted.
        for (int32_t i = 0; i < 30; i++) {
            icons += contains_run(got, {call_of(RT_OP_PUTSP, {0, 224, 72, 8, 8, 4 + 8 * i, 308})});
        }
        EXPECT_EQ(icons, c.icons) << c.hits << " hits, " << c.misses << " misses";
        Calls gauge;
        for (int32_t i = 0; i < c.icons; i++) {
            gauge.push_back(call_of(RT_OP_PUTSP, {0, 224, 72, 8, 8, 4 + 8 * i, 308}));
        }
        EXPECT_TRUE(contains_run(got, gauge)) << c.hits << " hits, " << c.misses << " misses";
    }
}

// Each of the four wave tiles shows for 8 frames, by the frame counter after its step.
TEST_F(BattleTest, WaveTilesChangeEveryEightFrames) {
    struct Case {
        // u is 152 + 8 * ((frame / 8) % 4): 65535 / 8 is 8191, which leaves remainder 3, hence
        // 176.
        uint16_t frame_after, u;
    } cases[] = {
        {1, 152},
        {7, 152},
        {8, 160},
        {15, 160},
        {16, 168},
        {23, 168},
        {24, 176},
        {31, 176},
        {32, 152},
        {65535, 176},
    };
    for (const Case &c : cases) {
        reset_battle();
        g_frame = (uint16_t)(c.frame_after - 1);
        battle_frame();
        EXPECT_TRUE(contains_run(recorded(), waves(c.u))) << "frame " << c.frame_after;
    }
}
