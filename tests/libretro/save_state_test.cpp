// The frontend's save states, rewind and run-ahead: a restored state goes on exactly, a foreign one is refused whole.
#include <gmock/gmock.h>
#include "game/scene/scene.h"
#include "runtime/core/runtime.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_checksum.h"
#include "tests/libretro/core_fixture.h"

using ::testing::HasSubstr;

namespace {

// Into a battle with sound on, the ship steered and a charge dropped, so that voices are sounding.
std::vector<Step> into_a_battle(void) {
    std::vector<Step> steps = to_get_ready(143);
    steps.push_back({70, nothing()});
    steps.push_back({20, pointer_input(60, 40, 1)});
    return steps;
}

// What follows the state: steering with the pad (cursor shown), a release, a tap of the pointer.
std::vector<Step> after_the_state(void) {
    TestInput a_right = pad_input({RETRO_DEVICE_ID_JOYPAD_A, RETRO_DEVICE_ID_JOYPAD_RIGHT});
    return {{25, a_right}, {2, nothing()}, {30, pointer_input(200, 50, 1)}, {1, nothing()}, {60, nothing()}};
}

// The state with its core part (after the header and the game snapshot) changed and its checksum
// made to match, so that only the check of the values can refuse it.
std::vector<uint8_t> with_core_part(std::vector<uint8_t> state, void (*change)(uint8_t *)) {
    const size_t at = 28 + game_snapshot_size();
    change(state.data() + at);
    const uint64_t h = state_checksum(0, state.data() + at, state.size() - at);
    memcpy(state.data() + 20, &h, sizeof h);
    return state;
}

struct Played {
    std::vector<std::vector<uint32_t>> frames;
    std::vector<std::vector<int16_t>> sound;
    uint64_t calls;
};

} // namespace

class SaveStateTest : public LibretroTest {
protected:
    Played run_on(const std::vector<Step> &steps) {
        Played r;
        take_calls_hash();
        for (const Step &s : steps) {
            for (int32_t i = 0; i < s.frames && !HasFatalFailure(); ++i) {
                step(s.input);
                r.frames.push_back(frontend_.frame);
                r.sound.push_back(frontend_.sound);
            }
        }
        r.calls = take_calls_hash();
        return r;
    }
    std::vector<uint8_t> serialize(void) {
        std::vector<uint8_t> state(frontend_.core.serialize_size());
        EXPECT_TRUE(frontend_.core.serialize(state.data(), state.size()));
        return state;
    }
};

TEST_F(SaveStateTest, ARestoredStateGoesOnAsIfNeverLeft) {
    start(saves_.path());
    play(into_a_battle());
    ASSERT_EQ(scene(), SCENE_BATTLE);
    const std::vector<uint8_t> state = serialize();
    const ReferenceState reference = save_reference();
    const Played first = run_on(after_the_state());
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(frontend_.core.unserialize(state.data(), state.size()));
    restore_reference(reference);
    const Played again = run_on(after_the_state());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(first.frames == again.frames);
    EXPECT_TRUE(first.sound == again.sound);
    EXPECT_EQ(first.calls, again.calls);
    EXPECT_THAT(effects_, ::testing::Contains(2)) << "a charge dropped after the state, both times";
}

// Rewind and run-ahead save and restore every frame: the bytes depend on the game alone.
TEST_F(SaveStateTest, StatesAreTheSameBytesForTheSameGame) {
    start(saves_.path());
    play(into_a_battle());
    const std::vector<uint8_t> once = serialize();
    EXPECT_EQ(serialize(), once);
    ASSERT_TRUE(frontend_.core.unserialize(once.data(), once.size()));
    EXPECT_EQ(serialize(), once);
    step(nothing());
    EXPECT_NE(serialize(), once);
}

TEST_F(SaveStateTest, AForeignOrDamagedStateIsRefusedAndTheGameGoesOn) {
    start(saves_.path());
    play(into_a_battle());
    const std::vector<uint8_t> good = serialize();
    const size_t n = good.size();
    struct Case {
        const char *what;
        std::vector<uint8_t> state;
        const char *said;
    };
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> s = good;
        s[at] = value;
        return s;
    };
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> old_sized = changed(8, 1); // an older build's state: another version and size
    old_sized.resize(n - 600);
    const Case cases[] = {
        {"one byte short", shorter, "bytes"},
        {"one byte more", longer, "bytes"},
        {"another core's", changed(0, 'X'), "not a state of this core"},
        {"an older version", changed(8, 1), "version 1, this build reads version 2"},
        {"an older build's state", old_sized, "version 1, this build reads version 2"},
        {"another version", changed(8, 3), "version 3"},
        {"another build", changed(12, uint8_t(good[12] + 1)), "another build"},
        {"damaged game", changed(200, uint8_t(good[200] ^ 1)), "damaged"},
        {"damaged sound", changed(n - 1, uint8_t(good[n - 1] ^ 0x40)), "damaged"},
        {"finger off the screen", with_core_part(good, [](uint8_t *part) { part[3] = 0x80; }), "impossible"},
        {"voice of no effect", with_core_part(good, [](uint8_t *part) { part[32] = 77; }), "impossible"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t lines = frontend_.log.size();
        EXPECT_FALSE(frontend_.core.unserialize(c.state.data(), c.state.size()));
        ASSERT_EQ(frontend_.log.size(), lines + 1);
        EXPECT_THAT(frontend_.log.back(), HasSubstr("save state refused"));
        EXPECT_THAT(frontend_.log.back(), HasSubstr(c.said));
        const std::string &line = frontend_.log.back();
        EXPECT_EQ(line.find("refused"), line.rfind("refused")) << "refused said once: " << line;
        step(pointer_input(100, 40, 1)); // still the same game as the linked one, never half loaded
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The frontend's restart, and unloading then loading again without closing the library: both give
// the game from its first frame, as loaded, though the module's globals were long in use.
TEST_F(SaveStateTest, RestartAndReloadStartTheGameFromItsFirstFrame) {
    start(saves_.path());
    const Played from_load = run_on({{30, nothing()}});
    const struct {
        const char *how;
        void (*again)(TestFrontend *, const std::string &);
    } ways[] = {
        {"reset", [](TestFrontend *f, const std::string &) { f->core.reset(); }},
        {"reload",
         [](TestFrontend *f, const std::string &dir) {
             f->core.unload_game();
             ASSERT_TRUE(f->load(dir));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        play(into_a_battle());
        way.again(&frontend_, saves_.path());
        rt_stop();
        reset_module_state();
        start_reference();
        const Played again = run_on({{30, nothing()}});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(from_load.frames == again.frames);
        EXPECT_EQ(from_load.calls, again.calls);
    }
}

// The log's panel lines speak of the restored game: a state saved with the panel released and
// restored after a press says nothing about a release when the panel stays untouched.
TEST_F(SaveStateTest, ARestoredStateLeavesNoPanelLineWhenNothingIsTouched) {
    start(saves_.path());
    play({{20, nothing()}});
    const std::vector<uint8_t> state = serialize();
    const ReferenceState reference = save_reference();
    step(pointer_input(100, 40, 1));
    ASSERT_THAT(frontend_.log.back(), HasSubstr("panel pressed"));
    ASSERT_TRUE(frontend_.core.unserialize(state.data(), state.size()));
    restore_reference(reference);
    const size_t lines = frontend_.log.size();
    play({{5, nothing()}});
    for (size_t i = lines; i < frontend_.log.size(); ++i)
        EXPECT_THAT(frontend_.log[i], ::testing::Not(HasSubstr("panel"))) << frontend_.log[i];
    // A real press after the restore is still told.
    step(pointer_input(100, 40, 1));
    EXPECT_THAT(frontend_.log.back(), HasSubstr("panel pressed"));
}
