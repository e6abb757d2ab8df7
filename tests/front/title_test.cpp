// The title setup, the title with its wipes, prompt and bubbles, and the still title.
#include "tests/front/screen_reader.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

// Follows the title from its one-frame setup through 331 frames of wipes, blinking prompt and
// rising bubbles into the battle, and checks the still title that leads to the menu. The setup
// empties g_bubbles and restarts the random sequence. After that a title frame draws and moves the
// live bubbles, then makes a new one in the slot at g_bubble_next if that slot is free. Tests
// count title frames from 1, the first one after enter_title.
class TitleTest : public FrontTest {
protected:
    // The attract sequence up to the title's first frame.
    void enter_title(void) {
        g_attract = 1;
        enter(SCENE_TITLE_SETUP, 777);
        frame();
        ASSERT_EQ(g_scene, SCENE_TITLE);
    }
};

TEST_F(TitleTest, SetupTilesTheBackgroundEmptiesThePoolAndRestartsTheRandomSequence) {
    for (Bubble &b : g_bubbles) {
        // The fields and the ring position start out non-zero, so anything the setup fails to
        // clear would show.
        b = {5, 1, 2, 3, 4, 5};
    }
    g_bubble_next = 17;
    enter(SCENE_TITLE_SETUP, 777);
    frame();
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    EXPECT_EQ(count(RT_OP_RANDS), 1u);
    EXPECT_EQ(rt_draws(), 0);
    EXPECT_EQ(g_frame, 0);
    EXPECT_EQ(g_bubble_next, 0);
    for (const Bubble &b : g_bubbles) {
        EXPECT_EQ(b.age | b.fx | b.fy | b.radius | b.color | b.phase, 0);
    }
    EXPECT_EQ(g_scene, SCENE_TITLE);
}

TEST_F(TitleTest, Runs331FramesWithOpeningAndClosingWipesAndABlinkingPrompt) {
    enter_title();
    for (int32_t n = 1; n <= 331; n++) {
        ASSERT_EQ(g_scene, SCENE_TITLE) << n;
        frame();
        EXPECT_EQ(g_frame, n < 331 ? n : 0) << n; // the battle reset clears it on the last frame
        std::vector<int32_t> expected;
        // The opening wipe goes down from step 30 on frame 1 to step 1 on frame 30. The closing
        // one goes up from step 0 on frame 300 to 31 on frame 331. In between, the empty list
        // means no wipe.
        if (n <= 30) {
            expected = {31 - n};
        } else if (n >= 300) {
            expected = {n - 300};
        }
        EXPECT_EQ(wipe_steps(), expected) << n;
        EXPECT_EQ(shows_text(64, 200, "TOUCH TO START"), n % 32 < 16) << n;
        EXPECT_TRUE(has_call(RT_OP_PUTSP, {0, 0, 112, 152, 72, 44, 48})) << n;
        EXPECT_TRUE(shows_text(80, 122, "- TALVEN -")) << n;
        EXPECT_TRUE(shows_text(16, 290, CREDIT_LINE_TOP)) << n;
        EXPECT_TRUE(shows_text(16, 300, CREDIT_LINE_BOTTOM)) << n;
        // The status line stands on the wipe.
        EXPECT_NE(status_line(), "") << n;
        if (!expected.empty()) {
            EXPECT_GT(find_text(8, 3, "SC"), last_wipe_call()) << n;
        }
    }
    // Frame 331 handed over to the demo play with the backdrop and a reset battle.
    EXPECT_EQ(g_scene, SCENE_BATTLE);
    EXPECT_EQ(g_attract, 1);
    EXPECT_TRUE(has_call(RT_OP_CLEAR, {16}));
    EXPECT_EQ(count(RT_OP_PUTBG), 780u);
    EXPECT_EQ(count(RT_OP_RANDS), 1u);
    EXPECT_EQ(rt_draws(), 0);
    EXPECT_EQ(status_line(), "SC       00 HI       00 LV 1");
}

TEST_F(TitleTest, CreditLinesAreTwentySevenCapitalsDigitsAndSigns) {
    for (const char *line : {CREDIT_LINE_TOP, CREDIT_LINE_BOTTOM}) {
        // Starting at x 16, 27 cells of 8 pixels end at 232, inside the 240-pixel width.
        EXPECT_EQ(std::strlen(line), 27u) << line;
        for (const char *c = line; *c; c++) {
            EXPECT_TRUE((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || std::strchr(" -.,:!=", *c)) << line;
        }
    }
}

TEST_F(TitleTest, DrawingOrderPutsBubblesUnderTheArtAndTheStatusOverTheWipe) {
    enter_title();
    // By frame 10 there are bubbles to draw while the opening wipe is still running, so all the
    // parts compared below are present.
    for (int i = 0; i < 10; i++) {
        frame();
    }
    int32_t art = find_call(RT_OP_PUTSP, {0, 0, 112, 152, 72, 44, 48});
    std::vector<RtCall> list = frame_calls();
    int32_t last_circle = -1, first_rand = -1;
    for (size_t i = 0; i < list.size(); i++) {
        if (list[i].op == RT_OP_CIRCLESP)
            last_circle = (int32_t)i;
        if (first_rand < 0 && list[i].op == RT_OP_RAND)
            first_rand = (int32_t)i;
    }
    int32_t first_wipe = first_wipe_call();
    // Without a circle last_circle would be -1, and the next comparison would hold for no reason.
    ASSERT_GE(last_circle, 0);
    EXPECT_LT(last_circle, art);
    EXPECT_LT(art, first_wipe);
    EXPECT_LT(last_wipe_call(), find_text(8, 3, "SC"));
    // The new bubble is made last.
    EXPECT_GT(first_rand, find_text(8, 3, "SC"));
}

TEST_F(TitleTest, ABubbleIsMadeFromFourDrawsAndRisesSwayingFromThere) {
    enter_title();
    frame();
    std::vector<RtCall> rands = calls_of(RT_OP_RAND);
    ASSERT_EQ(rands.size(), 4u);
    const Bubble &b = g_bubbles[0];
    EXPECT_EQ(b.age, 1);
    EXPECT_EQ(b.radius, 1);
    // The order of the four draws matters: colour, phase, x, y. Positions are kept in 256ths of a
    // pixel, so a draw of 250 gives 250 % 240 = 10, stored as 2560 and drawn at 2560 >> 8 = 10.
    EXPECT_EQ(b.color, rands[0].result % 8 + 56);
    EXPECT_EQ(b.phase, rands[1].result % 628);
    EXPECT_EQ(b.fx, rands[2].result % 240 * 256);
    EXPECT_EQ(b.fy, rands[3].result % 320 * 256);
    EXPECT_EQ(g_bubble_next, 1);
    // b refers to the slot itself and changes with the next frame, so the old values need a copy.
    Bubble before = b;
    frame();
    std::vector<RtCall> circles = calls_of(RT_OP_CIRCLESP);
    ASSERT_EQ(circles.size(), 1u);
    // The circle is drawn at the old position; the move comes after it.
    EXPECT_EQ(circles[0].args[0], before.fx >> 8);
    EXPECT_EQ(circles[0].args[1], before.fy >> 8);
    EXPECT_EQ(circles[0].args[2], 1);
    EXPECT_EQ(circles[0].args[3], before.color);
    std::vector<RtCall> sines = calls_of(RT_OP_SIN);
    ASSERT_EQ(sines.size(), 1u);
    EXPECT_EQ(sines[0].args[0], 7 * 2 + before.phase);
    EXPECT_EQ(b.fx, before.fx + 2 * sines[0].result);
    EXPECT_EQ(b.fy, before.fy - 300);
}

// The ring has 64 slots, filled on frames 1 to 64. Slot 0 lives until frame 88, so frames 65 to 87
// make no bubble. The radii below fit a growth of one every 8 ages up to 8, then a loss of one
// every 4 from age 61.
TEST_F(TitleTest, BubblesLive87FramesAndTheRingStopsWhileItsNextSlotLives) {
    // Radius drawn by the bubble of slot 0 (made on frame 1) at each age.
    const std::pair<int32_t, int32_t> radius_at_age[] = {
        {2, 1},
        {8, 1},
        {9, 2},
        {16, 2},
        {17, 3},
        {56, 7},
        {57, 8},
        {60, 8},
        {61, 7},
        {64, 7},
        {65, 6},
        {84, 2},
        {85, 1},
        {88, 1},
    };
    enter_title();
    std::vector<int32_t> slot0_radius(90, -1);
    for (int32_t n = 1; n <= 89; n++) {
        frame();
        std::vector<RtCall> circles = calls_of(RT_OP_CIRCLESP);
        // Every live bubble is drawn: those made on frames 1 to n - 1, at most 64.
        size_t live = (size_t)std::min(n - 1, 64);
        EXPECT_EQ(circles.size(), live) << n;
        if (n >= 2 && n <= 88) {
            // Slot 0 is drawn first, and as it has age 1 on frame 1, its age equals the frame
            // number.
            slot0_radius[n] = circles[0].args[2];
        }
        // One bubble a frame until the ring meets slot 0 still alive.
        int32_t draws = (n <= 64 || n >= 88) ? 4 : 0;
        // A new bubble takes four draws, so 4 or 0 tells whether one was made.
        EXPECT_EQ(rt_draws(), draws) << n;
        if (n > 64 && n < 88) {
            EXPECT_EQ(g_bubble_next, 0) << n;
        }
    }
    for (auto [age, radius] : radius_at_age) {
        EXPECT_EQ(slot0_radius[age], radius) << "age " << age;
    }
    // Slot 0 was freed after its drawing at age 88 and made again that frame.
    EXPECT_EQ(g_bubbles[0].age, 2);
    // Frame 89 freed slot 1, made on frame 2, and filled it again, which moved the ring on to 2.
    EXPECT_EQ(g_bubble_next, 2);
}

TEST_F(TitleTest, EveryPassShowsTheSameBubbles) {
    uint64_t hashes[2];
    for (uint64_t &h : hashes) {
        enter_title();
        h = 0;
        for (int i = 0; i < 120; i++) {
            frame();
            // Each frame's hash is fed into the next, so the result covers all 120 frames in
            // order. The second pass follows without a restart, so it is the title setup that has
            // to make the two equal.
            h = rt_calls_hash(h);
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(TitleTest, StillTitleGoesOnTheBackgroundLayerUnderTheMenu) {
    enter(SCENE_TITLE_STILL, 1234);
    frame();
    EXPECT_EQ(count(RT_OP_PUTBG), 300u);
    EXPECT_TRUE(has_call(RT_OP_PUTBG2, {0, 0, 112, 152, 72, 44, 48}));
    EXPECT_TRUE(shows_text(80, 122, "- TALVEN -", RT_OP_PUTBG2));
    EXPECT_TRUE(shows_text(16, 290, CREDIT_LINE_TOP, RT_OP_PUTBG2));
    EXPECT_TRUE(shows_text(16, 300, CREDIT_LINE_BOTTOM, RT_OP_PUTBG2));
    // No prompt, no bubbles, no wipe; only the status line on the sprite layer.
    EXPECT_EQ(frame_texts(RT_OP_PUTSP).size(), 1u);
    EXPECT_NE(status_line(), "");
    EXPECT_EQ(count(RT_OP_CIRCLESP), 0u);
    // The counter passes through unchanged, so the menu can begin at any value.
    EXPECT_EQ(g_frame, 1234);
    EXPECT_EQ(g_scene, SCENE_MENU);
}
