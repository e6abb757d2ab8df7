// Saves told through the save hook: each file written is told once, a failed save is said and
// told as no write.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/save/save_file.h"
#include "runtime/frontend/save_report.h"
#include "tests/support/scratch_dir.h"

namespace {

// count_write and keep_reason get no context argument, so they record into these globals; SetUp
// clears both before each test.
int32_t g_written;
std::vector<std::string> g_said;

void count_write(void) { ++g_written; }
void keep_reason(const char *reason) { g_said.push_back(reason); }

class SaveReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        g_written = 0;
        g_said.clear();
        save_report_on_written(count_write);
        save_report_listen(keep_reason);
    }
    // Both callbacks are unhooked so that saves made by later tests in the same process no longer
    // reach these globals.
    void TearDown() override {
        save_report_on_written(nullptr);
        save_report_listen(nullptr);
        set_save_folder("");
    }
    ScratchDir scratch_{"talven-save-report"};
};

TEST_F(SaveReport, EachFileWrittenIsToldAndAFailedSaveIsNot) {
    struct Case {
        const char *what;
        std::string folder;
        const char *name;
        int32_t written, failures;
    };
    // Writing identical bytes still counts: the third row rewrites the 16 bytes the second left in
    // CONFIG_FILE and again expects 1.
    const Case cases[] = {
        {"SCORE.DAT written", scratch_.path(), SCORE_FILE, 1, 0},
        {"CONFIG.DAT written", scratch_.path(), CONFIG_FILE, 1, 0},
        {"the same bytes again", scratch_.path(), CONFIG_FILE, 1, 0},
        {"a folder that is not there", scratch_.path() + "/missing", SCORE_FILE, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, since the expected numbers are per write and not running totals.
        g_written = 0;
        g_said.clear();
        // Gives 1 even for the missing folder; that case fails only at the write, which returns 0
        // and gives one reason.
        ASSERT_EQ(set_save_folder(c.folder.c_str()), 1);
        const char bytes[16] = {3};
        EXPECT_EQ(write_whole_file(c.name, bytes, sizeof bytes), c.written);
        EXPECT_EQ(g_written, c.written);
        EXPECT_EQ(static_cast<int32_t>(g_said.size()), c.failures);
    }
}

TEST_F(SaveReport, ANewListenerKeepsTheWriteWatch) {
    // Drops only the reason listener; the count must still reach 1, so the two callbacks are held
    // independently.
    save_report_listen(nullptr);
    ASSERT_EQ(set_save_folder(scratch_.path().c_str()), 1);
    const char bytes[16] = {};
    ASSERT_EQ(write_whole_file(CONFIG_FILE, bytes, sizeof bytes), 1);
    EXPECT_EQ(g_written, 1);
}

} // namespace
