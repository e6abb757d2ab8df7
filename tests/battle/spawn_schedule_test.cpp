// The spawn schedule: which tests draw at which level, which draw feeds what, who joins.
#include "tests/battle/battle_fixture.h"

#include <functional>
#include "game/host/zol.h"

namespace {

// Values of the sequence from some offset on.
using Ahead = const int32_t *;

// Checks what the spawn schedule sends at a given level by choosing the random numbers it will
// see. The sequence is the same after each reset, so a test searches it for a stretch whose
// percent rolls fit, resets, draws up to that point and runs the schedule. The enemies then sit in
// slot order from 0, and the draw count shows how many tests were reached. In types, -1 stands for
// an aircraft and -2 for a hopper, from either side.
struct Scenario {
    const char *name;
    int32_t level;
    std::function<bool(Ahead)> wanted; // the values the scenario needs next
    std::vector<int32_t> types;        // enemies spawned, in slot order
    int32_t draws;
};

// The first offset at which the sequence holds what the scenario needs.
int32_t find_offset(const std::vector<int32_t> &seq, const std::function<bool(Ahead)> &wanted) {
    // Leaves 32 values readable from the match on; the tests look as far as v[17].
    for (size_t k = 0; k + 32 < seq.size(); k++) {
        if (wanted(&seq[k])) {
            return (int32_t)k;
        }
    }
    return -1;
}

int32_t pct(int32_t v) { return v % 100; }

} // namespace

class SpawnScheduleTest : public BattleTest {};

TEST_F(SpawnScheduleTest, ChainsDrawOnlyPastTheirLevelBoundAndStopAtTheFirstPass) {
    const Scenario scenarios[] = {
        {"level 0: only the submarine pair", 0, [](Ahead) { return true; }, {0, 1}, 4},
        {"level 1: aircraft chain's last test passes", 1, [](Ahead v) { return pct(v[0]) < 20; }, {-1, 0, 1}, 3 + 4},
        {"level 1: aircraft chain fails", 1, [](Ahead v) { return pct(v[0]) >= 20; }, {0, 1}, 1 + 4},
        {"level 7: second aircraft test, no hopper, one leaper pair",
         7,
         [](Ahead v) {
             // v[0] and v[1] test for an aircraft, v[2] and v[3] give its side and height, v[4]
             // and v[5] fail the hopper, v[6] to v[11] make a leaper pair, and v[12] to v[14] fail
             // to add another. Four for the submarines bring the total to 19.
             return pct(v[0]) >= 35 && pct(v[1]) < 30 && pct(v[4]) >= 30 && pct(v[5]) >= 20 && pct(v[12]) >= 90 &&
                    pct(v[13]) >= 60 && pct(v[14]) >= 30;
         },
         {-1, 4, 5, 0, 1},
         4 + 2 + 6 + 3 + 4},
        {"level 10: aircraft, hopper and two leaper pairs",
         10,
         [](Ahead v) { return pct(v[0]) < 35 && pct(v[3]) < 30 && pct(v[11]) < 90; },
         {-1, -2, 4, 5, 4, 5, 0, 1},
         3 + 2 + 6 + 1 + 6 + 4},
    };
    // Long because the level 7 case is rare: with even rolls it fits at about one offset in 330.
    const std::vector<int32_t> seq = sequence(200000);
    for (const Scenario &s : scenarios) {
        const int32_t k = find_offset(seq, s.wanted);
        ASSERT_GE(k, 0) << s.name;
        reset_battle();
        g_level = s.level;
        for (int32_t i = 0; i < k; i++) {
            zol_rand();
        }
        // Starts the draw count after the skipped values, so that they are not included.
        rt_begin_frame();
        run_spawn_schedule();
        EXPECT_EQ(rt_draws(), s.draws) << s.name;
        ASSERT_EQ(g_enemy_next, (int32_t)s.types.size()) << s.name;
        for (size_t i = 0; i < s.types.size(); i++) {
            const int32_t type = g_enemies[i].type;
            if (s.types[i] == -1) {
                EXPECT_TRUE(type == ENEMY_AIRCRAFT_WEST || type == ENEMY_AIRCRAFT_EAST) << s.name;
            } else if (s.types[i] == -2) {
                EXPECT_TRUE(type == ENEMY_HOPPER_WEST || type == ENEMY_HOPPER_EAST) << s.name;
            } else {
                EXPECT_EQ(type, s.types[i]) << s.name << " slot " << i;
            }
        }
    }
}

TEST_F(SpawnScheduleTest, EachDrawFeedsItsOwnValue) {
    const std::vector<int32_t> seq = sequence(200000);
    // Level 10 with the aircraft and hopper passing on their first tests.
    const int32_t k = find_offset(seq, [](Ahead v) {
        // v[0] and v[3] pass aircraft and hopper on their first tests; the last three stop the
        // leapers at one pair.
        return pct(v[0]) < 35 && pct(v[3]) < 30 && pct(v[11]) >= 90 && pct(v[12]) >= 60 && pct(v[13]) >= 30;
    });
    ASSERT_GE(k, 0);
    const int32_t *v = &seq[k];
    reset_battle();
    g_level = 10;
    for (int32_t i = 0; i < k; i++) {
        zol_rand();
    }
    run_spawn_schedule();

    const Actor &aircraft = g_enemies[0];
    const bool west = pct(v[1]) < 50;
    EXPECT_EQ(aircraft.type, west ? ENEMY_AIRCRAFT_WEST : ENEMY_AIRCRAFT_EAST);
    EXPECT_EQ(aircraft.x, west ? 240 : -16);
    EXPECT_EQ(aircraft.y, 12 + v[2] % 24);

    const Actor &hopper = g_enemies[1];
    EXPECT_EQ(hopper.type, pct(v[4]) < 50 ? ENEMY_HOPPER_WEST : ENEMY_HOPPER_EAST);
    EXPECT_EQ(hopper.x, pct(v[4]) < 50 ? 240 : -16);
    // The hopper's height is fixed, so it takes just a test and a side, and the leapers start at
    // v[5].
    EXPECT_EQ(hopper.y, 290);

    // Each leaper: its height, then the spawner's speed and stage-0 length.
    const Actor &lw = g_enemies[2], &le = g_enemies[3];
    EXPECT_EQ(lw.x, 240);
    EXPECT_EQ(lw.y, 128 + v[5] % 48);
    EXPECT_EQ(lw.param, v[6] % 256);
    // The length runs from 30 to 93: a draw of 100 gives 36 + 30 = 66.
    EXPECT_EQ(lw.timer, v[7] % 64 + 30);
    EXPECT_EQ(le.x, -16);
    EXPECT_EQ(le.y, 128 + v[8] % 48);
    EXPECT_EQ(le.param, v[9] % 256);
    EXPECT_EQ(le.timer, v[10] % 64 + 30);

    // v[11] to v[13] fail the leaper chain; the submarines follow.
    const Actor &sw = g_enemies[4], &se = g_enemies[5];
    EXPECT_EQ(g_enemy_next, 6);
    EXPECT_EQ(sw.type, ENEMY_SUBMARINE_WEST);
    EXPECT_EQ(sw.y, 128 + v[14] % 152);
    EXPECT_EQ(sw.param, v[15] % 512 + 128);
    EXPECT_EQ(se.type, ENEMY_SUBMARINE_EAST);
    EXPECT_EQ(se.x, -24);
    EXPECT_EQ(se.y, 128 + v[16] % 152);
    EXPECT_EQ(se.param, v[17] % 512 + 128);
}

TEST_F(SpawnScheduleTest, RunsEveryHundredthFrameAndAcrossTheCounterWrap) {
    // From 98 the counter goes to 99 and 100; from 65534 it goes to 65535 and 0, and 0 is a
    // multiple of 100 too.
    for (int32_t start : {98, 65534}) {
        reset_battle();
        g_frame = (uint16_t)start;
        battle_frame();
        const int32_t first = g_enemy_next;
        battle_frame();
        EXPECT_EQ(first, 0) << start;
        EXPECT_EQ(g_enemy_next, 2) << start;
        EXPECT_EQ(g_frame, (uint16_t)(start + 2));
    }
}
