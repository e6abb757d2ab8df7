// The virtual finger: a tap lands near, a held direction glides then speeds up to a cap, a stick
// moves in proportion past its dead zone, never off the screen.
#include <gtest/gtest.h>
#include "runtime/frontend/virtual_finger.h"

TEST(VirtualFinger, StartsInTheMiddleAndStaysWithoutInput) {
    VirtualFinger f;
    finger_reset(&f);
    EXPECT_EQ(finger_x(&f), 120);
    EXPECT_EQ(finger_y(&f), 160);
    EXPECT_EQ(finger_step(&f), 0);
    EXPECT_EQ(finger_moving(&f), 0);
}

TEST(VirtualFinger, ATapLandsNearAndAHeldDirectionGlidesThenSpeedsUpToACap) {
    VirtualFinger f;
    finger_reset(&f);
    // One frame's press moves a pixel or two: a button a few pixels away is reached in a few taps.
    finger_hold(&f, FINGER_KEYS, FINGER_DOWN, 1);
    finger_step(&f);
    finger_hold(&f, FINGER_KEYS, FINGER_DOWN, 0);
    finger_step(&f);
    EXPECT_GE(finger_y(&f) - 160, 1);
    EXPECT_LE(finger_y(&f) - 160, 2);
    // Held for a second from the middle, it has not reached the bottom edge.
    finger_reset(&f);
    finger_hold(&f, FINGER_KEYS, FINGER_DOWN, 1);
    int32_t step_before = 0;
    for (int32_t frame = 0; frame < 60; ++frame) {
        const int32_t before = f.fy;
        finger_step(&f);
        const int32_t moved = f.fy - before;
        if (frame < FINGER_RAMP_START) {
            EXPECT_EQ(moved, FINGER_SPEED) << "frame " << frame;
        }
        EXPECT_GE(moved, step_before) << "it never slows while held, frame " << frame;
        EXPECT_LE(moved, FINGER_FAST) << "frame " << frame;
        step_before = moved;
    }
    EXPECT_LT(finger_y(&f), 300);
    EXPECT_GT(finger_y(&f), 220);
    // Held on, it goes at the cap and stops at the edge.
    const int32_t before = f.fy;
    finger_step(&f);
    EXPECT_EQ(f.fy - before, FINGER_FAST);
    for (int32_t i = 0; i < 60; ++i)
        finger_step(&f);
    EXPECT_EQ(finger_y(&f), 319);
    EXPECT_EQ(finger_step(&f), 0);
    EXPECT_EQ(f.held_frames, FINGER_HELD_MAX);
    EXPECT_TRUE(finger_in_range(&f));
    // Let go and held again: the start speed again.
    finger_hold(&f, FINGER_KEYS, FINGER_DOWN, 0);
    finger_step(&f);
    finger_hold(&f, FINGER_KEYS, FINGER_UP, 1);
    finger_step(&f);
    EXPECT_EQ(f.fy, 319 * 256 - FINGER_SPEED);
}

TEST(VirtualFinger, TheScreensHeightHeldAllTheWayTakesAboutTwoSeconds) {
    VirtualFinger f;
    finger_reset(&f);
    f.fy = 0;
    finger_hold(&f, FINGER_KEYS, FINGER_DOWN, 1);
    int32_t frames = 0;
    while (finger_y(&f) < 319 && frames < 1000) {
        finger_step(&f);
        ++frames;
    }
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 150);
}

TEST(VirtualFinger, PlacedOnAPixelAndCheckedWhenRestored) {
    VirtualFinger f;
    finger_reset(&f);
    finger_place(&f, 17, 300);
    EXPECT_EQ(finger_x(&f), 17);
    EXPECT_EQ(finger_y(&f), 300);
    finger_place(&f, -5, 999);
    EXPECT_EQ(finger_x(&f), 0);
    EXPECT_EQ(finger_y(&f), 319);
    struct Case {
        const char *what;
        int32_t fx, fy, held;
        int32_t in_range;
    } cases[] = {
        {"corner", 239 * 256, 319 * 256, FINGER_HELD_MAX, 1},
        {"right of the screen", 239 * 256 + 1, 0, 0, 0},
        {"below the screen", 0, 319 * 256 + 1, 0, 0},
        {"left of the screen", -1, 0, 0, 0},
        {"held too long", 0, 0, FINGER_HELD_MAX + 1, 0},
        {"held negative", 0, 0, -1, 0},
    };
    for (const Case &c : cases) {
        f.fx = c.fx, f.fy = c.fy, f.held_frames = c.held;
        EXPECT_EQ(finger_in_range(&f), c.in_range) << c.what;
    }
}

TEST(VirtualFinger, DirectionsCombineAndSourcesAreKeptApart) {
    VirtualFinger f;
    finger_reset(&f);
    finger_hold(&f, FINGER_KEYS, FINGER_UP, 1);
    finger_hold(&f, FINGER_PAD, FINGER_LEFT, 1);
    finger_step(&f);
    EXPECT_EQ(f.fx, 120 * 256 - FINGER_SPEED);
    EXPECT_EQ(f.fy, 160 * 256 - FINGER_SPEED);
    // The pad letting go of left leaves the key's up.
    finger_hold(&f, FINGER_PAD, FINGER_LEFT, 0);
    finger_step(&f);
    EXPECT_EQ(f.fx, 120 * 256 - FINGER_SPEED);
    EXPECT_EQ(f.fy, 160 * 256 - 2 * FINGER_SPEED);
    // Opposite directions cancel.
    finger_hold(&f, FINGER_PAD, FINGER_DOWN, 1);
    EXPECT_EQ(finger_step(&f), 0);
}

TEST(VirtualFinger, StickMovesInProportionPastItsDeadZone) {
    struct Case {
        int32_t axis;
        int32_t moved;
    };
    const Case cases[] = {
        {0, 0},
        {FINGER_STICK_DEAD, 0},
        {-FINGER_STICK_DEAD, 0},
        {32767, FINGER_SPEED},
        {-32768, -FINGER_SPEED},
        {FINGER_STICK_DEAD + (32767 - FINGER_STICK_DEAD) / 2, FINGER_SPEED / 2},
    };
    for (const Case &c : cases) {
        VirtualFinger f;
        finger_reset(&f);
        finger_stick(&f, c.axis, 0);
        finger_step(&f);
        EXPECT_EQ(f.fx - 120 * 256, c.moved) << c.axis;
        EXPECT_EQ(f.fy, 160 * 256) << c.axis;
    }
}

TEST(VirtualFinger, NeverLeavesTheScreen) {
    VirtualFinger f;
    finger_reset(&f);
    finger_stick(&f, -32768, 32767);
    for (int i = 0; i < 500; ++i)
        finger_step(&f);
    EXPECT_EQ(finger_x(&f), 0);
    EXPECT_EQ(finger_y(&f), 319);
}
