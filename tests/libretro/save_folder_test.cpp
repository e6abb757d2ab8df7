// The core's saved files: a talven folder in the frontend's save directory, or none kept at all.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include "game/save/save.h"
#include "game/state/game_view.h"
#include "tests/libretro/core_fixture.h"
#include "tests/support/file_contents.h"

namespace fs = std::filesystem;

static uint32_t score_of_row(const std::string &file, int32_t row) {
    RankEntry entry{};
    memcpy(&entry, file.data() + row * sizeof entry, sizeof entry);
    return entry.score;
}

static std::vector<std::string> entries(const fs::path &dir) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The folder is made when missing, and so is the save directory itself.
TEST_F(LibretroTest, AFinishedGameIsRankedInTheSaveFolder) {
    const std::string save_dir = saves_.path() + "/not/yet";
    start(save_dir);
    EXPECT_TRUE(fs::is_directory(save_dir + "/talven"));
    play_to_the_result();
    ASSERT_FALSE(HasFatalFailure());
    GameView view{};
    rt_game_view(&view);
    const std::string ranking = file_contents(save_dir + "/talven/SCORE.DAT");
    ASSERT_EQ(ranking.size(), sizeof(RankEntry) * RANK_ROWS);
    EXPECT_EQ(score_of_row(ranking, 0), view.score);
    EXPECT_EQ(entries(save_dir + "/talven"), std::vector<std::string>{"SCORE.DAT"});
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"reference"}) << "nothing in the working directory";
    EXPECT_THAT(frontend_.log, ::testing::Contains(::testing::HasSubstr(save_dir + "/talven")));
}

TEST_F(LibretroTest, TheRankingAlreadyKeptIsReadAndExtended) {
    RankEntry kept[RANK_ROWS] = {};
    memcpy(kept[0].date, "01-JAN-2026", 12);
    kept[0].score = 4000000000u;
    kept[0].level = 15;
    const std::string bytes(reinterpret_cast<const char *>(kept), sizeof kept);
    fs::create_directory(saves_.path() + "/talven");
    std::ofstream(saves_.path() + "/talven/SCORE.DAT", std::ios::binary) << bytes;
    std::ofstream(reference_dir_ + "/SCORE.DAT", std::ios::binary) << bytes;
    start(saves_.path());
    play_to_the_result(); // the high score on the status line is in every compared battle frame
    ASSERT_FALSE(HasFatalFailure());
    const std::string ranking = file_contents(saves_.path() + "/talven/SCORE.DAT");
    ASSERT_EQ(ranking.size(), sizeof kept);
    EXPECT_EQ(score_of_row(ranking, 0), 4000000000u);
    GameView view{};
    rt_game_view(&view);
    EXPECT_EQ(score_of_row(ranking, 1), view.score);
}

TEST_F(LibretroTest, WithoutASaveDirectoryTheGamePlaysOnAndKeepsNothing) {
    start("");
    play_to_the_result();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::count_if(frontend_.log.begin(),
                            frontend_.log.end(),
                            [](const std::string &line) { return line.find("will not be kept") != std::string::npos; }),
              1);
    EXPECT_TRUE(entries(saves_.path()).empty());
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"reference"}) << "nothing in the working directory";
}

// A save that cannot be made is one line in the log, and what stands under the name is left alone.
TEST_F(LibretroTest, AFailedSaveIsOneLineInTheLog) {
    fs::create_directories(saves_.path() + "/talven/SCORE.DAT"); // a folder where the ranking goes
    start(saves_.path());
    play_to_the_result();
    ASSERT_FALSE(HasFatalFailure());
    const auto said = std::count_if(frontend_.log.begin(), frontend_.log.end(), [](const std::string &line) {
        return line.find("cannot save SCORE.DAT in ") != std::string::npos &&
               line.find("it is a folder") != std::string::npos;
    });
    EXPECT_EQ(said, 1) << ::testing::PrintToString(frontend_.log);
    EXPECT_TRUE(fs::is_directory(saves_.path() + "/talven/SCORE.DAT"));
}
