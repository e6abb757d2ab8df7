// Snapshots from another build, cut short, damaged or holding impossible values are refused and leave the game as it was.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/scene.h"
#include "runtime/core/core_state.h"
#include "runtime/snapshot/snapshot.h"
#include "tests/snapshot/snapshot_bytes.h"
#include "tests/snapshot/tour.h"
#include "tests/support/module_state.h"

namespace {

// Checks that a snapshot the game cannot take is refused with a reason and changes nothing, and
// that a good one still loads. The fixture plays into the demo battle, keeps a snapshot in saved_
// and plays 50 frames more, so that a load which wrongly took effect would show. The tests then
// damage a copy of saved_, or change the demo data set beside it, try the load, and compare a new
// snapshot with one taken before the attempt.
std::vector<uint8_t> snapshot(void) {
    std::vector<uint8_t> bytes(game_snapshot_size());
    EXPECT_EQ(game_snapshot_save(bytes.data(), bytes.size()), 1);
    return bytes;
}

// Writes the value where the snapshot keeps the given global, then reseals, so that the load gets
// past the checksum to the check of the value itself; without the reseal such a case would end as
// "damaged". T is deduced from both arguments, so the value must have exactly the global's type,
// hence casts such as (int16_t)300.
template <typename T> void poke(std::vector<uint8_t> *bytes, const T *global, T value) {
    std::memcpy(bytes->data() + snapshot_offset(global), &value, sizeof value);
    snapshot_reseal(bytes);
}

class SnapshotRefusalTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        demo_ = tour_demo();
        // The size is in bytes, two for each sample. The game keeps pointing into this buffer, so
        // demo_ must not be resized or freed while it is set.
        rt_set_demo((const uint8_t *)demo_.data(), (int32_t)(demo_.size() * 2));
        ASSERT_EQ(rt_start(&kLinkedGame), 0);
        // Into the demo play, with enemies, shots and charges about.
        Tour tour(5);
        // The tour's touches drive the game until it is in a battle with g_attract set and g_frame
        // past 700; a game that ends sooner fails the assertion.
        while (!(g_scene == SCENE_BATTLE && g_attract != 0 && g_frame > 700)) {
            const TourInput in = tour.next();
            rt_set_touch(in.pressed, in.x, in.y);
            ASSERT_NE(rt_frame(), 0);
        }
        saved_ = snapshot();
        for (int i = 0; i < 50; i++) {
            frame();
        }
    }
    void TearDown() override {
        // Takes the pointer back before demo_ is destroyed with the fixture.
        rt_set_demo(nullptr, 0);
        ModuleTest::TearDown();
    }
    std::vector<int16_t> demo_;
    std::vector<uint8_t> saved_;
};

TEST_F(SnapshotRefusalTest, SavesOnlyIntoABufferLargeEnough) {
    // The 0xEE fill shows up a stray write: a refused save must leave the whole buffer as it was.
    std::vector<uint8_t> small(game_snapshot_size() - 1, 0xEE);
    EXPECT_EQ(game_snapshot_save(small.data(), small.size()), 0);
    EXPECT_EQ(small, std::vector<uint8_t>(small.size(), 0xEE));
    EXPECT_EQ(game_snapshot_save(nullptr, game_snapshot_size()), 0);
    std::vector<uint8_t> large(game_snapshot_size() + 10, 0xEE);
    EXPECT_EQ(game_snapshot_save(large.data(), large.size()), 1);
    EXPECT_EQ(large.back(), 0xEE);
}

TEST_F(SnapshotRefusalTest, BadBuffersAreRefusedWithAReasonAndTheGameIsUntouched) {
    using Damage = std::function<void(std::vector<uint8_t> *)>;
    const size_t total = saved_.size();
    // Each row damages a fresh copy of saved_ and gives a piece of the expected message. Direct
    // edits to the state or the checksum break the seal and end as "damaged"; rows that use poke
    // are resealed and reach the checks of single values. A ring position equal to SHOT_SLOTS is
    // already one too many, since the last slot is SHOT_SLOTS - 1.
    const struct {
        const char *what;
        Damage damage;
        const char *reason;
    } cases[] = {
        {"empty", [](std::vector<uint8_t> *b) { b->clear(); }, "too few"},
        {"magic only", [](std::vector<uint8_t> *b) { b->resize(8); }, "cut short"},
        {"inside the header", [](std::vector<uint8_t> *b) { b->resize(SNAPSHOT_HEADER - 1); }, "cut short"},
        {"header only", [](std::vector<uint8_t> *b) { b->resize(SNAPSHOT_HEADER); }, "cut short"},
        {"half", [total](std::vector<uint8_t> *b) { b->resize(total / 2); }, "cut short"},
        {"one byte short", [total](std::vector<uint8_t> *b) { b->resize(total - 1); }, "cut short"},
        {"one byte long", [](std::vector<uint8_t> *b) { b->push_back(0); }, "where a snapshot has"},
        {"another file", [](std::vector<uint8_t> *b) { (*b)[0] = 0x89; }, "not a game snapshot"},
        {"an older format",
         [](std::vector<uint8_t> *b) { (*b)[8] = 1; },
         "format version 1, this build reads version 3"},
        {"a later format", [](std::vector<uint8_t> *b) { (*b)[8] = 4; }, "format version 4"},
        {"another build's layout", [](std::vector<uint8_t> *b) { (*b)[19] ^= 0x40; }, "another layout"},
        {"another payload size", [](std::vector<uint8_t> *b) { (*b)[12] ^= 1; }, "another layout"},
        {"a flipped state bit", [](std::vector<uint8_t> *b) { (*b)[snapshot_offset(&g_level)] ^= 4; }, "damaged"},
        {"the last byte changed", [](std::vector<uint8_t> *b) { b->back() ^= 0xFF; }, "damaged"},
        {"the checksum changed", [](std::vector<uint8_t> *b) { (*b)[30] ^= 1; }, "damaged"},
        {"a scene past the table", [](std::vector<uint8_t> *b) { poke(b, &g_scene, 99); }, "scene out of range: 99"},
        {"a negative scene", [](std::vector<uint8_t> *b) { poke(b, &g_scene, -1); }, "scene out of range: -1"},
        {"a shot ring position",
         [](std::vector<uint8_t> *b) { poke(b, &g_shot_next, SHOT_SLOTS); },
         "shot_next out of range: 256"},
        {"a bubble ring position",
         [](std::vector<uint8_t> *b) { poke(b, &g_bubble_next, -3); },
         "bubble_next out of range: -3"},
        {"an unknown enemy",
         [](std::vector<uint8_t> *b) {
             // Marked active as well, so the row does not depend on whether slot 5 held an enemy
             // in the save.
             poke(b, &g_enemies[5].active, 1);
             poke(b, &g_enemies[5].type, 42);
         },
         "enemies[5].type out of range: 42"},
        {"an unknown shot",
         [](std::vector<uint8_t> *b) {
             poke(b, &g_shots[9].active, 1);
             poke(b, &g_shots[9].type, -7);
         },
         "shots[9].type out of range: -7"},
        {"an attract flag out of range",
         [](std::vector<uint8_t> *b) { poke(b, &g_attract, -16777216); },
         "attract out of range: -16777216"},
        {"an explosion that never ends",
         [](std::vector<uint8_t> *b) { poke(b, &g_explosions[3].age, -2); },
         "explosions[3].age out of range: -2"},
        {"a live enemy's place at odds with its fine place",
         [](std::vector<uint8_t> *b) {
             poke(b, &g_enemies[2].active, 1);
             // A known type, so that the place is the impossible value. The expected text stops at
             // the slot and leaves open which field is named.
             poke(b, &g_enemies[2].type, (int32_t)ENEMY_SUBMARINE_WEST);
             poke(b, &g_enemies[2].fx, INT32_MIN);
         },
         "enemies[2]."},
        {"a free particle slot marked live",
         [](std::vector<uint8_t> *b) {
             // All 64 bits are set, which the message shows as the signed number -1; life 0 makes
             // sure that slot 0 is free.
             poke(b, &g_particle_live[0], ~uint64_t{0});
             poke(b, &g_particles[0].life, 0);
         },
         "particle_live[0].bits out of range: -1"},
        {"a live particle left unmarked",
         [](std::vector<uint8_t> *b) {
             poke(b, &g_particle_live[0], uint64_t{0});
             poke(b, &g_particles[0].life, 16);
             // Ordinary colour and speed, so that only the cleared mark is at odds with the
             // particle.
             poke(b, &g_particles[0].color, 15);
             poke(b, &g_particles[0].vx, 0);
             poke(b, &g_particles[0].vy, 0);
         },
         "particle_live[0].bits out of range: 0"},
        {"a sprite pixel past the palette",
         [](std::vector<uint8_t> *b) { poke(b, &g_core.sprites[1000], (int16_t)300); },
         "sprites[1000].colour out of range: 300"},
        {"a demo position past the data",
         [](std::vector<uint8_t> *b) { poke(b, &g_demo_size, DEMO_BYTES + 2); },
         "outside the demo data"},
    };
    // The state each refusal must leave. It has to differ from saved_, or a load that wrongly took
    // effect would pass unnoticed.
    const std::vector<uint8_t> before = snapshot();
    ASSERT_NE(snapshot_difference(before, saved_), "") << "the game should have moved on since the save";
    for (const auto &c : cases) {
        std::vector<uint8_t> bad = saved_;
        c.damage(&bad);
        char error[200] = "unset";
        EXPECT_EQ(game_snapshot_load(bad.data(), bad.size(), error, sizeof error), 0) << c.what;
        EXPECT_NE(std::string(error).find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(std::string(error).rfind("snapshot refused: ", 0), 0u) << c.what << ": " << error;
        // In the prefix the word starts at index 9, so a search from 10 finds only a second one,
        // as a reason wrapped twice would have.
        EXPECT_EQ(std::string(error).find("refused", 10), std::string::npos) << c.what << ": " << error;
        // An assertion that ends the test, because a changed game would spoil the comparison for
        // the later rows.
        ASSERT_EQ(snapshot_difference(snapshot(), before), "") << c.what << " changed the game";
    }
    char error[200];
    EXPECT_EQ(game_snapshot_load(nullptr, 100, error, sizeof error), 0);
    EXPECT_EQ(snapshot_difference(snapshot(), before), "");

    // The untouched game plays on, and the sound snapshot still loads.
    frame();
    EXPECT_EQ(g_scene, SCENE_BATTLE);
    ASSERT_EQ(game_snapshot_load(saved_.data(), saved_.size(), error, sizeof error), 1) << error;
    EXPECT_EQ(snapshot_difference(snapshot(), saved_), "");
}

TEST_F(SnapshotRefusalTest, OtherDemoDataIsRefusedButAGameWithoutDemoLoadsAnywhere) {
    std::vector<int16_t> other = demo_;
    // One bit of one sample: the length stays the same, so only the content tells the two apart.
    other[400] ^= 1;
    char error[200];
    for (int32_t slot_bytes : {(int32_t)(other.size() * 2), 0}) {
        rt_set_demo(slot_bytes ? (const uint8_t *)other.data() : nullptr, slot_bytes);
        // Taken after the demo was changed, so that the comparison covers the load alone.
        const std::vector<uint8_t> before = snapshot();
        EXPECT_EQ(game_snapshot_load(saved_.data(), saved_.size(), error, sizeof error), 0);
        EXPECT_NE(std::string(error).find("other demo data"), std::string::npos) << error;
        EXPECT_EQ(snapshot_difference(snapshot(), before), "");
    }
    // A copy of the same data elsewhere is the same demo: g_demo follows the slot.
    std::vector<int16_t> copy = demo_;
    rt_set_demo((const uint8_t *)copy.data(), (int32_t)(copy.size() * 2));
    ASSERT_EQ(game_snapshot_load(saved_.data(), saved_.size(), error, sizeof error), 1) << error;
    EXPECT_EQ(g_demo, (const uint8_t *)copy.data());

    // Without demo input in the game the slot does not matter.
    g_demo = nullptr;
    // Different data is set next; the load must leave g_demo null and not attach it.
    const std::vector<uint8_t> no_demo = snapshot();
    rt_set_demo((const uint8_t *)other.data(), (int32_t)(other.size() * 2));
    ASSERT_EQ(game_snapshot_load(no_demo.data(), no_demo.size(), error, sizeof error), 1) << error;
    EXPECT_EQ(g_demo, nullptr);
}

// The demo data's checksum is worked out once for each demo the front end sets: new data set into
// the same buffer is still told from the old.
TEST_F(SnapshotRefusalTest, NewDemoDataInTheSameBufferIsOtherDemoData) {
    char error[200];
    // Edited in place: address and size stay as they were, so neither can reveal the change.
    demo_[400] ^= 1;
    rt_set_demo((const uint8_t *)demo_.data(), (int32_t)(demo_.size() * 2));
    const std::vector<uint8_t> before = snapshot();
    EXPECT_EQ(game_snapshot_load(saved_.data(), saved_.size(), error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("other demo data"), std::string::npos) << error;
    EXPECT_EQ(snapshot_difference(snapshot(), before), "");

    // Flipping the same bit again restores the sample, so saved_ must load once more.
    demo_[400] ^= 1;
    rt_set_demo((const uint8_t *)demo_.data(), (int32_t)(demo_.size() * 2));
    EXPECT_EQ(game_snapshot_load(saved_.data(), saved_.size(), error, sizeof error), 1) << error;
}

TEST_F(SnapshotRefusalTest, ShortErrorBuffersAreCutAndEnded) {
    std::vector<uint8_t> bad(saved_.begin(), saved_.begin() + 40);
    char error[8];
    // Filled without a zero byte, so the terminator found below was written by the load: 7 letters
    // and the terminator fill the 8 bytes.
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(game_snapshot_load(bad.data(), bad.size(), error, sizeof error), 0);
    EXPECT_STREQ(error, "snapsho");
    EXPECT_EQ(game_snapshot_load(bad.data(), bad.size(), nullptr, 0), 0);
}

} // namespace
