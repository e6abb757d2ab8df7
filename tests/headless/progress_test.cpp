// The progress line of a long run: frames done of all, the share, frames a second and time left.
#include <gtest/gtest.h>
#include "runtime/headless/progress.h"

// Checks the progress text built from plain numbers, and the silence of a whole begin, frame, end
// sequence off a terminal. Rate is done over seconds, and time left is the remaining frames over
// that rate: 1200 in 2 s is 600 a second, and 18800 / 600 gives 31 s.
TEST(ProgressLine, SaysFramesRateAndTimeLeft) {
    struct Case {
        int64_t done, total;
        double seconds;
        const char *line;
    } cases[] = {
        {0, 20000000, 0.0, "frame 0 of 20000000 (0%)"},
        {1200, 20000, 2.0, "frame 1200 of 20000 (6%), 600 a second, 31 s left"},
        {60000, 20000000, 10.0, "frame 60000 of 20000000 (0%), 6000 a second, 55 min 23 s left"},
        {3000, 20000000, 1.0, "frame 3000 of 20000000 (0%), 3000 a second, 1 h 51 min left"},
        {20000, 20000, 5.0, "frame 20000 of 20000 (100%), 4000 a second, 0 s left"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(progress_line(c.done, c.total, c.seconds), c.line) << c.done;
}

TEST(ProgressLine, NothingIsWrittenOffATerminal) {
    Progress p;
    // The false says there is no terminal, so the calls below must leave the captured stderr
    // empty.
    progress_begin(&p, 100, false);
    testing::internal::CaptureStderr();
    for (int64_t f = 0; f < 100; ++f)
        progress_frame(&p, f);
    progress_end(&p);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
