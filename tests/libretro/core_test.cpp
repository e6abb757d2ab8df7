// The built core through its retro_* functions: what it tells the frontend, and the game it plays.
#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <set>
#include <stdio.h>
#include <unistd.h>
#include "game/scene/scene.h"
#include "runtime/common/version.h"
#include "tests/libretro/core_fixture.h"

namespace fs = std::filesystem;
using ::testing::Contains;

// The version, the system info and the screen and sound figures are asked for before start, so the
// core must answer them with nothing loaded. The aspect ratio is 240 / 320 = 0.75.
TEST_F(LibretroTest, TellsTheFrontendWhatItIs) {
    EXPECT_EQ(frontend_.core.api_version(), 1u);
    EXPECT_TRUE(frontend_.no_game);
    retro_system_info info{};
    frontend_.core.get_system_info(&info);
    EXPECT_STREQ(info.library_name, "Talven");
    EXPECT_STREQ(info.library_version, TALVEN_VERSION);
    EXPECT_FALSE(info.need_fullpath);
    retro_system_av_info av{};
    frontend_.core.get_system_av_info(&av);
    EXPECT_EQ(av.geometry.base_width, 240u);
    EXPECT_EQ(av.geometry.base_height, 320u);
    EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 0.75f);
    EXPECT_DOUBLE_EQ(av.timing.fps, 60.0);
    EXPECT_DOUBLE_EQ(av.timing.sample_rate, 44100.0);

    start(saves_.path());
    // step compares raw 32-bit pixels, which works only if the core asked for this pixel format.
    EXPECT_TRUE(frontend_.saw_xrgb);
    // Every control the core reads has a name in the frontend's menu.
    std::set<std::pair<unsigned, unsigned>> named;
    for (const retro_input_descriptor &d : frontend_.controls)
        named.insert({d.device, d.id});
    for (unsigned id : {RETRO_DEVICE_ID_JOYPAD_UP,
                        RETRO_DEVICE_ID_JOYPAD_DOWN,
                        RETRO_DEVICE_ID_JOYPAD_LEFT,
                        RETRO_DEVICE_ID_JOYPAD_RIGHT,
                        RETRO_DEVICE_ID_JOYPAD_A,
                        RETRO_DEVICE_ID_JOYPAD_B,
                        RETRO_DEVICE_ID_JOYPAD_START}) {
        EXPECT_TRUE(named.count({RETRO_DEVICE_JOYPAD, id})) << "pad button " << id;
    }
    // The set keeps device and id but not the index, so this does not tell which stick the name
    // was given for.
    EXPECT_TRUE(named.count({RETRO_DEVICE_ANALOG, RETRO_DEVICE_ID_ANALOG_X}));
    EXPECT_TRUE(named.count({RETRO_DEVICE_ANALOG, RETRO_DEVICE_ID_ANALOG_Y}));
}

// Reads the library's dynamic symbol table with nm; any exported name without the retro_ prefix
// fails the test.
TEST_F(LibretroTest, ExportsOnlyTheLibretroFunctions) {
    FILE *nm = popen("nm -D --defined-only " TALVEN_LIBRETRO_SO, "r");
    ASSERT_NE(nm, nullptr);
    char line[512];
    std::vector<std::string> exported;
    while (fgets(line, sizeof line, nm)) {
        char type = 0;
        char name[400];
        // Skips the address, then reads the type letter and the name. The width of 399 leaves room
        // for the ending NUL in name.
        if (sscanf(line, "%*s %c %399s", &type, name) == 2 && type != 'U')
            exported.push_back(name);
    }
    // popen starts a shell and so succeeds even where nm is not installed; the exit status is what
    // shows that nm ran.
    ASSERT_EQ(pclose(nm), 0);
    // Keeps the loop below from passing on an empty list.
    EXPECT_THAT(exported, Contains("retro_run"));
    for (const std::string &name : exported)
        EXPECT_EQ(name.rfind("retro_", 0), 0u) << name;
}

// Each way of touching, through the sound choice (sound on), the attract skip and GAME START into a
// battle, steering with the finger down and dropping a charge on release; every frame's picture and
// sound equal the linked game's on the same panel.
struct Hands {
    const char *name;
    std::vector<Step> into_battle;
    std::vector<Step> steer_and_drop;
};

// Builds the same way into a battle for each device. The pointer and mouse rows aim at screen
// positions directly, while the pad row has to walk the finger there, so its frame counts depend
// on the finger's speed and on where it starts.
static std::vector<Hands> all_hands(void) {
    using P = TestInput;
    const P none = nothing();
    // The release keeps the position of the press, so the finger goes up where it came down.
    auto pointer_tap = [&](int32_t x, int32_t y) {
        return std::vector<Step>{{1, pointer_input(x, y, 1)}, {1, pointer_input(x, y, 0)}};
    };
    auto mouse_tap = [&](int32_t x, int32_t y) {
        return std::vector<Step>{{1, mouse_input(x, y, 1)}, {1, mouse_input(x, y, 0)}};
    };
    // Flattens single steps and two-step taps into the one list that play takes.
    auto joined = [](std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const P a = pad_input({RETRO_DEVICE_ID_JOYPAD_A});
    const P b = pad_input({RETRO_DEVICE_ID_JOYPAD_B});
    P a_right = a;
    a_right.buttons[RETRO_DEVICE_ID_JOYPAD_RIGHT] = 1;
    P stick_left{};
    // -32767 is the stick pushed fully left in libretro's range.
    stick_left.stick_x = -32767;
    return {
        {"pointer",
         joined({{{20, none}},
                 pointer_tap(143, 176),
                 {{200, none}},
                 pointer_tap(120, 100),
                 {{60, none}},
                 pointer_tap(120, 165)}),
         {{30, pointer_input(40, 40, 1)}, {40, pointer_input(200, 40, 1)}, {2, pointer_input(200, 40, 0)}}},
        {"mouse",
         joined({{{20, none}},
                 mouse_tap(143, 176),
                 {{200, none}},
                 mouse_tap(120, 100),
                 {{60, none}},
                 mouse_tap(120, 165)}),
         {{30, mouse_input(40, 40, 1)}, {40, mouse_input(200, 40, 1)}, {2, mouse_input(200, 40, 0)}}},
        // The finger starts in the middle (120, 160): right 6 x 3 and down 5 x 3 is (138, 175) on ON;
        // left 6 and up 3 later is (120, 166) on GAME START.
        {"pad",
         {{20, none},
          {6, pad_input({RETRO_DEVICE_ID_JOYPAD_RIGHT})},
          {5, pad_input({RETRO_DEVICE_ID_JOYPAD_DOWN})},
          {1, a},
          {1, none},
          {200, none},
          {1, b},
          {1, none},
          {60, none},
          {6, pad_input({RETRO_DEVICE_ID_JOYPAD_LEFT})},
          {3, pad_input({RETRO_DEVICE_ID_JOYPAD_UP})},
          {1, a},
          {1, none}},
         {{30, a_right}, {20, stick_left}, {1, a}, {2, none}}},
    };
}

// gtest finds this by its name and the argument's type, and then prints the case's name in
// messages instead of the raw bytes of the struct.
static void PrintTo(const Hands &hands, std::ostream *os) { *os << hands.name; }

class LibretroHandsTest : public LibretroTest, public ::testing::WithParamInterface<Hands> {};

// The comparison of picture and sound happens inside step on every frame; the checks here make
// sure the input really led somewhere, so that two games idling alike on a menu cannot pass.
TEST_P(LibretroHandsTest, PlaysLikeTheRuntimeIntoABattle) {
    const Hands &hands = GetParam();
    start(saves_.path());
    play(hands.into_battle);
    ASSERT_EQ(scene(), SCENE_GET_READY) << hands.name;
    EXPECT_EQ(effects_.front(), 16) << "the sound choice ON starts the attract sequence with its sound";
    EXPECT_THAT(effects_, Contains(18)) << "GAME START";
    wait_out(SCENE_GET_READY, 100);
    ASSERT_EQ(scene(), SCENE_BATTLE);
    // Forgets the effects of the menus, so the ones looked for below must come from the steering.
    effects_.clear();
    play(hands.steer_and_drop);
    EXPECT_EQ(scene(), SCENE_BATTLE);
    EXPECT_THAT(effects_, Contains(0)) << "the ship moved";
    EXPECT_THAT(effects_, Contains(2)) << "a charge was dropped";
    // One picture for each step: a core that skipped a frame or sent one twice would show here.
    EXPECT_EQ(frontend_.video_calls, frames_);
}

// The parameter's name becomes part of the test's name, so names in all_hands must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hands, LibretroHandsTest, ::testing::ValuesIn(all_hands()),
                         [](const ::testing::TestParamInfo<Hands> &info) { return std::string(info.param.name); });

// The press lasts a single frame and is let go in the same place on the next, which must be enough
// to choose OFF.
TEST_F(LibretroTest, APressOfOneFrameIsATap) {
    start(saves_.path());
    play({{20, nothing()}, {1, pointer_input(95, 176, 1)}, {1, pointer_input(95, 176, 0)}});
    EXPECT_EQ(scene(), SCENE_ATTRACT_START) << "OFF chosen";
}

TEST_F(LibretroTest, TheCursorShowsWhileThePadIsUsedAndHidesForThePointer) {
    start(saves_.path());
    play({{10, nothing()}, {4, pad_input({RETRO_DEVICE_ID_JOYPAD_RIGHT})}});
    ASSERT_TRUE(finger_.pad_shown);
    // From the middle of the screen (where the frontend's resting pointer put it), 4 frames right.
    const int32_t x = finger_x(&finger_.virt), y = finger_y(&finger_.virt);
    // Positions carry 8 fraction bits. The shift comes after the sum, so a fraction in the speed
    // adds up over the 4 frames instead of being dropped in each.
    EXPECT_EQ(x, (119 * 256 + 4 * FINGER_SPEED) >> 8);
    // The picture is stored row by row, 240 pixels to a row. The finger's own pixel is white and
    // the one 5 to the right belongs to the edge.
    EXPECT_EQ(frontend_.frame[y * 240 + x], 0xFFFFFFu);
    EXPECT_EQ(frontend_.frame[y * 240 + x + 5], 0x101010u) << "the cursor's dark edge";
    // Not pressed: moving the pointer is enough to hide the cursor.
    play({{1, pointer_input(60, 60, 0)}});
    EXPECT_FALSE(finger_.pad_shown);
}

// Start opens the pause, and a tap at 120, 198 there ends the game. The linked game's end and the
// core's shutdown request are checked together, as both must follow from the same tap.
TEST_F(LibretroTest, StartBeginsThePauseAndExitShutsTheCoreDown) {
    start(saves_.path());
    play({{20, nothing()}, {1, pad_input({RETRO_DEVICE_ID_JOYPAD_START})}, {1, nothing()}});
    EXPECT_TRUE(rt_paused());
    EXPECT_FALSE(frontend_.shutdown);
    play({{1, pointer_input(120, 198, 1)}, {1, pointer_input(120, 198, 0)}});
    EXPECT_TRUE(rt_ended());
    EXPECT_TRUE(frontend_.shutdown);
    // The frontend may run a frame more before it closes the core: the last picture again.
    const std::vector<uint32_t> last = frontend_.frame;
    // Runs the core alone instead of through step, because the linked game has already ended and
    // gives no frame to compare with.
    frontend_.run();
    EXPECT_EQ(frontend_.frame, last);
    // The extra frame must still bring a full frame of sound, two values for each sample.
    EXPECT_EQ(frontend_.sound.size(), size_t(2 * AUDIO_FRAME_SAMPLES));
}

// Everything the core says goes to the frontend's log; standard output stays the frontend's own.
TEST_F(LibretroTest, SaysEverythingThroughTheLogAndNothingOnStandardOutput) {
    const std::string out_path = dir_ + "/stdout.txt";
    // Empties the buffer first, or text printed earlier would land in the file and be blamed on
    // the core.
    fflush(stdout);
    const int saved = dup(1);
    ASSERT_GE(saved, 0);
    FILE *out = fopen(out_path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // Redirects descriptor 1 itself, so output from the core is caught even if it doesn't go
    // through the test's own stdout stream.
    dup2(fileno(out), 1);
    // With no save folder offered, the core must warn that saves will not be kept, which is looked
    // for in the log below.
    start("");
    play({{20, nothing()}, {1, pointer_input(95, 176, 1)}, {1, nothing()}, {10, nothing()}});
    // Sixteen bytes that are no save state, to make the core log a refusal. The return value is
    // not checked here, just the message.
    const uint8_t junk[16] = {};
    frontend_.core.unserialize(junk, sizeof junk);
    // Anything still buffered has to reach the file before descriptor 1 is put back, or it would
    // go to the real output and be missed by the size check.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    fclose(out);
    EXPECT_EQ(fs::file_size(out_path), 0u);
    EXPECT_THAT(frontend_.log, Contains(::testing::HasSubstr("will not be kept")));
    EXPECT_THAT(frontend_.log, Contains(::testing::HasSubstr("save state refused")));
}
