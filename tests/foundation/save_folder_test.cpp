// The save folder a front end chooses: files read from and written there, or kept nowhere.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/save/save.h"
#include "game/save/save_file.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

namespace fs = std::filesystem;

class SaveFolderTest : public ModuleTest {
protected:
    void TearDown() override {
        set_save_folder("");
        ModuleTest::TearDown();
    }
    std::string folder_ = dir_ + "/elsewhere";
};

TEST_F(SaveFolderTest, TheFilesLiveInTheChosenFolderAndNotInTheWorkingDirectory) {
    fs::create_directory(folder_);
    Config stored{1, 1, 0, 1};
    {
        FILE *f = fopen((folder_ + "/CONFIG.DAT").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(&stored, sizeof stored, 1, f);
        fclose(f);
    }
    write_file("CONFIG.DAT", std::string(16, '\0')); // a file in the working directory is not the one read
    ASSERT_EQ(set_save_folder(folder_.c_str()), 1);
    load_saved_data();
    EXPECT_EQ(g_config.sound, 1);
    EXPECT_EQ(g_config.quick_retry, 1);

    g_score = 777;
    record_score();
    save_config();
    EXPECT_EQ(fs::file_size(folder_ + "/SCORE.DAT"), sizeof g_ranking);
    EXPECT_TRUE(read_file("SCORE.DAT").empty());
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string(16, '\0'));
    // Nothing but the two files is left in the folder: no temporary file of either save.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CONFIG.DAT", "SCORE.DAT"}));
}

TEST_F(SaveFolderTest, NoFolderReadsNothingAndWritesNothing) {
    write_file("CONFIG.DAT", std::string(16, '\1'));
    ASSERT_EQ(set_save_folder(nullptr), 1);
    load_saved_data();
    EXPECT_EQ(g_config.guide, 1); // the defaults, not the file
    EXPECT_EQ(g_config.sound, 0);
    g_score = 5;
    record_score();
    EXPECT_EQ(g_ranking[0].score, 5u); // kept in memory all the same
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveFolderTest, ATooLongFolderIsRefusedAndTheOldOneStays) {
    fs::create_directory(folder_);
    ASSERT_EQ(set_save_folder(folder_.c_str()), 1);
    EXPECT_EQ(set_save_folder(std::string(5000, 'a').c_str()), 0);
    save_config();
    EXPECT_TRUE(fs::exists(folder_ + "/CONFIG.DAT"));
}
