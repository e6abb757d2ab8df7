// The frame driver with a tiny stand-in module: loop, pause, resume and exit.
#include <string>
#include <vector>
#include "tests/runtime/core_fixture.h"

namespace {

// What the stand-in module does, set by each test, and what happened to it.
struct FakeModule {
    // The tests compare the whole log, so a call that is extra, missing or out of order fails.
    std::vector<std::string> log;
    int32_t init_result = 0;
    int32_t pause_result = 0;
    int32_t resume_on_pause_frame = -1; // pause frame (counted from 0) that calls zol_setPause(0)
    int32_t pause_on_loop_frame = -1;   // loop frame that calls zol_setPause(1)
    // Both count from 0, so the -1 defaults above never match and no pause starts or ends by
    // itself.
    int32_t loops = 0, pauses = 0;
};

// The entry points take no arguments, so they can reach their settings only through a global.
FakeModule fake;

int32_t fake_init(void) {
    fake.log.push_back("init");
    // Leaves a mark on the background by which a test can tell that drawing done in init is kept.
    zol_clear(5);
    return fake.init_result;
}

int32_t fake_loop(void) {
    fake.log.push_back("loop");
    zol_pixelSP(0, 0, 1);
    // Compares the count before raising it, so pause_on_loop_frame = 1 acts in the second loop
    // call.
    if (fake.loops++ == fake.pause_on_loop_frame) {
        zol_setPause(1);
    }
    return 0;
}

int32_t fake_pause(void) {
    fake.log.push_back("pause");
    if (fake.pauses++ == fake.resume_on_pause_frame) {
        zol_setPause(0);
    }
    return fake.pause_result;
}

int32_t fake_term(void) {
    fake.log.push_back("term");
    return 0;
}

const RtModule kFake = {fake_init, fake_loop, fake_pause, fake_term, nullptr};

class DriverTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // fake outlives each test, so without this the log and counts of the last one would carry
        // over.
        fake = FakeModule{};
    }
    using Log = std::vector<std::string>;
};

TEST_F(DriverTest, StartCallsInitAndFramesCallLoop) {
    fake.init_result = 7;
    EXPECT_EQ(rt_frame(), 0); // nothing started yet
    // rt_start hands back what init returned, and a result other than 0 does not keep the frames
    // from running.
    EXPECT_EQ(rt_start(&kFake), 7);
    EXPECT_EQ(background(0, 0), 5);
    EXPECT_EQ(rt_frame_index(), 0u);
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_EQ(rt_frame(), 1);
    }
    EXPECT_EQ(rt_frame_index(), 3u);
    EXPECT_EQ(fake.log, (Log{"init", "loop", "loop", "loop"}));
    EXPECT_EQ(sprite(0, 0), 1);
    EXPECT_EQ(rt_ended(), 0);
}

TEST_F(DriverTest, PauseRunsUntilTheModuleEndsItFromTheNextFrame) {
    fake.resume_on_pause_frame = 2;
    rt_start(&kFake);
    rt_frame();
    rt_request_pause();
    EXPECT_EQ(rt_paused(), 1);
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(rt_frame(), 1);
    }
    EXPECT_EQ(fake.log, (Log{"init", "loop", "pause", "pause", "pause", "loop", "loop"}));
    EXPECT_EQ(rt_paused(), 0);
    // One loop, three pauses and two loops: pause frames count too. The third pause call ends the
    // pause, but loop returns only on the following frame.
    EXPECT_EQ(rt_frame_index(), 6u);
    EXPECT_TRUE(drawn_sprites().count({0, 0})); // the loop's frame, drawn after a fresh sprite layer
}

TEST_F(DriverTest, ModuleCanStartAPauseItself) {
    fake.pause_on_loop_frame = 1;
    fake.resume_on_pause_frame = 0;
    rt_start(&kFake);
    for (int32_t i = 0; i < 4; i++) {
        rt_frame();
    }
    // The second loop call asks for the pause, which begins on the next frame; its first call ends
    // it again.
    EXPECT_EQ(fake.log, (Log{"init", "loop", "loop", "pause", "loop"}));
}

TEST_F(DriverTest, MinusOneFromPauseEndsTheRunAndTermRunsOnce) {
    fake.pause_result = -1;
    rt_start(&kFake);
    rt_frame();
    rt_request_pause();
    EXPECT_EQ(rt_frame(), 0);
    EXPECT_EQ(rt_ended(), 1);
    EXPECT_EQ(rt_frame(), 0);
    EXPECT_EQ(rt_frame(), 0);
    rt_stop();
    EXPECT_EQ(fake.log, (Log{"init", "loop", "pause", "term"}));
    // The loop frame and the pause frame that ended the run count; the calls after the end do not.
    EXPECT_EQ(rt_frame_index(), 2u);
}

TEST_F(DriverTest, OtherPauseResultsKeepTheRunGoing) {
    fake.pause_result = 1;
    rt_start(&kFake);
    rt_request_pause();
    EXPECT_EQ(rt_frame(), 1);
    // Only -1 ends the run; neither a positive result nor another negative one does.
    fake.pause_result = -2;
    EXPECT_EQ(rt_frame(), 1);
    EXPECT_EQ(rt_ended(), 0);
}

TEST_F(DriverTest, StopCallsTermOnceAndEndsTheRun) {
    rt_start(&kFake);
    rt_frame();
    rt_stop();
    rt_stop();
    EXPECT_EQ(rt_frame(), 0);
    EXPECT_EQ(fake.log, (Log{"init", "loop", "term"}));
}

TEST_F(DriverTest, StartAgainAfterTheEndRunsAFreshModule) {
    fake.pause_result = -1;
    rt_start(&kFake);
    rt_request_pause();
    rt_frame();
    // Changed only after the first run has ended. The log is not cleared, so it shows both runs in
    // a row.
    fake.pause_result = 0;
    rt_start(&kFake);
    EXPECT_EQ(rt_paused(), 0);
    EXPECT_EQ(rt_frame(), 1);
    EXPECT_EQ(fake.log, (Log{"init", "pause", "term", "init", "loop"}));
}

TEST_F(DriverTest, MissingEntryPointsAreSkipped) {
    // A missing init counts as a result of 0, and a frame without loop or pause still reports that
    // the run goes on.
    const RtModule bare = {nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(rt_start(&bare), 0);
    EXPECT_EQ(rt_frame(), 1);
    rt_request_pause();
    EXPECT_EQ(rt_frame(), 1);
    rt_stop();
    EXPECT_EQ(rt_ended(), 1);
    EXPECT_EQ(rt_start(nullptr), 0);
}

} // namespace
