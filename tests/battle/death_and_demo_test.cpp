// The death sequence, the demo play from recorded input, and their ends.
#include "tests/battle/battle_fixture.h"

#include "game/draw/backdrop.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

namespace {

// Plays battles to their two scripted ends, the ship's death and the end of the demo, and checks
// the frames on the way and the scene that follows. Texts and wipes are recognised by recording
// them alone and searching a frame's calls for the same run. Recording them starts a new frame, so
// the frame loops copy the battle's calls into got first. Demo input is handed over as bytes in
// g_demo and g_demo_size, and g_attract makes the battle a demo.
std::vector<std::string> wipe_calls(int32_t step) {
    rt_begin_frame();
    draw_wipe(step);
    return recorded();
}

// Little-endian signed 16-bit entries, as the host hands them over.
std::vector<uint8_t> demo_bytes(const std::vector<int32_t> &entries) {
    std::vector<uint8_t> out;
    for (int32_t v : entries) {
        // The low byte goes first: 300, which is 0x012C, becomes 0x2C, 0x01, and -1 becomes two
        // bytes of 0xFF.
        out.push_back((uint8_t)(v & 0xff));
        out.push_back((uint8_t)((v >> 8) & 0xff));
    }
    return out;
}

} // namespace

// Shares one checked death run between a normal battle and a demo, whose frames are alike but
// whose scores and next scenes differ.
class DeathTest : public BattleTest {
protected:
    // A shot on the ship: the next frame is the hit frame.
    static void aim_shot_at_ship(void) { spawn_shot(SHOT_HOMING, g_ship_x + 2, g_ship_y + 2, 0, 1, 1); }

    // Runs the death sequence to its end, checking every frame on the way.
    void run_death(bool touch) {
        const std::vector<std::string> game_over = text_calls(84, 156, "GAME OVER");
        aim_shot_at_ship();
        // 120 frames pass before the wipe, which then moves one step every two frames: step 0 at
        // frame 121, step 31 at frame 182.
        for (int32_t k = 1; k <= 182; k++) {
            const int32_t ship_x = g_ship_x;
            // With touch set, the panel is held up to frame 149 and then released; neither may
            // steer the dying ship or drop a charge, as the checks below confirm.
            battle_frame(touch && k < 150 ? 1 : 0, 10);
            const std::vector<std::string> got = recorded();
            ASSERT_EQ(g_death, k);
            // The text blinks: it shows in frames 21 to 39, is gone from 40 to 60, and is back at
            // 61.
            EXPECT_EQ(contains_run(got, game_over), k % 40 > 20) << "frame " << k;
            if (k > 120) {
                EXPECT_TRUE(contains_run(got, wipe_calls((k - 120) / 2))) << "frame " << k;
            }
            const bool ship_drawn = contains_run(got, {call_of(RT_OP_PUTSP, {0, 0, 80, 24, 16, g_ship_x, g_ship_y})});
            // The ship is still drawn in the frame that hits it; from the second on, the explosion
            // takes its place.
            EXPECT_EQ(ship_drawn, k == 1) << "frame " << k;
            if (k == 2) {
                EXPECT_TRUE(contains_run(got, {call_of(RT_OP_EFF, {4}), call_of(RT_OP_EFF, {8})}));
                EXPECT_EQ(g_explosions[0].x, g_ship_x - 12);
                EXPECT_EQ(g_explosions[0].y + 1, g_ship_y - 16); // it rose in its first pass
            }
            EXPECT_EQ(g_ship_x, ship_x);
            EXPECT_EQ(g_charges[0].active, 0) << "frame " << k;
            if (k < 182) {
                ASSERT_EQ(g_scene, SCENE_BATTLE) << "frame " << k;
            }
        }
    }
};

TEST_F(DeathTest, DeathSequenceLasts182FramesAndEntersTheScore) {
    g_score = 500;
    g_config.guide = 1;
    run_death(true);
    EXPECT_EQ(g_scene, SCENE_RESULT);
    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_score, 501u); // the ship's own explosion scores too
    EXPECT_EQ(g_ranking[0].score, 501u);
    // The file holds the whole ranking table, not just the new entry.
    EXPECT_EQ(read_file("SCORE.DAT").size(), sizeof g_ranking);
}

TEST_F(DeathTest, DeathDuringTheDemoEndsTheDemoWithoutRanking) {
    g_attract = 1;
    g_score = 500;
    run_death(false);
    EXPECT_EQ(g_scene, SCENE_ATTRACT_START);
    EXPECT_EQ(g_frame, 0);
    // Unlike in a normal battle, the ship's explosion adds nothing to the score here.
    EXPECT_EQ(g_score, 500u);
    EXPECT_EQ(g_ranking[0].score, 0u);
    EXPECT_EQ(read_file("SCORE.DAT"), "");
}

TEST_F(BattleTest, DemoEntriesAreLittleEndianAndPastTheDataNoTouch) {
    const std::vector<uint8_t> bytes = demo_bytes({0, 1, 240, -1, 300});
    struct Case {
        int32_t size, n, want;
    } cases[] = {
        {10, 0, 0},
        {10, 1, 1},
        {10, 2, 240},
        {10, 3, -1},
        {10, 4, 300},
        {10, 5, 0},
        {9, 4, 0},
        {10, -1, 0},
        {10, INT32_MAX, 0},
    };
    g_demo = bytes.data();
    // Ten bytes hold entries 0 to 4. With nine, entry 4 has lost its high byte and counts as
    // missing. INT32_MAX covers an index that would overflow if doubled to a byte offset.
    for (const Case &c : cases) {
        g_demo_size = c.size;
        EXPECT_EQ(demo_entry(c.n), c.want) << c.size << " / " << c.n;
    }
    g_demo = nullptr;
    // g_demo_size is still 10 here, so the null pointer alone has to give no touch.
    EXPECT_EQ(demo_entry(0), 0);
}

TEST_F(BattleTest, DemoInputSteersAndDropsWithoutReadingThePanel) {
    const std::vector<uint8_t> bytes = demo_bytes({121, 1, 240, 300, -1, 0, 0});
    g_demo = bytes.data();
    g_demo_size = (int32_t)bytes.size();
    g_attract = 1;
    // An entry is the target x plus one, and the ship's middle lies 12 right of g_ship_x. Entry
    // 121 aims at 120, where the ship at 108 already is; 1 pulls it 3 pixels left, 240 and 300
    // pull it right, -1 pulls it left again, and 0 leaves it alone.
    const int32_t want_x[] = {108, 105, 108, 111, 108, 108};
    for (int32_t f = 0; f < 6; f++) {
        battle_frame(1, 200); // the panel is ignored
        EXPECT_EQ(count(RT_OP_TOUCH), 0u);
        EXPECT_EQ(g_ship_x, want_x[f]) << "frame " << f;
    }
    // The change from a held entry to 0 drops a charge, as a release does.
    EXPECT_EQ(g_charges[0].active, 1);
    // The charge leaves 8 pixels right of the ship's x of 108.
    EXPECT_EQ(g_charges[0].x, 116);
    EXPECT_EQ(g_score, 0u);
}

TEST_F(BattleTest, DemoPlayLastsExactly1262FramesWithOverlayAndWipe) {
    const std::vector<std::string> demo_text = text_calls(84, 148, "DEMO PLAY");
    const std::vector<std::string> touch_text = text_calls(64, 168, "TOUCH TO START");
    std::vector<int32_t> sweeps;
    for (int32_t f = 0; f < DEMO_FRAMES; f++) {
        // Each 60 frames hold one target for 40 and let go for 20. The remainder is taken before
        // the 1 is added, so held entries stay within 1 to 240 and cannot turn into the 0 that
        // means no touch.
        sweeps.push_back(f % 60 < 40 ? 1 + (f / 60) * 47 % 240 : 0);
    }
    const std::vector<uint8_t> recorded_demo = demo_bytes(sweeps);
    // The demo must last equally long with and without input data.
    for (bool with_data : {false, true}) {
        reset_battle();
        g_scene = SCENE_BATTLE;
        g_attract = 1;
        g_demo = with_data ? recorded_demo.data() : nullptr;
        g_demo_size = with_data ? (int32_t)recorded_demo.size() : 0;
        int32_t frames = 0, drops = 0;
        // The cap of 2000 ends the loop if the scene should never change.
        while (g_scene == SCENE_BATTLE && frames < 2000) {
            // Shots are cleared so that the ship lives through the whole demo.
            for (Actor &s : g_shots) {
                s.active = 0;
            }
            battle_frame();
            frames++;
            const std::vector<std::string> got = recorded();
            drops += contains_run(got, {call_of(RT_OP_EFF, {2})});
            // The frame that leaves the battle is counted, but the overlay checks below do not
            // apply to it.
            if (g_scene != SCENE_BATTLE) {
                break;
            }
            EXPECT_EQ(contains_run(got, demo_text), frames % 40 > 20) << frames;
            EXPECT_EQ(contains_run(got, touch_text), frames % 40 > 20) << frames;
            if (frames > 1200) {
                EXPECT_TRUE(contains_run(got, wipe_calls((frames - 1200) / 2))) << frames;
            }
        }
        EXPECT_EQ(frames, DEMO_FRAMES) << with_data;
        EXPECT_EQ(g_scene, SCENE_ATTRACT_START);
        EXPECT_EQ(g_frame, 0);
        EXPECT_EQ(g_death, 0);
        // Releases come at frames 40, 100 and so on up to 1240, which makes 21 in 1262 frames.
        EXPECT_EQ(drops, with_data ? 21 : 0);
        EXPECT_TRUE(contains_run(recorded(), wipe_calls(31)));
    }
}

TEST_F(BattleTest, ShortDemoDataEndsInNoTouch) {
    std::vector<int32_t> entries(100, 50);
    const std::vector<uint8_t> bytes = demo_bytes(entries);
    g_demo = bytes.data();
    g_demo_size = (int32_t)bytes.size();
    g_attract = 1;
    // Uses up exactly the 100 entries, more than enough for the ship to reach its target.
    for (int32_t f = 0; f < 100; f++) {
        battle_frame();
    }
    EXPECT_EQ(g_touch_held, 1);
    EXPECT_EQ(g_ship_x, 49 - 12); // entry 50 is target x 49
    // Frame 101 lies past the data and reads as no touch, so the hold ends and drops a charge like
    // any release.
    battle_frame();
    EXPECT_EQ(g_touch_held, 0);
    EXPECT_EQ(g_charges[0].active, 1);
}
