// --demo FILE: the file's bytes become the host's data slot 0, or a clear refusal.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "host/zol.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/demo_file.h"
#include "tests/support/scratch_dir.h"

namespace {

class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        rt_set_demo(nullptr, 0);
    }
    void TearDown() override {
        rt_set_demo(nullptr, 0);
    }
    std::string write(const char *name, const std::vector<uint8_t> &bytes) {
        const std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }
    ScratchDir scratch_{"talven-demotest"};
    std::string dir_ = scratch_.path();
};

} // namespace

TEST_F(DemoFileTest, FileBytesBecomeDataSlotZero) {
    const std::vector<uint8_t> bytes = {1, 0, 0x79, 0, 0, 0, 0xff, 0x7f};
    char message[256] = "";
    ASSERT_EQ(demo_file_install(write("demo.bin", bytes).c_str(), message, sizeof message), 1) << message;
    int32_t size = -1;
    const uint8_t *data = static_cast<const uint8_t *>(zol_getdata(0, &size));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, 8);
    EXPECT_EQ(memcmp(data, bytes.data(), bytes.size()), 0);
}

TEST_F(DemoFileTest, LargestFileFitsAndOneByteMoreIsRefused) {
    std::vector<uint8_t> bytes(DEMO_FILE_MAX, 7);
    char message[256] = "";
    EXPECT_EQ(demo_file_install(write("max.bin", bytes).c_str(), message, sizeof message), 1) << message;
    bytes.push_back(7);
    EXPECT_EQ(demo_file_install(write("big.bin", bytes).c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find("larger"), std::string::npos) << message;
}

TEST_F(DemoFileTest, MissingEmptyOrUnreadableFilesAreRefused) {
    struct Case { std::string path; const char *mentions; };
    const Case cases[] = {
        {dir_ + "/absent.bin", "cannot open"},
        {write("empty.bin", {}), "empty"},
        {dir_, "demo"}, // a directory opens on Linux but cannot be read
    };
    for (const Case &c : cases) {
        char message[256] = "";
        EXPECT_EQ(demo_file_install(c.path.c_str(), message, sizeof message), 0) << c.path;
        EXPECT_NE(std::string(message).find(c.mentions), std::string::npos) << message;
        EXPECT_EQ(zol_getdata(0, nullptr), nullptr);
    }
}
