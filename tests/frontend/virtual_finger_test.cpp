// The virtual finger: the screen crossed in about a second, faster while held, a stick in
// proportion past its dead zone, never off the screen.
#include <gtest/gtest.h>
#include "runtime/frontend/virtual_finger.h"

namespace {

// Frames until the finger reaches the right edge from the middle with the direction held.
int32_t frames_to_right_edge(VirtualFinger *f) {
    int32_t n = 0;
    while (finger_x(f) < 239 && n < 1000) {
        finger_step(f);
        ++n;
    }
    return n;
}

} // namespace

TEST(VirtualFinger, StartsInTheMiddleAndStaysWithoutInput) {
    VirtualFinger f;
    finger_reset(&f);
    EXPECT_EQ(finger_x(&f), 120);
    EXPECT_EQ(finger_y(&f), 160);
    EXPECT_EQ(finger_step(&f), 0);
    EXPECT_EQ(finger_moving(&f), 0);
}

TEST(VirtualFinger, HeldDirectionCrossesTheScreenInAboutASecondAndSpeedsUp) {
    VirtualFinger f;
    finger_reset(&f);
    f.fx = 0;
    finger_hold(&f, FINGER_KEYS, FINGER_RIGHT, 1);
    // The first steps at the start speed, then faster.
    for (int32_t i = 0; i < FINGER_RAMP_START; ++i) {
        const int32_t before = f.fx;
        finger_step(&f);
        EXPECT_EQ(f.fx - before, FINGER_SPEED);
    }
    const int32_t n = frames_to_right_edge(&f) + FINGER_RAMP_START;
    EXPECT_GE(n, 30); // a little under a second from edge to edge, held all the way
    EXPECT_LE(n, 60);
    // It stops at the edge.
    EXPECT_EQ(finger_step(&f), 0);
    EXPECT_EQ(finger_x(&f), 239);
    // Let go and held again: the start speed again.
    finger_hold(&f, FINGER_KEYS, FINGER_RIGHT, 0);
    finger_step(&f);
    finger_hold(&f, FINGER_KEYS, FINGER_LEFT, 1);
    finger_step(&f);
    EXPECT_EQ(f.fx, 239 * 256 - FINGER_SPEED);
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
        {FINGER_STICK_DEAD + (32767 - FINGER_STICK_DEAD) / 2, FINGER_SPEED * 127 / 256},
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
