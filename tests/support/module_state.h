// Test support: module and runtime back to load time, driven frame by frame in a private working directory.
#pragma once
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"
#include "tests/support/scratch_dir.h"

// The clock every test runs on, whatever the real date and time zone: 2026-03-14 09:26:53,
// converted to calendar time in UTC, so ranking rows are stamped "14-MAR-2026".
constexpr time_t FIXED_TEST_TIME = 1773480413;
time_t fixed_test_clock(time_t *out);
struct tm *fixed_test_calendar(const time_t *when);

// Every global of the module back to zero, as when the module is loaded, on the fixed clock.
void reset_module_state(void);

// Fresh runtime core and module state, recording on, and a new empty working
// directory for SCORE.DAT and CONFIG.DAT (removed afterwards).
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame with the panel as given; returns rt_frame's result.
    int32_t frame(int32_t pressed = 0, int32_t x = 0, int32_t y = 0);
    // Touches (x, y) for one frame, then releases for one frame (the tap frame).
    void tap(int32_t x, int32_t y);
    // The recorded calls since the last frame began, one formatted line each.
    std::vector<std::string> calls(void) const;
    // How many recorded calls of one operation.
    size_t count(RtOp op) const;
    // Writes a file into the working directory.
    void write_file(const char *name, const std::string &bytes) const;
    // Reads a file from the working directory; empty when missing.
    std::string read_file(const char *name) const;

    ScratchDir scratch_{"talven-test"};
    std::string dir_ = scratch_.path();
    std::string old_dir_;
};
