// The virtual finger: pointer mapping, pad and stick speeds, the edges, who wins, Start, and restored states.
#include <gtest/gtest.h>
#include "runtime/libretro/finger.h"

// Drives the finger code one frame at a time and checks the panel frame and the state that come
// back. finger_reset puts the finger at x 120, y 160; each finger_step takes one frame of pad and
// pointer input and carries position, hold count and Start over to the next, so the order of steps
// within a test matters. Two tests run a bare VirtualFinger alongside to get the expected
// position. Positions are kept in 256ths of a pixel.
TEST(Finger, PointerCoordinatesSpanThePicture) {
    // The result rounds down: value 0 lies at the middle of 240 pixels and gives 119, not 120, and
    // the largest value must still give 239, the last pixel.
    struct Case {
        int32_t value, extent, pixel;
    } cases[] = {
        {-0x7FFF, 240, 0},
        {0x7FFF, 240, 239},
        {0, 240, 119},
        {-0x8000, 240, 0}, // off the picture: the edge
        {-0x7FFF, 320, 0},
        {0x7FFF, 320, 319},
        {0, 320, 159},
        {0x4000, 240, 179},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pointer_to_screen(c.value, c.extent), c.pixel) << c.value << " of " << c.extent;
    }
}

// movie_from_script.cpp turns script pixels into pointer values with screen_to_pointer, so a pixel
// that did not survive the round trip would put a recorded touch beside its target.
TEST(Finger, EveryPixelsMiddleMapsBackToThePixel) {
    for (int32_t extent : {240, 320}) {
        for (int32_t p = 0; p < extent; ++p) {
            const int32_t v = screen_to_pointer(p, extent);
            EXPECT_GE(v, -FINGER_POINTER_MAX);
            EXPECT_LE(v, FINGER_POINTER_MAX);
            EXPECT_EQ(pointer_to_screen(v, extent), p) << p << " of " << extent;
        }
    }
}

TEST(Finger, ThePadMovesTheSharedFingerAndStopsAtTheEdges) {
    FingerState s;
    finger_reset(&s);
    // The pointer rests at (0, 0) while the finger starts at (120, 160): a pointer that only rests
    // must not pull the finger to its own place.
    const PointerInput resting{0, 0, 0};
    PadInput right{};
    right.right = 1;
    // The d-pad drives the same finger as the desktop's keys: a held direction at the start speed.
    VirtualFinger same;
    finger_reset(&same);
    finger_hold(&same, FINGER_PAD, FINGER_RIGHT, 1);
    // Runs past FINGER_HELD_MAX so that the frames after the hold count reaches its limit are
    // compared too.
    for (int32_t frame = 1; frame <= FINGER_HELD_MAX + 5; ++frame) {
        const PanelFrame p = finger_step(&s, right, resting);
        finger_step(&same);
        EXPECT_EQ(p.x, finger_x(&same)) << "frame " << frame;
        EXPECT_EQ(p.y, 160);
        EXPECT_EQ(p.pressed, 0);
        // The speed is constant only up to FINGER_RAMP_START, so the plain sum holds until then:
        // after 3 frames, 120 * 256 + 3 * FINGER_SPEED.
        if (frame <= FINGER_RAMP_START) {
            EXPECT_EQ(s.virt.fx, 120 * 256 + frame * FINGER_SPEED) << "frame " << frame;
        }
    }
    for (int32_t i = 0; i < 120; ++i)
        finger_step(&s, right, resting);
    EXPECT_EQ(finger_step(&s, right, resting).x, 239);
    PadInput up_left{};
    up_left.up = up_left.left = 1;
    for (int32_t i = 0; i < 300; ++i)
        finger_step(&s, up_left, resting);
    const PanelFrame corner = finger_step(&s, up_left, resting);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_TRUE(s.pad_shown);
    // The stop at the edge must leave a position finger_valid accepts, or a state saved there
    // could not be restored.
    EXPECT_TRUE(finger_valid(s));
}

TEST(Finger, TheStickMovesTheSharedFingerAndShowsTheCursorPastItsDeadZone) {
    // The stick's rules are the shared finger's; the core adds only the cursor shown while it moves.
    for (int32_t stick = -32768; stick <= 32767; stick += 4096 - 1) {
        FingerState s;
        finger_reset(&s);
        PadInput pad{};
        pad.stick_y = stick;
        finger_step(&s, pad, PointerInput{});
        VirtualFinger same;
        finger_reset(&same);
        finger_stick(&same, 0, stick);
        const int32_t moved = finger_step(&same);
        EXPECT_EQ(s.virt.fy, same.fy) << stick;
        EXPECT_EQ(s.pad_shown, moved) << stick;
    }
}

TEST(Finger, AOrBHoldTheFingerDownAndStartPausesOncePerPress) {
    FingerState s;
    finger_reset(&s);
    PadInput pad{};
    pad.b = 1;
    EXPECT_EQ(finger_step(&s, pad, PointerInput{}).pressed, 1);
    pad = PadInput{};
    pad.a = 1;
    pad.start = 1;
    PanelFrame p = finger_step(&s, pad, PointerInput{});
    EXPECT_EQ(p.pressed, 1);
    EXPECT_EQ(p.pause, 1);
    // Start counts on the frame it goes down. The empty pad stepped next releases it; without that
    // frame the last press would still be the same hold.
    EXPECT_EQ(finger_step(&s, pad, PointerInput{}).pause, 0) << "Start held";
    pad = PadInput{};
    EXPECT_EQ(finger_step(&s, pad, PointerInput{}).pressed, 0);
    pad.start = 1;
    EXPECT_EQ(finger_step(&s, pad, PointerInput{}).pause, 1) << "pressed again";
}

TEST(Finger, ThePointerTakesOverAndThePadGoesOnFromThere) {
    FingerState s;
    finger_reset(&s);
    PadInput right{};
    right.right = 1;
    // An unpressed pointer does not keep a direction held on the same frame from showing the
    // cursor.
    finger_step(&s, right, PointerInput{0, 10, 10});
    ASSERT_TRUE(s.pad_shown);
    // A press wins over the pad on the same frame; moving without a press hides the cursor too.
    PanelFrame p = finger_step(&s, right, PointerInput{1, 50, 60});
    EXPECT_EQ(p.pressed, 1);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
    EXPECT_FALSE(s.pad_shown);
    p = finger_step(&s, PadInput{}, PointerInput{0, 70, 60});
    EXPECT_EQ(p.pressed, 0);
    EXPECT_FALSE(s.pad_shown);
    // The pointer repeats (70, 60) and so counts as resting, which leaves the finger to the pad.
    p = finger_step(&s, right, PointerInput{0, 70, 60});
    EXPECT_EQ(s.virt.fx, 70 * 256 + FINGER_SPEED) << "the pad moves on from the pointer's place";
    EXPECT_TRUE(s.pad_shown);
}

TEST(Finger, ARestoredStateOutOfRangeIsRefused) {
    FingerState good;
    finger_reset(&good);
    EXPECT_TRUE(finger_valid(good));
    struct Case {
        const char *what;
        void (*spoil)(FingerState *);
    } cases[] = {
        {"x", [](FingerState *s) { s->virt.fx = 240 * 256; }},
        {"y", [](FingerState *s) { s->virt.fy = -1; }},
        {"held", [](FingerState *s) { s->virt.held_frames = FINGER_HELD_MAX + 1; }},
        {"shown", [](FingerState *s) { s->pad_shown = 2; }},
        {"start", [](FingerState *s) { s->start_down = -1; }},
        {"pointer", [](FingerState *s) { s->pointer_y = 320; }},
    };
    for (const Case &c : cases) {
        // Each case spoils one field of a fresh good copy, so a refusal can only come from that
        // field.
        FingerState s = good;
        c.spoil(&s);
        EXPECT_FALSE(finger_valid(s)) << c.what;
    }
}
