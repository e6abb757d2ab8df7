// The web player's watch on the saved files: a frame that changed SCORE.DAT or CONFIG.DAT is
// reported once, a frame that changed nothing (or wrote the same bytes again) never.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include "game/save/save_file.h"
#include "runtime/web/saved_files.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks the change watch in a scratch directory made afresh for each test. A test starts
// watching, alters files, then polls twice, since a reported change must not show up again. Files
// are written with plain stdio in one test and through the game's own save writer in the other.
class SavedFiles : public ::testing::Test {
protected:
    // With no directory, path() would yield names directly under the root, so a fatal failure here
    // keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const char *name) const { return scratch_.path() + "/" + name; }
    void write(const char *name, const std::string &bytes) const {
        FILE *f = fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        ASSERT_EQ(fclose(f), 0);
    }
    ScratchDir scratch_{"talven-saved-files"};
};

TEST_F(SavedFiles, ReportsEachChangeOnceAndNothingElse) {
    write(SCORE_FILE, std::string(320, '\1'));
    saved_files_watch(scratch_.path().c_str());
    EXPECT_EQ(saved_files_changed(), 0) << "the files as they were when watching began";

    struct Step {
        const char *what;
        const char *name;
        std::string bytes; // empty: the file is removed
        int32_t changed;
    };
    // The steps build on one another, so their order matters: the second writes what the first
    // left, and the fifth keeps the length at 321 bytes, so only the content tells it apart.
    const Step steps[] = {
        {"CONFIG.DAT made", CONFIG_FILE, std::string(16, '\0'), 1},
        {"the same bytes written again", CONFIG_FILE, std::string(16, '\0'), 0},
        {"one byte of CONFIG.DAT changed", CONFIG_FILE, std::string(15, '\0') + '\1', 1},
        {"SCORE.DAT longer", SCORE_FILE, std::string(321, '\1'), 1},
        {"SCORE.DAT's last byte changed", SCORE_FILE, std::string(320, '\1') + '\2', 1},
        {"SCORE.DAT removed", SCORE_FILE, "", 1},
    };
    for (const Step &step : steps) {
        if (step.bytes.empty()) {
            ASSERT_EQ(remove(path(step.name).c_str()), 0);
        } else {
            write(step.name, step.bytes);
        }
        EXPECT_EQ(saved_files_changed(), step.changed) << step.what;
        EXPECT_EQ(saved_files_changed(), 0) << step.what << ", asked again";
    }
}

TEST_F(SavedFiles, ASaveThroughTheGamesOwnWriterIsSeen) {
    // The directory is still empty when watching starts, so the file's creation is the change
    // seen.
    saved_files_watch(scratch_.path().c_str());
    ASSERT_EQ(set_save_folder(scratch_.path().c_str()), 1);
    const char ranking[320] = {7};
    ASSERT_EQ(write_whole_file(SCORE_FILE, ranking, sizeof ranking), 1);
    set_save_folder("");
    EXPECT_EQ(saved_files_changed(), 1);
    EXPECT_EQ(saved_files_changed(), 0);
}

} // namespace
