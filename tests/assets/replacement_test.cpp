// Asset folders: each file present replaces its built-in part; a bad file changes nothing.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "game/host/zol.h"
#include "game/state/demo_input.h"
#include "runtime/assets/assets.h"
#include "runtime/core/runtime.h"
#include "tests/assets/asset_fixture.h"
#include "tests/support/scratch_dir.h"

class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        rt_reset();
        assets_install_builtin();
    }
    void write(const std::string &name, const std::string &bytes) {
        FILE *f = fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    int32_t install(void) { return assets_install_dir(dir_.c_str(), message_, sizeof message_); }

    static bool sheet_is_builtin(int32_t bank) {
        return memcmp(rt_sheet(bank), bank ? kBuiltinSheet1 : kBuiltinSheet0, ASSET_SHEET_BYTES) == 0;
    }
    static bool palette_is_builtin(void) { return memcmp(rt_palette(), kBuiltinPalette, ASSET_PALETTE_BYTES) == 0; }
    static const uint8_t *demo(int32_t *size) { return static_cast<const uint8_t *>(zol_getdata(0, size)); }

    ScratchDir scratch_{"talven-assets"};
    std::string dir_ = scratch_.path();
    char message_[256] = {};
};

// A font file that redraws one cell, 'A' at (8, 8), as a solid block of index 7.
const char *kFontWithSolidA = "# one cell\n"
                              "sheet 0\n"
                              "key # 7\n"
                              "cell A 8 8 8 8\n"
                              "########\n########\n########\n########\n########\n########\n########\n########\n";

TEST_F(AssetFolder, ReplacesOnlyWhatTheFilesPresentHold) {
    write("palette.txt", "5 1 2 3   # just one entry\n");
    write("font.txt", kFontWithSolidA);
    ASSERT_EQ(install(), 1) << message_;

    const uint8_t *palette = rt_palette();
    EXPECT_EQ(palette[15], 1);
    EXPECT_EQ(palette[16], 2);
    EXPECT_EQ(palette[17], 3);
    EXPECT_EQ(memcmp(palette, kBuiltinPalette, 15), 0);
    EXPECT_EQ(memcmp(palette + 18, kBuiltinPalette + 18, ASSET_PALETTE_BYTES - 18), 0);

    const uint8_t *sheet = rt_sheet(0);
    int32_t changed_outside = 0;
    for (int32_t v = 0; v < 256; v++)
        for (int32_t u = 0; u < 256; u++) {
            const bool in_a = u >= 8 && u < 16 && v >= 8 && v < 16;
            if (in_a) {
                EXPECT_EQ(sheet[v * 256 + u], 7);
            } else {
                changed_outside += sheet[v * 256 + u] != kBuiltinSheet0[v * 256 + u];
            }
        }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_TRUE(sheet_is_builtin(1));
}

TEST_F(AssetFolder, DemoFileBecomesDataSlotZero) {
    std::string bytes(DEMO_BYTES, '\0');
    bytes[0] = 42;
    write("demo.bin", bytes);
    ASSERT_EQ(install(), 1) << message_;
    int32_t size = 0;
    const uint8_t *data = demo(&size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 42);
    EXPECT_TRUE(sheet_is_builtin(0));
    EXPECT_TRUE(palette_is_builtin());
}

TEST_F(AssetFolder, SheetOneCanBeReplacedAndMirrorsWork) {
    write("explosion.txt",
          "sheet 1\n"
          "key a 10\nkey b 20\n"
          "cell left 0 0 3 1\n"
          "ab.\n"
          "flip 10 5 3 1 0 0\n");
    ASSERT_EQ(install(), 1) << message_;
    const uint8_t *sheet = rt_sheet(1);
    EXPECT_EQ(sheet[0], 10);
    EXPECT_EQ(sheet[1], 20);
    EXPECT_EQ(sheet[2], 0);
    EXPECT_EQ(sheet[5 * 256 + 10], 0);
    EXPECT_EQ(sheet[5 * 256 + 11], 20);
    EXPECT_EQ(sheet[5 * 256 + 12], 10);
    EXPECT_TRUE(sheet_is_builtin(0));
}

TEST_F(AssetFolder, WindowsLineEndingsAndCommentsAreAccepted) {
    write("font.txt", "# comment\r\nsheet 0\r\n\r\nkey # 7  # hash as a key\r\ncell dot 0 0 2 1\r\n#.\r\n");
    ASSERT_EQ(install(), 1) << message_;
    EXPECT_EQ(rt_sheet(0)[0], 7);
    EXPECT_EQ(rt_sheet(0)[1], 0);
}

struct BadFile {
    const char *name;
    const char *contents;
    const char *expect; // part of the message
};

const BadFile kBadFiles[] = {
    {"palette.txt", "1 2 3\n", "palette.txt:1:"},
    {"palette.txt", "0 0 0 0\n256 1 1 1\n", "palette.txt:2:"},
    {"palette.txt", "7 0 300 0\n", "0 to 255"},
    {"palette.txt", "7 0 x 0\n", "palette.txt:1:"},
    {"font.txt", "key # 7\ncell a 0 0 1 1\n#\n", "\"sheet\" must come before"},
    {"font.txt", "sheet 2\n", "font.txt:1:"},
    {"font.txt", "sheet 0\nkey # 7\ncell a 0 0 2 2\n##\n#\n", "font.txt:5: row has 1 pixels"},
    {"font.txt", "sheet 0\nkey # 7\ncell a 0 0 2 2\n##\n", "ends after 1 of its 2 rows"},
    {"font.txt", "sheet 0\nkey # 7\ncell a 0 0 2 1\n#x\n", "'x' in column 2 has no key"},
    {"font.txt", "sheet 0\nkey # 7\ncell a 250 0 8 1\n########\n", "does not fit"},
    {"font.txt", "sheet 0\nkey # 999\n", "font.txt:2:"},
    {"font.txt", "sheet 0\nkey ab 7\n", "font.txt:2:"},
    {"font.txt", "sheet 0\nsprite a 0 0 1 1\n", "unknown directive \"sprite\""},
    {"font.txt", "sheet 0\nflip 0 0 8 8 252 0\n", "source area"},
    {"demo.bin", "abc", "two bytes a frame"},
    {"demo.bin", "ab", "at least 2524"},
    // A number longer than 31 characters is refused, not cut to another value (here 0).
    {"palette.txt", "5 00000000000000000000000000000000000255 7 7\n", "palette.txt:1: colour values must be 0 to 255"},
    {"palette.txt", "+5 1 2 3\n", "palette.txt:1: index \"+5\""},
    {"font.txt", "sheet 0\nkey # 0000000000000000000000000000000007\n", "font.txt:2:"},
};

// A UTF-8 byte-order mark at the start of a text file, as editors may save it, is skipped.
TEST_F(AssetFolder, AByteOrderMarkAtTheStartIsSkipped) {
    write("palette.txt",
          "\xEF\xBB\xBF"
          "5 10 20 30\n");
    write("font.txt", "\xEF\xBB\xBFsheet 0\nkey # 7\ncell dot 0 0 1 1\n#\n");
    ASSERT_EQ(install(), 1) << message_;
    EXPECT_EQ(rt_palette()[15], 10);
    EXPECT_EQ(rt_palette()[17], 30);
    EXPECT_EQ(rt_sheet(0)[0], 7);
}

// A pipe in the folder is refused at once instead of holding the start for ever.
TEST_F(AssetFolder, APipeInTheFolderIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir_ + "/palette.txt").c_str(), 0600), 0);
    EXPECT_EQ(install(), 0);
    EXPECT_NE(strstr(message_, "palette.txt: it is not a regular file"), nullptr) << message_;
    EXPECT_TRUE(palette_is_builtin());
}

TEST_F(AssetFolder, MalformedFileGivesAMessageAndKeepsTheBuiltIns) {
    for (const BadFile &bad : kBadFiles) {
        SCOPED_TRACE(bad.contents);
        write("palette.txt", "5 1 2 3\n"); // a good file beside the bad one is not applied either
        write(bad.name, bad.contents);
        message_[0] = '\0';
        EXPECT_EQ(install(), 0);
        EXPECT_NE(strstr(message_, bad.expect), nullptr) << "message: " << message_;
        EXPECT_EQ(strchr(message_, '\n'), nullptr) << "one line: " << message_;
        EXPECT_TRUE(sheet_is_builtin(0));
        EXPECT_TRUE(sheet_is_builtin(1));
        EXPECT_TRUE(palette_is_builtin());
        unlink((dir_ + "/" + bad.name).c_str());
        unlink((dir_ + "/palette.txt").c_str());
    }
}

TEST_F(AssetFolder, MissingOrEmptyFolderIsAnError) {
    EXPECT_EQ(install(), 0);
    EXPECT_NE(strstr(message_, "none of the asset files"), nullptr) << message_;
    EXPECT_EQ(assets_install_dir((dir_ + "/nowhere").c_str(), message_, sizeof message_), 0);
    EXPECT_NE(strstr(message_, "not a folder"), nullptr) << message_;
    EXPECT_EQ(assets_install_dir(nullptr, nullptr, 0), 0);
    EXPECT_TRUE(palette_is_builtin());
}

TEST_F(AssetFolder, UnreadableFileIsAnError) {
    // A folder in place of a file opens but cannot be read, whoever runs the test.
    const std::string path = dir_ + "/font.txt";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    EXPECT_EQ(install(), 0);
    EXPECT_NE(strstr(message_, "font.txt"), nullptr) << message_;
    EXPECT_TRUE(sheet_is_builtin(0));
    rmdir(path.c_str());
}

TEST_F(AssetFolder, MessageIsCutToTheBufferGiven) {
    write("font.txt", "sheet 0\nbogus\n");
    char small[12];
    memset(small, 'x', sizeof small);
    EXPECT_EQ(assets_install_dir(dir_.c_str(), small, sizeof small), 0);
    EXPECT_EQ(strlen(small), sizeof small - 1);
}

TEST_F(AssetFolder, BuiltinDemoMatchesTheEmbeddedData) {
    int32_t size = 0;
    const uint8_t *data = demo(&size);
    if (kBuiltinDemoSize == 0) {
        EXPECT_EQ(data, nullptr);
    } else {
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(memcmp(data, kBuiltinDemo, kBuiltinDemoSize), 0);
    }
}
