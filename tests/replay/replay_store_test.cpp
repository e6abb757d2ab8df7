// The replay folder: names with the time and score, the newest twenty and the best five kept.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stdio.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include "runtime/replay/replay.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the replay store against a scratch folder and reads the folder back to see what is there.
// at_second turns a count of seconds into a fixed date, so the expected file names can be worked
// out beforehand, and names_in gives the folder as a set, so the order of listing does not matter.
// The tests go from the name alone, through the thinning of old files and two stores in one
// second, to several processes storing at once.
struct tm at_second(int second) {
    struct tm when {};
    when.tm_year = 126;
    when.tm_mon = 2;
    when.tm_mday = 14;
    // 3723 gives hour 9 + 1, minute 62 % 60 = 2 and second 3, so 10:02:03. The hour is not
    // wrapped, so counts from 54000 on would pass 23.
    when.tm_hour = 9 + second / 3600;
    when.tm_min = second / 60 % 60;
    when.tm_sec = second % 60;
    return when;
}

std::set<std::string> names_in(const std::string &dir) {
    std::set<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

} // namespace

TEST(ReplayStore, NamesCarryTheTimeAndScore) {
    EXPECT_EQ(replay_file_name(at_second(3723), 1500), "talven-20260314-100203-score-1500.replay");
}

TEST(ReplayStore, KeepsTheNewestTwentyAndTheBestFive) {
    ScratchDir scratch("talven-replaystore");
    ASSERT_TRUE(scratch.made());
    const std::string dir = scratch.path() + "/replays";
    // Files that are not replays stay whatever happens.
    fs::create_directories(dir);
    // The second name has the shape of a replay's but no number for its score, so the store must
    // match the whole pattern before it removes a file.
    for (const char *other : {"notes.txt", "talven-20260314-090000-score-x.replay"}) {
        FILE *f = fopen((dir + "/" + other).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // Forty battles, one a second; battles 3, 8, 11, 15 and 17 scored best, the rest in between.
    const std::set<int> best = {3, 8, 11, 15, 17};
    Replay r;
    r.game_version = replay_game_version();
    std::string path, why;
    for (int i = 0; i < 40; ++i) {
        // The best five all come before battle 20, outside the newest twenty, so only their scores
        // can keep them. The others score 0 to 390, far below.
        r.score = best.count(i) ? 100000 + i : static_cast<uint32_t>(i * 10);
        ASSERT_TRUE(replay_store(dir, r, at_second(i), &path, &why)) << why;
        EXPECT_EQ(fs::path(path).filename().string(), replay_file_name(at_second(i), r.score));
    }
    // 2 other files, 20 newest and 5 best make 27 names. Comparing the whole set also catches a
    // file left behind.
    std::set<std::string> want = {"notes.txt", "talven-20260314-090000-score-x.replay"};
    for (int i = 20; i < 40; ++i)
        want.insert(replay_file_name(at_second(i), i * 10));
    for (int i : best)
        want.insert(replay_file_name(at_second(i), 100000 + i));
    EXPECT_EQ(names_in(dir), want);
}

TEST(ReplayStore, TwoReplaysWithinASecondBothStay) {
    ScratchDir scratch("talven-replaystore");
    ASSERT_TRUE(scratch.made());
    Replay r;
    r.game_version = replay_game_version();
    r.score = 70;
    r.frames.push_back(ReplayFrame{}); // a battle lasts a frame at least
    std::string first, second, why;
    ASSERT_TRUE(replay_store(scratch.path(), r, at_second(5), &first, &why)) << why;
    ASSERT_TRUE(replay_store(scratch.path(), r, at_second(5), &second, &why)) << why;
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(second).filename().string(), "talven-20260314-090005-score-70-2.replay");
    Replay back;
    EXPECT_TRUE(replay_read_file(second, &back, &why)) << why;
}

// Programs storing a replay in the same second with the same score each get a file of their own,
// whole, none replacing another's.
TEST(ReplayStore, ReplaysStoredAtOnceEachKeepAFileOfTheirOwn) {
    ScratchDir scratch("talven-replaystore");
    ASSERT_TRUE(scratch.made());
    const std::string dir = scratch.path() + "/replays";
    constexpr int kStorers = 6;
    for (int trial = 0; trial < 8 && !HasFailure(); ++trial) {
        // Each trial starts without the folder, so the storers also compete to create it.
        fs::remove_all(dir);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> storers;
        for (int i = 0; i < kStorers; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The read ends only when every write end is closed, so a child that kept its own
                // copy would wait for ever.
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1); // all start together once the pipe closes
                Replay r;
                r.game_version = replay_game_version();
                r.score = 700;
                // Each child stores 10 to 15 frames by its number, so the length tells whose file
                // it is.
                r.frames.assign(static_cast<size_t>(10 + i), ReplayFrame{});
                std::string path, why;
                // _exit leaves without running the destructors and exit handlers copied from the
                // parent.
                _exit(replay_store(dir, r, at_second(5), &path, &why) ? 0 : 1);
            }
            storers.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        for (pid_t pid : storers) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::set<size_t> lengths;
        for (const std::string &name : names_in(dir)) {
            Replay back;
            std::string why;
            ASSERT_TRUE(replay_read_file(dir + "/" + name, &back, &why)) << why;
            lengths.insert(back.frames.size());
        }
        // Six different lengths mean that each storer's replay survived; one overwritten by
        // another would leave fewer.
        EXPECT_EQ(lengths.size(), static_cast<size_t>(kStorers)) << "trial " << trial;
    }
}
