// F12 screenshots: fresh names in the data directory and a PNG of the shown frame.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "runtime/core/runtime.h"
#include "runtime/sdl/screenshot.h"
#include "tests/support/scratch_dir.h"

namespace {

// The clock is fixed and the directory is scratch, so the tests can compare whole paths. next()
// only asks for a name, and create() is what takes it, so a test has to alternate the two to move
// on to the next suffix. save_screenshot is given no time, so there only the directory and the
// prefix of the name are checked, and then the header of the file it wrote.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        when_ = tm{};
        // tm counts years from 1900 and months from 0, so 124 and 2 stand for the 202403 in the
        // expected names.
        when_.tm_year = 2024 - 1900;
        when_.tm_mon = 2;
        when_.tm_mday = 9;
        when_.tm_hour = 7;
        when_.tm_min = 5;
        when_.tm_sec = 3;
    }
    std::string next(void) {
        char path[512];
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(next_screenshot_path(dir_.c_str(), &when_, path, sizeof path), 1);
        return path;
    }
    static void create(const std::string &path) {
        FILE *f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // Must stay above dir_: members are initialised in order of declaration, and dir_ takes its
    // path from this one.
    ScratchDir scratch_{"talven-shottest"};
    std::string dir_ = scratch_.path();
    tm when_;
};

} // namespace

TEST_F(ScreenshotTest, NamesCarryTheTimeAndNeverReuseAFile) {
    EXPECT_EQ(next(), dir_ + "/talven-20240309-070503.png");
    create(next());
    EXPECT_EQ(next(), dir_ + "/talven-20240309-070503-2.png");
    create(next());
    EXPECT_EQ(next(), dir_ + "/talven-20240309-070503-3.png");
}

TEST_F(ScreenshotTest, NameThatDoesNotFitIsRefused) {
    // The file name alone is 26 characters, so 20 bytes are too few whatever the directory.
    char path[20];
    EXPECT_EQ(next_screenshot_path(dir_.c_str(), &when_, path, sizeof path), 0);
}

TEST_F(ScreenshotTest, WritesTheShownFrameAsAPngAtItsRealSize) {
    rt_reset();
    char path[512], message[256] = "";
    ASSERT_EQ(save_screenshot(dir_.c_str(), path, sizeof path, message, sizeof message), 1) << message;
    EXPECT_EQ(std::string(path).rfind(dir_ + "/talven-", 0), 0u) << path;
    FILE *f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[24];
    ASSERT_EQ(fread(head, 1, sizeof head, f), sizeof head);
    fclose(f);
    EXPECT_EQ(memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(memcmp(head + 12, "IHDR", 4), 0);
    // PNG stores numbers high byte first: a height of 320 is 00 00 01 40, that is 256 + 64.
    const uint32_t w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    const uint32_t h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    EXPECT_EQ(w, 240u);
    EXPECT_EQ(h, 320u);
}

TEST_F(ScreenshotTest, UnwritableDirectoryGivesAReason) {
    char path[512], message[256] = "";
    EXPECT_EQ(save_screenshot("/proc/self", path, sizeof path, message, sizeof message), 0);
    EXPECT_STRNE(message, "");
}
