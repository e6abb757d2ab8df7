// The core loaded by the test frontend beside the game linked into the test: both driven on the same input.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/audio/audio.h"
#include "runtime/libretro/finger.h"
#include "tests/libretro/test_frontend.h"
#include "tests/support/module_state.h"

// A stretch of frames with the same hands on the controls.
struct Step {
    int32_t frames;
    TestInput input;
};

TestInput pointer_input(int32_t x, int32_t y, int32_t pressed);
TestInput mouse_input(int32_t x, int32_t y, int32_t pressed);
TestInput pad_input(std::initializer_list<unsigned> buttons);
TestInput nothing(void);
// From power-on, through the sound choice (a tap at x sound_x: 95 off, 143 on), to get ready.
std::vector<Step> to_get_ready(int32_t sound_x);

class LibretroTest : public ModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the core with save_dir offered (empty: none), and starts the linked game beside it.
    void start(const std::string &save_dir);
    // The linked game from power-on (its globals as they are: a test zeroes them first when it must).
    void start_reference(void);
    // One frame of both; the core's picture and sound must equal the linked game's.
    void step(const TestInput &input);
    void play(const std::vector<Step> &steps);
    // Frames of no input until the linked game leaves scene (at most limit); the frames run.
    int32_t wait_out(int32_t scene, int32_t limit);
    int32_t scene(void) const;
    // Sound off, into a battle left alone until the ship is lost, and on to the result screen.
    void play_to_the_result(void);

    // The linked game's side of a save state, kept and restored alongside the core's.
    struct ReferenceState {
        std::vector<uint8_t> game;
        AudioMixer mixer;
        FingerState finger;
    };
    ReferenceState save_reference(void) const;
    void restore_reference(const ReferenceState &state);
    // The hash of the linked game's host calls since the last call of this, chained frame by frame.
    uint64_t take_calls_hash(void);

    ScratchDir saves_{"talven-saves"};
    std::string reference_dir_ = dir_ + "/reference";
    TestFrontend frontend_;
    AudioMixer mixer_{};
    FingerState finger_{};
    std::vector<uint8_t> rgb_;
    std::vector<uint32_t> expected_;
    std::vector<int16_t> mono_;
    int32_t frames_ = 0;
    std::vector<int32_t> effects_; // every zol_eff of the linked game since the start
    uint64_t calls_hash_ = RT_HASH_BASIS;
};
