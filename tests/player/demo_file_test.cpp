// --demo FILE: the file's bytes become the host's data slot 0, or a clear refusal.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "game/host/zol.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/demo_file.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes small files into a scratch directory, hands them to demo_file_install and looks at the
// result through zol_getdata, the call by which the host's data slots are read. The slot outlives
// a single test, so it is emptied before and after each one. The refusal test depends on that: it
// takes an empty slot as proof that nothing was installed.
class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        rt_set_demo(nullptr, 0);
    }
    void TearDown() override { rt_set_demo(nullptr, 0); }
    std::string write(const char *name, const std::vector<uint8_t> &bytes) {
        const std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        // EXPECT, not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(f, nullptr);
        // An empty vector may have a null data pointer, so the write is skipped and a file of zero
        // bytes remains.
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }
    ScratchDir scratch_{"talven-demotest"};
    std::string dir_ = scratch_.path();
};

} // namespace

TEST_F(DemoFileTest, FileBytesBecomeDataSlotZero) {
    std::vector<uint8_t> bytes(ASSET_DEMO_MIN_BYTES, 0);
    bytes[0] = 1, bytes[2] = 0x79, bytes[6] = 0xff, bytes[7] = 0x7f;
    char message[256] = "";
    ASSERT_EQ(demo_file_install(write("demo.bin", bytes).c_str(), message, sizeof message), 1) << message;
    int32_t size = -1;
    const uint8_t *data = static_cast<const uint8_t *>(zol_getdata(0, &size));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(memcmp(data, bytes.data(), bytes.size()), 0);
}

TEST_F(DemoFileTest, LargestFileFitsAndMoreIsRefused) {
    std::vector<uint8_t> bytes(DEMO_FILE_MAX, 7);
    char message[256] = "";
    EXPECT_EQ(demo_file_install(write("max.bin", bytes).c_str(), message, sizeof message), 1) << message;
    // Two bytes, not one, keep the length even: 1048578 can be refused for its size alone, not as
    // half a frame.
    bytes.push_back(7);
    bytes.push_back(7);
    EXPECT_EQ(demo_file_install(write("big.bin", bytes).c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find("larger than the 1048576 bytes"), std::string::npos) << message;
}

// The same rule as an asset folder's demo.bin and the headless runner's --demo.
TEST_F(DemoFileTest, FilesThatAreNoDemoDataOrNoRegularFileAreRefused) {
    // Opening a pipe that has no writer normally blocks, so without a check of the file type this
    // test would hang.
    ASSERT_EQ(mkfifo((dir_ + "/pipe.bin").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string mentions;
    };
    // The lengths separate two rules: 2522 is even but too short, 2525 is long enough but odd.
    const Case cases[] = {
        {dir_ + "/absent.bin", "cannot read demo " + dir_ + "/absent.bin: No such file or directory"},
        {write("empty.bin", {}), "0 bytes; demo input is two bytes a frame, at least 2524"},
        {write("short.bin", std::vector<uint8_t>(ASSET_DEMO_MIN_BYTES - 2, 1)), "2522 bytes"},
        {write("odd.bin", std::vector<uint8_t>(ASSET_DEMO_MIN_BYTES + 1, 1)), "2525 bytes"},
        {dir_, "it is a directory"},
        {dir_ + "/pipe.bin", "it is not a regular file"}, // refused at once, never waited on
    };
    for (const Case &c : cases) {
        char message[256] = "";
        EXPECT_EQ(demo_file_install(c.path.c_str(), message, sizeof message), 0) << c.path;
        EXPECT_NE(std::string(message).find(c.mentions), std::string::npos) << message;
        EXPECT_EQ(zol_getdata(0, nullptr), nullptr);
    }
}
