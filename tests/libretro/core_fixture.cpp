// The linked game as the reference for the core: the same assets, sound, panel and picture, frame by frame.
#include "tests/libretro/core_fixture.h"
#include <filesystem>
#include <stdlib.h>
#include "game/save/save_file.h"
#include "game/scene/scene.h"
#include "game/state/game_view.h"
#include "runtime/assets/assets.h"
#include "runtime/libretro/picture.h"
#include "runtime/snapshot/snapshot.h"

// Drives the core, loaded as a shared library, and the game linked into the test on the same
// input, and compares picture and sound after each frame. start loads the core and brings the
// linked game up from power-on; after that step runs one frame of each, and play and wait_out are
// loops around step. The linked game's runtime, mixer_ and finger_ carry state from frame to
// frame, so both sides must run the same number of frames or every later comparison is off.
TestInput nothing(void) { return TestInput{}; }

// Takes screen pixels and stores them in the pointer's own coordinates; reference_panel turns them
// back with pointer_to_screen.
TestInput pointer_input(int32_t x, int32_t y, int32_t pressed) {
    TestInput in{};
    in.pointer_x = static_cast<int16_t>(screen_to_pointer(x, RT_SCREEN_W));
    in.pointer_y = static_cast<int16_t>(screen_to_pointer(y, RT_SCREEN_H));
    in.pointer_pressed = static_cast<int16_t>(pressed);
    return in;
}

// The position still travels in the pointer fields, and just the press moves to the left mouse
// button.
TestInput mouse_input(int32_t x, int32_t y, int32_t pressed) {
    TestInput in = pointer_input(x, y, 0);
    in.mouse_left = static_cast<int16_t>(pressed);
    return in;
}

TestInput pad_input(std::initializer_list<unsigned> buttons) {
    TestInput in{};
    for (unsigned b : buttons)
        in.buttons[b] = 1;
    return in;
}

void LibretroTest::SetUp() {
    setenv("TZ", "UTC", 1);
    ModuleTest::SetUp();
    ASSERT_TRUE(saves_.made());
    // The linked game keeps its files apart, so the working directory shows what the core wrote.
    std::filesystem::create_directory(reference_dir_);
    ASSERT_EQ(set_save_folder(reference_dir_.c_str()), 1);
    rt_set_recording(1);
    std::string error;
    ASSERT_TRUE(frontend_.open(TALVEN_LIBRETRO_SO, &error)) << error;
}

// The save folder is set through a free function, so it would outlast this fixture if it were not
// put back.
void LibretroTest::TearDown() {
    set_save_folder("");
    ModuleTest::TearDown();
}

// 286 frames in all. Each press lasts one frame and is followed by a frame of no input, so the
// finger is up again before the next wait.
std::vector<Step> to_get_ready(int32_t sound_x) {
    return {{20, nothing()},
            {1, pointer_input(sound_x, 176, 1)},
            {1, nothing()},
            {200, nothing()},
            {1, pointer_input(120, 100, 1)},
            {1, nothing()},
            {60, nothing()},
            {1, pointer_input(120, 165, 1)},
            {1, nothing()}};
}

// The limits keep a game that never moves on from hanging the test. The scene check after each
// wait catches both a wait that ran out and a change to the wrong scene.
void LibretroTest::play_to_the_result(void) {
    play(to_get_ready(95));
    ASSERT_EQ(scene(), SCENE_GET_READY);
    wait_out(SCENE_GET_READY, 100);
    ASSERT_EQ(scene(), SCENE_BATTLE);
    wait_out(SCENE_BATTLE, 5000);
    ASSERT_EQ(scene(), SCENE_RESULT);
}

void LibretroTest::start(const std::string &save_dir) {
    ASSERT_TRUE(frontend_.load(save_dir));
    start_reference();
}

// The sound output is connected before rt_start, so anything the game plays while starting already
// reaches mixer_. rgb_ holds three bytes a pixel, expected_ one 32-bit value a pixel.
void LibretroTest::start_reference(void) {
    rt_reset();
    rt_set_recording(1);
    assets_install_builtin();
    audio_reset(&mixer_);
    const RtSound sound = audio_rt_sound(&mixer_);
    rt_set_sound(&sound);
    finger_reset(&finger_);
    rt_start(&kLinkedGame);
    rgb_.resize(RT_SCREEN_W * RT_SCREEN_H * 3);
    expected_.resize(RT_SCREEN_W * RT_SCREEN_H);
    mono_.resize(AUDIO_FRAME_SAMPLES);
}

// The panel as the core is to read it from the frontend's pad, pointer and mouse.
static PanelFrame reference_panel(FingerState *finger, const TestInput &in) {
    PadInput pad{in.buttons[RETRO_DEVICE_ID_JOYPAD_UP],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_DOWN],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_LEFT],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_RIGHT],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_A],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_B],
                 in.buttons[RETRO_DEVICE_ID_JOYPAD_START],
                 in.stick_x,
                 in.stick_y};
    // A press from either device counts, while the position always comes from the pointer fields.
    PointerInput pointer{in.pointer_pressed || in.mouse_left,
                         pointer_to_screen(in.pointer_x, RT_SCREEN_W),
                         pointer_to_screen(in.pointer_y, RT_SCREEN_H)};
    // finger_step may change the finger's state, so this must be called exactly once for each
    // frame of the core.
    return finger_step(finger, pad, pointer);
}

// The order matters on the linked side: the pause request and the touch go in before rt_frame, and
// the calls, picture and sound are taken after it. The checks come last, so a failure leaves
// frames_ at the index of the frame that differs, counted from 0.
void LibretroTest::step(const TestInput &input) {
    frontend_.input = input;
    frontend_.run();

    const PanelFrame panel = reference_panel(&finger_, input);
    if (panel.pause && !rt_paused())
        rt_request_pause();
    rt_set_touch(panel.pressed, panel.x, panel.y);
    rt_frame();
    size_t n = 0;
    const RtCall *calls = rt_calls(&n);
    for (size_t i = 0; i < n; ++i) {
        if (calls[i].op == RT_OP_EFF)
            effects_.push_back(calls[i].args[0]);
    }
    // The last hash is the seed of the next, so the value depends on every frame since it was last
    // taken and on their order.
    calls_hash_ = rt_calls_hash(calls_hash_);
    rt_compose_rgb(rgb_.data());
    for (size_t i = 0; i < expected_.size(); ++i) {
        // Packs red, green and blue as 0x00RRGGBB: the bytes 10, 20, 30 in hex become 0x102030.
        expected_[i] = uint32_t(rgb_[3 * i]) << 16 | uint32_t(rgb_[3 * i + 1]) << 8 | rgb_[3 * i + 2];
    }
    // The cursor is no part of the game's own picture, so it is drawn over the converted pixels,
    // as the core must do for the two to match.
    if (finger_.pad_shown)
        picture_draw_cursor(expected_.data(), panel.x, panel.y, panel.pressed);
    audio_render(&mixer_, mono_.data(), AUDIO_FRAME_SAMPLES);

    ASSERT_EQ(frontend_.width, unsigned(RT_SCREEN_W));
    ASSERT_EQ(frontend_.height, unsigned(RT_SCREEN_H));
    ASSERT_TRUE(frontend_.frame == expected_) << "the picture differs at frame " << frames_;
    ASSERT_EQ(frontend_.sound.size(), size_t(2 * AUDIO_FRAME_SAMPLES)) << "at frame " << frames_;
    // The mixer renders one channel and the core hands over interleaved stereo, so mono sample i
    // must appear at both 2i and 2i + 1.
    for (int32_t i = 0; i < AUDIO_FRAME_SAMPLES; ++i) {
        ASSERT_EQ(frontend_.sound[2 * i], mono_[i]) << "sample " << i << " of frame " << frames_;
        ASSERT_EQ(frontend_.sound[2 * i + 1], mono_[i]) << "sample " << i << " of frame " << frames_;
    }
    frames_++;
}

void LibretroTest::play(const std::vector<Step> &steps) {
    for (const Step &s : steps) {
        for (int32_t i = 0; i < s.frames; ++i) {
            step(s.input);
            // A failed ASSERT leaves step but not its caller. Without this check each remaining
            // frame would run and fail as well.
            if (HasFatalFailure())
                return;
        }
    }
}

int32_t LibretroTest::scene(void) const {
    GameView view{};
    rt_game_view(&view);
    return view.scene;
}

// Returns the number of frames run. A result equal to limit does not tell whether the scene was
// left on the last frame, so callers check scene() afterwards.
int32_t LibretroTest::wait_out(int32_t from, int32_t limit) {
    int32_t n = 0;
    while (scene() == from && n < limit && !HasFatalFailure()) {
        step(nothing());
        n++;
    }
    return n;
}

// Copies the mixer and the finger along with the game, since the sound and the panel of later
// frames depend on them too. frames_, effects_ and calls_hash_ are not part of it and run on
// through a restore.
LibretroTest::ReferenceState LibretroTest::save_reference(void) const {
    ReferenceState s{std::vector<uint8_t>(game_snapshot_size()), mixer_, finger_};
    EXPECT_EQ(game_snapshot_save(s.game.data(), s.game.size()), 1);
    return s;
}

void LibretroTest::restore_reference(const ReferenceState &s) {
    char error[300];
    ASSERT_EQ(game_snapshot_load(s.game.data(), s.game.size(), error, sizeof error), 1) << error;
    mixer_ = s.mixer;
    finger_ = s.finger;
}

// Starting again from RT_HASH_BASIS makes two stretches with the same calls give the same hash,
// whatever was played before them.
uint64_t LibretroTest::take_calls_hash(void) {
    const uint64_t h = calls_hash_;
    calls_hash_ = RT_HASH_BASIS;
    return h;
}
