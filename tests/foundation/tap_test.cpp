// The tap convention of both forms and the screen hit box.
#include <gtest/gtest.h>
#include "game/front/tap.h"
#include "game/host/zol.h"
#include "tests/support/module_state.h"

class TapTest : public ModuleTest {
protected:
    // One frame of the panel, read through the convention.
    int32_t read(int32_t pressed, int32_t x, int32_t y, TapForm form) {
        rt_set_touch(pressed, x, y);
        rt_begin_frame();
        return read_tap(&saved_, &t_, form);
    }
    TouchState saved_{};
    TouchState t_{};
};

TEST_F(TapTest, FormATapsAtTheLastTouchedPositionAndStaysUnpressed) {
    EXPECT_EQ(read(1, 40, 50, TAP_FORM_A), 0);
    EXPECT_EQ(t_.pressed, 1);
    EXPECT_EQ(read(1, 41, 52, TAP_FORM_A), 0);
    EXPECT_EQ(read(0, 90, 90, TAP_FORM_A), 1);
    EXPECT_EQ(t_.pressed, 0);
    EXPECT_EQ(t_.x, 41);
    EXPECT_EQ(t_.y, 52);
    EXPECT_EQ(saved_.x, 41);
    // The saved record is unpressed now, so the next idle frame finds nothing.
    EXPECT_EQ(read(0, 90, 90, TAP_FORM_A), 0);
}

TEST_F(TapTest, FormBCountsTheTapFrameAsTouchedAndRepeatsUntilTouched) {
    EXPECT_EQ(read(1, 10, 20, TAP_FORM_B), 0);
    EXPECT_EQ(read(0, 0, 0, TAP_FORM_B), 1);
    EXPECT_EQ(t_.pressed, 1);
    EXPECT_EQ(t_.x, 10);
    EXPECT_EQ(t_.y, 20);
    // Nothing cleared the record: every idle frame is found again, at the same place.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(read(0, 0, 0, TAP_FORM_B), 1);
        EXPECT_EQ(t_.x, 10);
        EXPECT_EQ(t_.y, 20);
    }
    EXPECT_EQ(read(1, 70, 80, TAP_FORM_B), 0);
    EXPECT_EQ(t_.x, 70);
    // A cleared record ends the repetition.
    read(0, 0, 0, TAP_FORM_B);
    saved_ = TouchState{};
    EXPECT_EQ(read(0, 0, 0, TAP_FORM_B), 0);
}

TEST_F(TapTest, TheTapKeepsTheMovementAsRead) {
    read(1, 10, 20, TAP_FORM_A);
    rt_set_touch(0, 0, 0);
    rt_begin_frame();
    TouchState direct{};
    zol_touch(&direct.pressed, &direct.x, &direct.y, &direct.dx, &direct.dy);
    read_tap(&saved_, &t_, TAP_FORM_A);
    EXPECT_EQ(t_.dx, direct.dx);
    EXPECT_EQ(t_.dy, direct.dy);
}

TEST(HitBoxTest, CoversTheDrawnBoxAndAOnePixelRing) {
    struct Case {
        int32_t x, y, hit;
    } cases[] = {
        {49, 149, 1},
        {191, 183, 1},
        {120, 160, 1},
        {48, 160, 0},
        {192, 160, 0},
        {120, 148, 0},
        {120, 184, 0},
        {INT32_MIN, INT32_MIN, 0},
        {INT32_MAX, INT32_MAX, 0},
    };
    for (const Case &c : cases) {
        TouchState t{1, c.x, c.y, 0, 0};
        EXPECT_EQ(hit_box(&t, 50, 150, 190, 182), c.hit) << c.x << "," << c.y;
    }
}
