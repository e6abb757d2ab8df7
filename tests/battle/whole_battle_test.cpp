// Whole battles from reset_battle to the result screen, in both input modes, pinned.
#include "tests/battle/battle_fixture.h"

#include <cstring>
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"
#include "tests/support/call_counts.h"

namespace {

struct Touch {
    int32_t pressed, x;
};

// Bursts of steering and drops for the first 3000 frames, then the ship
// waits where it is until a torpedo or an enemy finds it.
Touch point_script(int32_t f) {
    if (f >= 3000 || f % 45 >= 30) {
        return {0, 0};
    }
    return {1, 20 + (f / 45) * 53 % 200};
}

// Slides of three pixels a frame, right on even bursts and left on odd ones.
Touch slide_script(int32_t f) {
    if (f >= 3000 || f % 45 >= 30) {
        return {0, 0};
    }
    const int32_t step = (f / 45) % 2 == 0 ? 3 : -3;
    return {1, 120 + step * (f % 45)};
}

struct BattleRun {
    uint64_t hash;
    int32_t frames;
    CallCounts calls;
};

} // namespace

class WholeBattleTest : public BattleTest {
protected:
    BattleRun play(Touch (*script)(int32_t)) {
        BattleRun run{RT_HASH_BASIS, 0, {}};
        while (g_scene == SCENE_BATTLE && run.frames < 40000) {
            const Touch t = script(run.frames);
            battle_frame(t.pressed, t.x);
            run.hash = rt_calls_hash(run.hash);
            count_calls(&run.calls);
            run.frames++;
        }
        return run;
    }
};

// The pins protect the order of every host call of a whole battle, the
// zol_rand draws above all: a draw moved, added or dropped anywhere changes
// the hash, and such a change is exactly what would desynchronise the demo
// play from its recording. Re-pin only for a deliberate change of the
// battle's rules, never to make a failure go away.
TEST_F(WholeBattleTest, FixedTouchScriptsPlayWholeBattlesWithPinnedHostCalls) {
    struct Case {
        const char *name;
        int32_t input;
        Touch (*script)(int32_t);
        uint64_t hash;
        int32_t frames;
        CallCounts calls;
        uint32_t score;
        int32_t hits, misses;
    } cases[] = {
        {"POINT",
         0,
         point_script,
         0xba03773ac8f8dc60ull,
         775,
         {{"zol_eff", 634}, {"zol_pixelSP", 213772}, {"zol_putSP", 71911}, {"zol_rand", 16290}, {"zol_touch", 775}},
         10,
         9,
         6},
        {"SLIDE",
         1,
         slide_script,
         0x4eb77c018a1d4cc8ull,
         741,
         {{"zol_eff", 761}, {"zol_pixelSP", 204564}, {"zol_putSP", 69429}, {"zol_rand", 15987}, {"zol_touch", 741}},
         6,
         4,
         9},
    };
    for (const Case &c : cases) {
        reset_battle();
        g_scene = SCENE_BATTLE;
        g_score = 0;
        g_config.input = c.input;
        const BattleRun run = play(c.script);
        EXPECT_EQ(g_scene, SCENE_RESULT) << c.name;
        EXPECT_EQ(g_ranking[0].score, g_score) << c.name;
        EXPECT_GT(g_hits, 0) << c.name;
        EXPECT_EQ(run.hash, c.hash) << c.name;
        EXPECT_EQ(run.frames, c.frames) << c.name;
        // What the hash sums up, readable: a failure above shows here as the counts that moved.
        EXPECT_EQ(run.calls, c.calls) << c.name;
        EXPECT_EQ(g_score, c.score) << c.name;
        EXPECT_EQ(g_hits, c.hits) << c.name;
        EXPECT_EQ(g_misses, c.misses) << c.name;
        std::memset(g_ranking, 0, sizeof g_ranking);
    }
}
