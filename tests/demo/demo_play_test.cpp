// The built-in demo data: the demo play it drives keeps the ship alive and sinks the enemies,
// and the search that made it makes it again.
#include <cstdint>

#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/host/zol.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "runtime/assets/assets.h"
#include "tests/support/module_state.h"
#include "tools/demo_search/search.h"

namespace {

// The recorded play sinks all 24 submarines that appear and 4 torpedoes
// (28 hits) with 29 charges, one still sinking when the demo ends, and no miss.
constexpr int32_t MIN_ENEMIES_DESTROYED = 22;
constexpr int32_t MIN_HITS = 25;
constexpr int32_t MAX_MISSES = 2;

// What one demo play did, frame by frame.
struct DemoRun {
    int32_t frames = 0;      // battle frames run
    int32_t first_death = 0; // the frame on which the ship was hit, 0 if never
    int32_t enemies_destroyed = 0;
    int32_t drops = 0;
    int32_t end_scene = -1; // the scene that follows the battle
};

} // namespace

class DemoPlayTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        start();
    }
    void start(void) {
        assets_install_builtin();
        rt_set_recording(0);
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
    }
    // The battle as the title hands it over: backdrop, fresh battle, attract flag still set.
    static void hand_over_from_title(void) {
        g_attract = 1;
        draw_backdrop();
        reset_battle();
        g_scene = SCENE_BATTLE;
    }
    void TearDown() override {
        rt_set_demo(nullptr, 0);
        ModuleTest::TearDown();
    }

    // Untouched frames while the battle runs (at most 2000), counting what happened.
    DemoRun run_battle(void) {
        DemoRun run;
        while (g_scene == SCENE_BATTLE && run.frames < 2000) {
            bool destroyable[ENEMY_SLOTS];
            for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
                // Only a kill removes an enemy that has not yet left the screen.
                const Actor &e = g_enemies[i];
                destroyable[i] = e.active != 0 && e.x >= -e.w && e.x <= 240;
            }
            const int32_t ring = g_charge_next;
            frame();
            run.frames++;
            run.drops += g_charge_next != ring;
            for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
                run.enemies_destroyed += destroyable[i] && g_enemies[i].active == 0;
            }
            if (g_death != 0 && run.first_death == 0) {
                run.first_death = run.frames;
            }
        }
        run.end_scene = g_scene;
        return run;
    }

    void expect_a_good_demo(const DemoRun &run) {
        EXPECT_EQ(run.first_death, 0) << "the ship is hit on battle frame " << run.first_death;
        EXPECT_EQ(run.frames, DEMO_FRAMES);
        EXPECT_EQ(run.end_scene, SCENE_ATTRACT_START);
        EXPECT_EQ(g_frame, 0);
        EXPECT_GE(run.enemies_destroyed, MIN_ENEMIES_DESTROYED);
        EXPECT_GE(g_hits, MIN_HITS);
        EXPECT_LE(g_misses, MAX_MISSES);
        // Every charge but the last few, still sinking at the end, finds its mark.
        EXPECT_GE(g_hits + g_misses + 3, run.drops);
        EXPECT_GE(run.drops, MIN_HITS - 4);
        EXPECT_EQ(g_score, 0u);
    }
};

TEST_F(DemoPlayTest, DataHoldsEveryFrameOfTheDemoPlayAsTouchesOnTheScreen) {
    int32_t size = 0;
    const uint8_t *data = (const uint8_t *)zol_getdata(0, &size);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(size, 2 * DEMO_FRAMES);
    EXPECT_EQ(size % 2, 0);
    int32_t releases = 0, held = 0;
    for (int32_t n = 0; n < DEMO_FRAMES; n++) {
        const int32_t v = (int16_t)(data[2 * n] | data[2 * n + 1] << 8);
        EXPECT_TRUE(v >= 0 && v <= 240) << "entry " << n << " is " << v;
        releases += held != 0 && v == 0;
        held = v;
    }
    EXPECT_GE(releases, MIN_HITS - 4);
    EXPECT_EQ(g_demo, data);
    EXPECT_EQ(g_demo_size, size);
}

TEST_F(DemoPlayTest, DemoPlayFromTheTitleHandOverLivesAndSinksEnemies) {
    hand_over_from_title();
    expect_a_good_demo(run_battle());
}

// The same play reached the way a player sees it: sound choice, logo, title, demo.
TEST_F(DemoPlayTest, AttractSequenceFromTheFirstFrameShowsTheSameDemoPlay) {
    frame();
    frame(1, 140, 176);
    frame(0, 140, 176); // ON
    int32_t frames = 0;
    while (g_scene != SCENE_BATTLE && frames < 1000) {
        frame();
        frames++;
    }
    ASSERT_EQ(g_scene, SCENE_BATTLE);
    ASSERT_EQ(g_attract, 1);
    ASSERT_EQ(g_frame, 0);
    expect_a_good_demo(run_battle());
    EXPECT_EQ(g_attract, 1);
}

// The built-in data is what the tool makes from today's battle, and the tool's
// figures are those of the game itself. A change to the battle that alters the
// play shows here; the demo-data build target brings the data up to date.
TEST_F(DemoPlayTest, SearchRemakesTheBuiltInDataWithTheFiguresOfTheGame) {
    const SearchResult found = search_demo();
    ASSERT_EQ(found.inputs.size(), (size_t)DEMO_FRAMES);
    EXPECT_EQ(found.alive, 1);

    reset_module_state();
    rt_reset();
    start();
    int32_t differing = 0, first = -1;
    for (int32_t n = 0; n < DEMO_FRAMES; n++) {
        const int16_t v = (int16_t)(g_demo[2 * n] | g_demo[2 * n + 1] << 8);
        if (v != found.inputs[n]) {
            differing++;
            first = first < 0 ? n : first;
        }
    }
    EXPECT_EQ(differing, 0) << "first differing entry " << first;

    hand_over_from_title();
    const DemoRun run = run_battle();
    EXPECT_EQ(found.hits, g_hits);
    EXPECT_EQ(found.misses, g_misses);
    EXPECT_EQ(found.drops, run.drops);
    EXPECT_EQ(found.enemies_destroyed, run.enemies_destroyed);
    EXPECT_LE(found.enemies_destroyed, found.enemies_met);
}
