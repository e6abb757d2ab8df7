// The player's frame pacer on a fake clock: 60 frames a second whatever the refresh rate, no
// drift, a short catch-up after a stall.
#include <gtest/gtest.h>
#include <stdint.h>
#include "runtime/frontend/frame_pacer.h"

namespace {

// Runs the pacer with calls every `step` ticks for `calls` calls; returns the frames due.
uint64_t run_steps(FramePacer *p, uint64_t *now, uint64_t step, uint64_t calls, uint32_t *most) {
    uint64_t total = 0;
    for (uint64_t i = 0; i < calls; ++i) {
        *now += step;
        const uint32_t due = pacer_due(p, *now);
        if (most && due > *most)
            *most = due;
        total += due;
    }
    return total;
}

} // namespace

TEST(FramePacer, FirstFrameRunsAtOnce) {
    FramePacer p;
    pacer_start(&p, 1000000, 5000);
    EXPECT_EQ(pacer_due(&p, 5000), 1u);
    EXPECT_EQ(pacer_due(&p, 5000), 0u);
}

TEST(FramePacer, SixtyFramesASecondAtAnyRefreshRateWithoutDrift) {
    // Clock rates that 60 does not divide, and display rates from 30 to 240 Hz.
    struct Case {
        uint64_t freq;
        uint64_t hz;
        uint32_t most;
    };
    const Case cases[] = {
        {1000, 1000, 1},     // a millisecond clock polled every tick
        {1000000007, 60, 2}, // a nanosecond-ish prime clock at 60 Hz: jitter allows 2
        {1000000000, 144, 1},
        {1000000000, 240, 1},
        {1000000000, 75, 1},
        {10000000, 30, 2},
    };
    for (const Case &c : cases) {
        FramePacer p;
        uint64_t now = 123456789;
        pacer_start(&p, c.freq, now);
        uint64_t frames = pacer_due(&p, now);
        uint32_t most = 0;
        // Ten minutes of calls at the display rate; the step is rounded, so the exact time
        // passed is what counts.
        const uint64_t step = c.freq / c.hz;
        const uint64_t calls = 600 * c.hz;
        frames += run_steps(&p, &now, step, calls, &most);
        const uint64_t elapsed = step * calls;
        // Frames owed by the elapsed time, counting the one at the start: exactly, no drift.
        EXPECT_EQ(frames, 1 + elapsed * 60 / c.freq) << c.freq << " at " << c.hz << " Hz";
        EXPECT_LE(most, c.most) << c.freq << " at " << c.hz << " Hz";
    }
}

TEST(FramePacer, AStallCatchesUpAFewFramesThenKeepsPace) {
    for (uint64_t stall : {uint64_t{1000} * 1000 / 2, uint64_t{1000} * 1000 * 5, uint64_t{1000} * 1000 * 3600}) {
        FramePacer p;
        const uint64_t freq = 1000000; // microseconds
        uint64_t now = 0;
        pacer_start(&p, freq, now);
        pacer_due(&p, now);
        uint32_t most = 0;
        run_steps(&p, &now, freq / 100, 100, &most); // a normal second
        EXPECT_LE(most, 1u);
        now += stall;
        EXPECT_EQ(pacer_due(&p, now), PACER_MAX_BURST) << stall;
        // Afterwards the ordinary rate again, not the backlog.
        most = 0;
        const uint64_t frames = run_steps(&p, &now, freq / 100, 100, &most);
        EXPECT_LE(most, 1u) << stall;
        EXPECT_GE(frames, 59u) << stall;
        EXPECT_LE(frames, 61u) << stall;
    }
}

TEST(FramePacer, ShortHiccupIsMadeUpInFull) {
    // Two frames late is within the cap, so no game time is lost.
    FramePacer p;
    const uint64_t freq = 600;
    uint64_t now = 0;
    pacer_start(&p, freq, now);
    EXPECT_EQ(pacer_due(&p, now), 1u);
    now += 30; // three frames' worth (10 ticks each)
    EXPECT_EQ(pacer_due(&p, now), 3u);
    now += 10;
    EXPECT_EQ(pacer_due(&p, now), 1u);
}

TEST(FramePacer, ClockGoingBackwardsRunsNothing) {
    FramePacer p;
    pacer_start(&p, 600, 1000);
    EXPECT_EQ(pacer_due(&p, 1000), 1u);
    EXPECT_EQ(pacer_due(&p, 10), 0u);
    EXPECT_EQ(pacer_due(&p, 19), 0u);
    EXPECT_EQ(pacer_due(&p, 20), 1u); // counted from the new reading
}

TEST(FramePacer, TicksToNextPointAtTheNextDueFrame) {
    const uint64_t freq = 1000000007;
    FramePacer p;
    uint64_t now = 42;
    pacer_start(&p, freq, now);
    EXPECT_EQ(pacer_ticks_to_next(&p, now), 0u);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(pacer_due(&p, now), 1u) << i;
        const uint64_t wait = pacer_ticks_to_next(&p, now);
        ASSERT_GT(wait, 0u);
        ASSERT_LE(wait, freq / 60 + 1);
        ASSERT_EQ(pacer_due(&p, now + wait - 1), 0u) << i;
        now += wait;
    }
}

TEST(FramePacer, TimeSpentDrawingShortensTheWait) {
    const uint64_t freq = 600; // ten ticks a frame
    FramePacer p;
    pacer_start(&p, freq, 0);
    ASSERT_EQ(pacer_due(&p, 0), 1u);
    EXPECT_EQ(pacer_ticks_to_next(&p, 0), 10u);
    EXPECT_EQ(pacer_ticks_to_next(&p, 4), 6u); // four ticks went on drawing
    EXPECT_EQ(pacer_ticks_to_next(&p, 10), 0u);
    EXPECT_EQ(pacer_ticks_to_next(&p, 25), 0u); // late already
    EXPECT_EQ(pacer_due(&p, 10), 1u);
}
