// Mouse and finger events folded into one touch-panel reading per game frame.
#include <gtest/gtest.h>
#include "runtime/frontend/touch_latch.h"

// Takes one frame's reading, which can change what the next one returns, so the number and order
// of these calls matter.
static void expect_sample(TouchLatch *latch, int32_t pressed, int32_t x, int32_t y) {
    const TouchSample s = latch_take(latch);
    EXPECT_EQ(s.pressed, pressed);
    EXPECT_EQ(s.x, x);
    EXPECT_EQ(s.y, y);
}

TEST(TouchLatch, ClickShorterThanAFrameStillGivesOneTouchedFrame) {
    TouchLatch latch{};
    // Press and release both come before the first reading, so the press must be remembered: 1
    // first, then 0.
    latch_press(&latch, 143, 177);
    latch_release(&latch);
    expect_sample(&latch, 1, 143, 177); // touched frame
    expect_sample(&latch, 0, 143, 177); // release frame: a tap at the touched position
    expect_sample(&latch, 0, 143, 177);
}

TEST(TouchLatch, HeldTouchFollowsDragsAndKeepsTheLastPositionAfterRelease) {
    TouchLatch latch{};
    expect_sample(&latch, 0, 0, 0);
    latch_press(&latch, 10, 20);
    expect_sample(&latch, 1, 10, 20);
    expect_sample(&latch, 1, 10, 20);
    // Two moves within one frame: only the last position, -4, 330, is reported.
    latch_move(&latch, 15, 25);
    latch_move(&latch, -4, 330); // dragged outside the picture: still reported
    expect_sample(&latch, 1, -4, 330);
    latch_release(&latch);
    expect_sample(&latch, 0, -4, 330);
}

TEST(TouchLatch, MovingWithoutTouchingChangesNothing) {
    TouchLatch latch{};
    latch_press(&latch, 50, 60);
    latch_release(&latch);
    // Uses up the touched frame still owed to the click; without it the sample below would read 1.
    latch_take(&latch);
    latch_move(&latch, 200, 200);
    expect_sample(&latch, 0, 50, 60);
}

TEST(TouchLatch, ReleaseAndNewPressWithinOneFrameCountsAsTouched) {
    TouchLatch latch{};
    latch_press(&latch, 1, 2);
    expect_sample(&latch, 1, 1, 2);
    latch_release(&latch);
    // The release falls between two readings and is never reported: 1 at 1, 2, then 1 at 30, 40.
    latch_press(&latch, 30, 40);
    expect_sample(&latch, 1, 30, 40);
}
