// Test support: module reset, the linked module and the ModuleTest fixture.
#include "tests/support/module_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "game/save/save.h"
#include "runtime/snapshot/state_table.h"
#include "tests/support/file_contents.h"

// Gives every test the same start: core and module globals reset, the save code's clock fixed,
// calls recorded and the working directory moved to a scratch folder. The fixture's helpers then
// drive frames and read back the recorded calls or the files in that folder. TearDown() returns to
// the old directory and removes the sound hook.
time_t fixed_test_clock(time_t *out) {
    const time_t now = FIXED_TEST_TIME;
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

struct tm *fixed_test_calendar(const time_t *when) {
    // One shared buffer, overwritten by each call; UTC keeps the result independent of the
    // machine's time zone.
    static struct tm calendar;
    return gmtime_r(when, &calendar);
}

// Every global the state table lists for the module, but the clock hooks set below.
void reset_module_state(void) {
    state_reset_module();
    // Set after the reset, which would otherwise undo them.
    g_save_clock = fixed_test_clock;
    g_save_localtime = fixed_test_calendar;
}

void ModuleTest::SetUp() {
    rt_reset();
    rt_set_demo(nullptr, 0);
    rt_set_recording(1);
    reset_module_state();
    char buf[4096];
    // Noted before the assertions, since TearDown() runs even when one of them ends SetUp() early.
    old_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    ASSERT_TRUE(scratch_.made());
    ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void ModuleTest::TearDown() {
    if (chdir(old_dir_.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << old_dir_;
    }
    rt_set_sound(nullptr);
}

int32_t ModuleTest::frame(int32_t pressed, int32_t x, int32_t y) {
    rt_set_touch(pressed, x, y);
    return rt_frame();
}

void ModuleTest::tap(int32_t x, int32_t y) {
    frame(1, x, y);
    // The release is a frame of its own, so calls() afterwards lists that frame's calls, not the
    // press's.
    frame(0, x, y);
}

std::vector<std::string> ModuleTest::calls(void) const {
    size_t n = 0;
    const RtCall *list = rt_calls(&n);
    std::vector<std::string> out;
    char line[160];
    for (size_t i = 0; i < n; i++) {
        rt_format_call(&list[i], line, sizeof line);
        out.emplace_back(line);
    }
    return out;
}

size_t ModuleTest::count(RtOp op) const {
    size_t n = 0;
    const RtCall *list = rt_calls(&n);
    size_t hits = 0;
    for (size_t i = 0; i < n; i++) {
        hits += list[i].op == op;
    }
    return hits;
}

void ModuleTest::write_file(const char *name, const std::string &bytes) const {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out << bytes;
}

// A missing file reads as an empty string, just like an empty one.
std::string ModuleTest::read_file(const char *name) const { return file_contents(dir_ + "/" + name); }
