// Every 32-bit field of a battle snapshot set in turn to extreme values and resealed: each such
// snapshot is refused with a reason and leaves the game as it was, or loads and plays on (under the
// sanitizers, without reaching undefined behaviour).
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/battle_start.h"
#include "game/scene/scene.h"
#include "runtime/core/core_state.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_table.h"
#include "tests/snapshot/snapshot_bytes.h"
#include "tests/support/module_state.h"

namespace {

constexpr int32_t PLAY_FRAMES = 120;

std::vector<uint8_t> snapshot(void) {
    std::vector<uint8_t> bytes(game_snapshot_size());
    EXPECT_EQ(game_snapshot_save(bytes.data(), bytes.size()), 1);
    return bytes;
}

// A field of the sweep: where its four bytes lie in the snapshot and what to call it.
struct Field {
    size_t at;
    std::string name;
};

void add_words(std::vector<Field> *fields, const void *start, size_t bytes, const std::string &name) {
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
        fields->push_back({snapshot_offset(static_cast<const uint8_t *>(start) + i), name + "+" + std::to_string(i)});
    }
}

// The slots of a pool the sweep edits, each one whole: the first and the last, the two the ring
// filled last, and the first and the last live one.
template <typename T> void add_pool(std::vector<Field> *fields, const char *name, const T *pool, int32_t slots,
                                    int32_t next, bool (*live)(const T &)) {
    std::vector<int32_t> chosen = {0, slots - 1, (next + slots - 1) % slots, (next + slots - 2) % slots};
    for (int32_t i = 0; i < slots; i++) {
        if (live(pool[i])) {
            chosen.push_back(i);
            break;
        }
    }
    for (int32_t i = slots - 1; i >= 0; i--) {
        if (live(pool[i])) {
            chosen.push_back(i);
            break;
        }
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (int32_t i : chosen) {
        add_words(fields, &pool[i], sizeof pool[i], std::string(name) + "[" + std::to_string(i) + "]");
    }
}

// Every saved word of the game but the two screen layers (a word at each end of the sprite layer
// only), the pools' other slots and the ranking's other rows.
std::vector<Field> sweep_fields(void) {
    std::vector<Field> fields;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.kind != STATE_SAVED || e.address == &g_battle || e.address == &g_bubbles || e.address == &g_ranking ||
            e.address == &g_core.background || e.address == &g_core.sprites) {
            continue;
        }
        add_words(&fields, e.address, e.size, e.name);
    }
    // The ranking's rows are alike: the first and the last.
    add_words(&fields, &g_ranking[0], sizeof g_ranking[0], "ranking[0]");
    add_words(&fields, &g_ranking[RANK_ROWS - 1], sizeof g_ranking[0], "ranking[15]");
    add_words(&fields, &g_core.sprites[0], 4, "sprites");
    add_words(&fields, &g_core.sprites[RT_PIXELS - 2], 4, "sprites_end");
    const BattleBlock &b = g_battle;
    const uint8_t *block = reinterpret_cast<const uint8_t *>(&b);
    const auto span = [block](const void *from, const void *to) {
        return std::make_pair(static_cast<const uint8_t *>(from) - block, static_cast<const uint8_t *>(to) - block);
    };
    for (const auto &[from, to] : {span(&b, &b.particles),
                                   span(&b.particle_next, &b.charges),
                                   span(&b.charge_next, &b.shots),
                                   span(&b.shot_next, &b.enemies),
                                   span(&b.enemy_next, &b.explosions),
                                   span(&b.explosion_next, &b + 1)}) {
        add_words(&fields, block + from, (size_t)(to - from), "battle+" + std::to_string(from));
    }
    add_pool<Particle>(&fields, "particles", b.particles, PARTICLE_SLOTS, b.particle_next, [](const Particle &p) {
        return p.life != 0;
    });
    add_pool<Charge>(
        &fields, "charges", b.charges, CHARGE_SLOTS, b.charge_next, [](const Charge &c) { return c.active != 0; });
    add_pool<Actor>(&fields, "shots", b.shots, SHOT_SLOTS, b.shot_next, [](const Actor &a) { return a.active != 0; });
    add_pool<Actor>(
        &fields, "enemies", b.enemies, ENEMY_SLOTS, b.enemy_next, [](const Actor &a) { return a.active != 0; });
    add_pool<Explosion>(&fields, "explosions", b.explosions, EXPLOSION_SLOTS, b.explosion_next, [](const Explosion &e) {
        return e.age != 0;
    });
    add_pool<Bubble>(
        &fields, "bubbles", g_bubbles, BUBBLE_SLOTS, g_bubble_next, [](const Bubble &u) { return u.age != 0; });
    return fields;
}

class SnapshotFieldSweepTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        rt_set_recording(0);
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        for (int32_t f = 0; f < 30; f++) {
            frame();
        }
        const BattleStart start = {0, 0, 1, 0, 0};
        start_battle(&start);
        // A battle at level 7, two spawn rounds in: submarines, aircraft, leapers and a hopper about,
        // charges sinking and explosions, just before the ship is hit.
        g_level = 7;
        for (int32_t f = 0; f < 215; f++) {
            frame(f % 30 < 15, 120 + ((f / 60) % 2 ? 80 : -80), 200);
        }
        ASSERT_EQ(g_scene, SCENE_BATTLE);
        ASSERT_EQ(g_death, 0) << "the ship should still be afloat";
    }
};

TEST_F(SnapshotFieldSweepTest, EveryFieldAtItsExtremesIsRefusedOrPlaysOn) {
    const std::vector<uint8_t> base = snapshot();
    const std::vector<Field> fields = sweep_fields();
    const int32_t values[] = {INT32_MAX, INT32_MIN, -2, 1 << 24};
    int32_t loaded = 0, refused = 0;
    for (const Field &f : fields) {
        for (int32_t value : values) {
            std::vector<uint8_t> edited = base;
            std::memcpy(edited.data() + f.at, &value, sizeof value);
            snapshot_reseal(&edited);
            char error[256] = "";
            if (game_snapshot_load(edited.data(), edited.size(), error, sizeof error) == 0) {
                refused++;
                const std::string why = error;
                ASSERT_EQ(why.rfind("snapshot refused: ", 0), 0u) << f.name << " = " << value << ": " << why;
                ASSERT_EQ(why.find("refused", 10), std::string::npos) << f.name << " = " << value << ": " << why;
                ASSERT_EQ(snapshot_difference(snapshot(), base), "") << f.name << " = " << value << " changed the game";
                continue;
            }
            loaded++;
            // Played without drawing: the game's own steps are what meet the loaded values.
            rt_set_output(0);
            for (int32_t k = 0; k < PLAY_FRAMES && rt_frame() != 0; k++) {
                rt_set_touch(k % 30 < 20, 40 + k, 200);
            }
            rt_set_output(1);
            ASSERT_EQ(game_snapshot_load(base.data(), base.size(), error, sizeof error), 1) << error;
        }
    }
    // The sweep reached both outcomes: fields the game lets take any value, and fields it bounds.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
}

} // namespace
