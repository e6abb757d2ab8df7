// The sender's files: the account kept private and read back, the outbox oldest first.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "runtime/sender/account.h"
#include "runtime/sender/outbox.h"
#include "tests/support/scratch_dir.h"

namespace {

// Runs account_save, account_load, outbox_add and outbox_list on real files, in a scratch
// directory that each test makes for itself. Some files are written through the functions and
// others straight through ofstream, so the readers also meet contents and names the writers did
// not put there. mode_of keeps only the nine permission bits, which lets a result compare directly
// with an octal literal such as 0600.
mode_t mode_of(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

} // namespace

TEST(SenderAccount, IsKeptForItsOwnerOnlyAndReadsBack) {
    ScratchDir scratch("talven-sender");
    ASSERT_TRUE(scratch.made());
    const std::string path = scratch.path() + "/account";
    const mode_t old_mask = umask(022); // a usual mask, which alone would leave the file readable to all
    const RankingAccount account{"http://127.0.0.1:8080", "p-17", "SEA WOLF", "s3cret-t0ken"};
    std::string why;
    ASSERT_TRUE(account_save(path, account, &why)) << why;
    // The mask belongs to the whole process, so it is put back before anything else creates files.
    umask(old_mask);
    EXPECT_EQ(mode_of(path), 0600u);
    RankingAccount back;
    ASSERT_TRUE(account_load(path, &back, &why)) << why;
    EXPECT_EQ(back.server, account.server);
    EXPECT_EQ(back.id, account.id);
    EXPECT_EQ(back.name, account.name);
    EXPECT_EQ(back.token, account.token);

    // A copy others can read is made private when it is read.
    chmod(path.c_str(), 0644);
    // Loading must succeed as well as tighten the mode: 0644 is no ground for refusal.
    ASSERT_TRUE(account_load(path, &back, &why)) << why;
    EXPECT_EQ(mode_of(path), 0600u);
}

TEST(SenderAccount, MissingDamagedAndUnsafeAccountsAreRefused) {
    ScratchDir scratch("talven-sender");
    ASSERT_TRUE(scratch.made());
    const std::string path = scratch.path() + "/account";
    // Marker values, so that a refused load which had already filled in the token would show.
    RankingAccount back{"kept", "kept", "kept", "kept"};
    // Starts non-empty, so the check for "" proves that the load itself cleared it.
    std::string why = "?";
    EXPECT_FALSE(account_load(path, &back, &why));
    EXPECT_EQ(why, ""); // missing: simply not joined yet
    struct Case {
        const char *text;
    };
    // In order: an empty file, one with no token, one with nothing but a token, and bytes that
    // form no key line.
    const Case damaged[] = {{""}, {"server = http://x\nid = 1\n"}, {"token = t\n"}, {"\x01\x02\x03"}};
    for (const Case &c : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_FALSE(account_load(path, &back, &why)) << c.text;
        EXPECT_NE(why, "") << c.text;
    }
    EXPECT_EQ(back.token, "kept"); // nothing of a refused file is taken
    // A value with a line break would write a second key: refused, the old file untouched.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "server = a\nid = b\ntoken = c\n";
    EXPECT_FALSE(account_save(path, RankingAccount{"http://x", "1", "A\ntoken = mine", "t"}, &why));
    ASSERT_TRUE(account_load(path, &back, &why)) << why;
    // "c" can only come from the file written by hand; the refused save carried "t" and "mine".
    EXPECT_EQ(back.token, "c");
}

TEST(SenderOutbox, ListsReplaysOldestFirstAndNothingElse) {
    ScratchDir scratch("talven-sender");
    ASSERT_TRUE(scratch.made());
    // Nothing here creates ranking/outbox, so the first outbox_add has to.
    const std::string dir = scratch.path() + "/ranking/outbox";
    const std::vector<uint8_t> bytes = {'T', 'L', 'V'};
    std::string why;
    for (const char *name : {"talven-20261225-101500-score-9.replay",
                             "talven-20261224-235959-score-70.replay",
                             "talven-20261225-101500-score-9-2.replay"}) {
        ASSERT_TRUE(outbox_add(dir, name, bytes, &why)) << why;
    }
    // Written past outbox_add, so outbox_list itself must leave these two out.
    std::ofstream(dir + "/notes.txt") << "not a replay";
    std::ofstream(dir + "/.talven-x.replay") << "a temporary file";
    for (const char *bad : {"notes.txt", "../escape.replay", ".replay", "a/b.replay"})
        EXPECT_FALSE(outbox_add(dir, bad, bytes, &why)) << bad;
    // The names' text order, not the order of adding: 20261224 sorts before 20261225, and
    // "score-9-2" before "score-9.replay" because '-' (0x2D) is below '.' (0x2E).
    const std::vector<std::string> want = {dir + "/talven-20261224-235959-score-70.replay",
                                           dir + "/talven-20261225-101500-score-9-2.replay",
                                           dir + "/talven-20261225-101500-score-9.replay"};
    EXPECT_EQ(outbox_list(dir), want);
    // A directory that does not exist lists as empty.
    EXPECT_TRUE(outbox_list(scratch.path() + "/none").empty());
}
