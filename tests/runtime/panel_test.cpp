// The touch panel readings, the data slots and the sound requests.
#include <string>
#include <vector>
#include "tests/runtime/core_fixture.h"

namespace {

// Feeds the touch panel, the demo slot and the sound hook from outside and checks what the zol_
// calls report back. A touch set with rt_set_touch takes effect at the next rt_begin_frame, and
// zol_touch then gives the same reading until the following frame. Movement is the difference from
// the previous frame's position and stays zero unless both frames were touched. Reset clears the
// touch and mute states but keeps the demo. Sound requests pass through to the callbacks that were
// supplied.
struct Reading {
    int32_t pressed, x, y, dx, dy;
    bool operator==(const Reading &) const = default;
};

// Lets a failed comparison print the five numbers; it must stay in the namespace of Reading to be
// found by the test library.
std::ostream &operator<<(std::ostream &out, const Reading &r) {
    return out << "{" << r.pressed << ", " << r.x << ", " << r.y << ", " << r.dx << ", " << r.dy << "}";
}

Reading read_panel(void) {
    Reading r{};
    zol_touch(&r.pressed, &r.x, &r.y, &r.dx, &r.dy);
    return r;
}

// The order matters: setting the panel alone changes no reading until a frame begins.
Reading frame_with(int32_t pressed, int32_t x, int32_t y) {
    rt_set_touch(pressed, x, y);
    rt_begin_frame();
    return read_panel();
}

TEST_F(CoreTest, TouchMovementCountsBetweenTouchedFramesOnly) {
    EXPECT_EQ(read_panel(), (Reading{0, 0, 0, 0, 0})); // nothing before the first frame
    // The rows run as one sequence, so a row's expected value depends on those before it;
    // inserting or moving one changes the movement of the next.
    const struct {
        int32_t pressed, x, y;
        Reading want;
    } steps[] = {
        {0, 50, 60, {0, 0, 0, 0, 0}},       // not touched yet: no position
        {1, 100, 200, {1, 100, 200, 0, 0}}, // first touched frame: no movement
        {1, 104, 197, {1, 104, 197, 4, -3}},
        {1, 104, 197, {1, 104, 197, 0, 0}},
        {5, 90, 199, {1, 90, 199, -14, 2}}, // any non-zero is pressed
        {0, 7, 7, {0, 90, 199, 0, 0}},      // released: the last touched place
        {0, 8, 8, {0, 90, 199, 0, 0}},
        {1, 10, 20, {1, 10, 20, 0, 0}}, // touched again: movement starts over
        {1, INT32_MIN, INT32_MAX, {1, INT32_MIN, INT32_MAX, static_cast<int32_t>(0x80000000u - 10u), INT32_MAX - 20}},
    };
    // In the last row the x movement wraps: INT32_MIN - 10 becomes 2147483638.
    for (const auto &s : steps) {
        EXPECT_EQ(frame_with(s.pressed, s.x, s.y), s.want) << s.pressed << " " << s.x << "," << s.y;
    }
}

TEST_F(CoreTest, TouchReadingsHoldForTheWholeFrame) {
    frame_with(1, 30, 40);
    const Reading first = frame_with(1, 35, 41);
    rt_set_touch(0, 0, 0); // the panel for the next frame, not this one
    EXPECT_EQ(read_panel(), first);
    EXPECT_EQ(read_panel(), first);
    // Null is accepted for the outputs a caller doesn't want.
    zol_touch(nullptr, nullptr, nullptr, nullptr, nullptr);
    rt_begin_frame();
    EXPECT_EQ(read_panel(), (Reading{0, 35, 41, 0, 0}));
}

TEST_F(CoreTest, HeldPanelStaysUntilSetAgain) {
    frame_with(1, 30, 40);
    rt_begin_frame();
    // The panel was not set again, so it still counts as pressed, at the same place and with no
    // movement.
    EXPECT_EQ(read_panel(), (Reading{1, 30, 40, 0, 0}));
    rt_reset();
    rt_begin_frame();
    EXPECT_EQ(read_panel(), (Reading{0, 0, 0, 0, 0}));
}

TEST_F(CoreTest, DataSlotZeroHoldsTheDemo) {
    const uint8_t demo[6] = {1, 0, 2, 0, 3, 0};
    // The odd start value shows that the size is written as 0 even when there is no data.
    int32_t size = -5;
    EXPECT_EQ(zol_getdata(0, &size), nullptr);
    EXPECT_EQ(size, 0);
    rt_set_demo(demo, sizeof demo);
    // The returned pointer is the address given to rt_set_demo, so that array must outlive its
    // use.
    EXPECT_EQ(zol_getdata(0, &size), demo);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(zol_getdata(0, nullptr), demo);
    size = -5;
    EXPECT_EQ(zol_getdata(1, &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(zol_getdata(-1, &size), nullptr);
    rt_reset(); // the demo is wiring and stays
    EXPECT_EQ(zol_getdata(0, &size), demo);
    // A null demo empties the slot whatever size comes with it.
    rt_set_demo(nullptr, 99);
    EXPECT_EQ(zol_getdata(0, &size), nullptr);
    EXPECT_EQ(size, 0);
}

// ---- Sound --------------------------------------------------------------------------

struct SoundLog {
    std::vector<std::string> events;
};

// The callbacks get the hook's user pointer back, which has to point to a living SoundLog.
void log_eff(void *user, int32_t n) { static_cast<SoundLog *>(user)->events.push_back("eff " + std::to_string(n)); }
void log_stop_all(void *user) { static_cast<SoundLog *>(user)->events.push_back("stop all"); }
void log_stop_music(void *user) { static_cast<SoundLog *>(user)->events.push_back("stop music"); }
void log_mute(void *user, int32_t m) { static_cast<SoundLog *>(user)->events.push_back("mute " + std::to_string(m)); }

TEST_F(CoreTest, SoundRequestsReachTheHookAndMuteIsKept) {
    SoundLog log;
    const RtSound hook = {&log, log_eff, log_stop_all, log_stop_music, log_mute};
    rt_set_sound(&hook);
    EXPECT_EQ(rt_muted(), 0);
    zol_eff(4);
    zol_eff(19); // out of range: passed on all the same
    zol_eff(-1);
    zol_effstopA();
    zol_bstop();
    // Any non-zero argument is stored, and passed to the hook, as 1.
    zol_setmute(7);
    EXPECT_EQ(rt_muted(), 1);
    zol_setmute(0);
    EXPECT_EQ(rt_muted(), 0);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"eff 4", "eff 19", "eff -1", "stop all", "stop music", "mute 1", "mute 0"}));
    zol_setmute(1);
    rt_reset();
    EXPECT_EQ(rt_muted(), 0);
}

TEST_F(CoreTest, SoundWorksWithoutAHookOrWithPartOfOne) {
    SoundLog log;
    RtSound hook = {};
    hook.user = &log;
    hook.eff = log_eff;
    rt_set_sound(&hook);
    hook.eff = nullptr; // the core keeps its own copy
    zol_eff(2);
    zol_effstopA();
    zol_bstop();
    // Without a mute callback the request is not logged, but the state is still kept.
    zol_setmute(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"eff 2"}));
    EXPECT_EQ(rt_muted(), 1);
    rt_set_sound(nullptr);
    zol_eff(3);
    EXPECT_EQ(log.events.size(), 1u);
}

} // namespace
