// Where the player keeps its files: the XDG rules, creating the directory, refusing unusable
// ones, and the throw-away directory used instead.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "runtime/sdl/data_dir.h"
#include "tests/support/scratch_dir.h"

namespace {

// Exercises the data directory code at two levels. The DataDirRules tests pass the override, XDG
// and HOME values as plain arguments, so the path rules run without touching the environment or
// the disk. The DataDirTest tests work on real directories below a scratch directory that belongs
// to one test, which SetUp requires before a body may use root_. Refusals are checked by return
// value and by a fragment of the message, so the rest of the wording can change freely.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    // False for a missing path as well as for one that is no directory, so it also serves to check
    // a removal.
    static bool is_dir(const std::string &path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    static void touch_file(const std::string &path) {
        FILE *f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    ScratchDir scratch_{"talven-dirtest"};
    // Must stay declared after scratch_: members are initialised in declaration order, and this
    // one reads scratch_.
    std::string root_ = scratch_.path();
};

std::string resolve(const char *over, const char *xdg, const char *home, int32_t *ok) {
    // Left uninitialised, so the empty string expected on a refusal has to be written by
    // resolve_data_dir itself.
    char path[256];
    *ok = resolve_data_dir(over, xdg, home, path, sizeof path);
    return path;
}

} // namespace

TEST(DataDirRules, OverrideThenAbsoluteXdgThenHome) {
    struct Case {
        const char *over, *xdg, *home;
        int32_t ok;
        const char *path;
    };
    // An override is used exactly as given, relative or not. Only the other two get a suffix:
    // /talven after XDG, /.local/share/talven after HOME.
    const Case cases[] = {
        {"/my/dir", "/xdg", "/home/u", 1, "/my/dir"},
        {"rel/dir", nullptr, nullptr, 1, "rel/dir"},
        {nullptr, "/xdg", "/home/u", 1, "/xdg/talven"},
        {"", "/xdg", "/home/u", 1, "/xdg/talven"}, // an empty override is no override
        {nullptr, "", "/home/u", 1, "/home/u/.local/share/talven"},
        {nullptr, "relative", "/home/u", 1, "/home/u/.local/share/talven"}, // relative XDG is ignored
        {nullptr, nullptr, "/home/u", 1, "/home/u/.local/share/talven"},
        {nullptr, nullptr, nullptr, 0, ""},
        {nullptr, "relative", "", 0, ""},
    };
    for (const Case &c : cases) {
        int32_t ok = -1;
        EXPECT_EQ(resolve(c.over, c.xdg, c.home, &ok), c.path);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(DataDirRules, PathThatDoesNotFitIsRefused) {
    // "/home/someone" alone, 13 characters, would fit in 16 bytes; the 20 of
    // "/.local/share/talven" make it 33. The result must be empty, not a shortened path to some
    // other directory.
    char path[16];
    EXPECT_EQ(resolve_data_dir(nullptr, nullptr, "/home/someone", path, sizeof path), 0);
    EXPECT_STREQ(path, "");
}

// The reason names what was too long, and speaks of HOME only when neither variable is set.
TEST(DataDirRules, TheReasonForNoDirectoryNamesWhatWasTooLong) {
    const std::string long_dir(5000, 'd');
    // The leading slash matters: without it the XDG case would be skipped as relative and HOME
    // tried instead.
    const std::string long_path = "/" + long_dir;
    const struct Case {
        const char *over, *xdg, *home, *mentions;
    } cases[] = {
        {long_dir.c_str(), "/x", "/home/h", "the data directory (--data-dir) is longer than the 4095 characters"},
        {nullptr, long_path.c_str(), "/home/h", "($XDG_DATA_HOME/talven) is longer"},
        {nullptr, "relative", long_path.c_str(), "($HOME/.local/share/talven) is longer"},
        {nullptr, nullptr, nullptr, "neither HOME nor XDG_DATA_HOME is set"},
    };
    for (const Case &c : cases) {
        char path[4096], message[256] = "";
        EXPECT_EQ(resolve_data_dir(c.over, c.xdg, c.home, path, sizeof path), 0);
        // Takes the same inputs and buffer size as the call above, because the reason is worked
        // out from them afresh.
        explain_no_data_dir(c.over, c.xdg, c.home, sizeof path, message, sizeof message);
        EXPECT_NE(std::string(message).find(c.mentions), std::string::npos) << message;
    }
}

TEST_F(DataDirTest, MissingDirectoryAndItsParentsAreCreated) {
    const std::string dir = root_ + "/a/b/talven";
    char message[256] = "";
    ASSERT_EQ(prepare_data_dir(dir.c_str(), message, sizeof message), 1) << message;
    EXPECT_TRUE(is_dir(dir));
    // Nothing is left behind by the write probe, and a second call is fine.
    EXPECT_NE(access((dir + "/.talven-write-test").c_str(), F_OK), 0);
    EXPECT_EQ(prepare_data_dir((dir + "/").c_str(), message, sizeof message), 1) << message;
}

TEST_F(DataDirTest, UnusableDirectoriesAreRefusedWithAReason) {
    touch_file(root_ + "/file");
    struct Case {
        std::string path;
        const char *mentions;
    };
    // The /proc entries fail even for root, since the kernel allows no new files there. /proc/self
    // already exists, so it passes the creation step and fails only at the write probe.
    const Case cases[] = {
        {root_ + "/file", "not a directory"},
        {root_ + "/file/below", "not a directory"},
        {"", "no data directory"},
        {"/proc/talven-cannot-be-here", "cannot create"},
        {"/proc/self", "cannot write"},
    };
    for (const Case &c : cases) {
        char message[256] = "";
        EXPECT_EQ(prepare_data_dir(c.path.c_str(), message, sizeof message), 0) << c.path;
        EXPECT_NE(std::string(message).find(c.mentions), std::string::npos) << message;
    }
}

TEST_F(DataDirTest, ScratchDirectoryIsFreshAndRemovedWithTheGameFiles) {
    char a[256], b[256];
    const char *outer = getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards outer only tells
    // set from unset.
    const std::string saved = outer != nullptr ? outer : "";
    ASSERT_EQ(setenv("TMPDIR", root_.c_str(), 1), 0);
    // Both results are asserted only once TMPDIR is restored: a failed ASSERT leaves the test at
    // once, and later tests would inherit the changed variable.
    const int made_a = make_scratch_dir(a, sizeof a);
    const int made_b = make_scratch_dir(b, sizeof b);
    if (outer != nullptr) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    ASSERT_EQ(made_a, 1);
    ASSERT_EQ(made_b, 1);
    EXPECT_NE(std::string(a), std::string(b));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(a).rfind(root_ + "/talven-", 0), 0u) << a;
    touch_file(std::string(a) + "/SCORE.DAT");
    touch_file(std::string(a) + "/CONFIG.DAT");
    remove_scratch_dir(a);
    EXPECT_FALSE(is_dir(a));
    // A screenshot taken there is kept, and so is the directory holding it.
    touch_file(std::string(b) + "/SCORE.DAT");
    touch_file(std::string(b) + "/talven-shot.png");
    remove_scratch_dir(b);
    EXPECT_TRUE(is_dir(b));
    EXPECT_NE(access((std::string(b) + "/SCORE.DAT").c_str(), F_OK), 0);
    EXPECT_EQ(access((std::string(b) + "/talven-shot.png").c_str(), F_OK), 0);
}
