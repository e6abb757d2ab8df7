// Finished games' saves through talven-headless: every failed save said once and in the exit
// status, links and special files in the data directory left alone, and games finishing at once
// in one folder all kept in its ranking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "game/state/state.h"
#include "tests/headless/runner_fixture.h"

extern char **environ;

namespace {

// Sound off, the attract skip, GAME START, and the ship left alone until it is lost: the result
// screen shows by frame 2,400.
constexpr char GAME_SCRIPT[] = "20 up\ntap 95 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n";
constexpr char GAME_ARGS[] = "--script game.txt --frames 2400 --no-hash --data-dir data";

// How often a line occurs in text.
size_t count_of(const std::string &text, const std::string &line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        n++;
    return n;
}

class RunnerSaves : public Runner {
protected:
    void SetUp() override {
        Runner::SetUp();
        write("game.txt", GAME_SCRIPT);
        ASSERT_EQ(mkdir(path("data").c_str(), 0700), 0);
    }
    mode_t type_of(const std::string &name) const {
        struct stat st;
        return lstat(path(name).c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    // The rows of data/SCORE.DAT with a score above 0.
    std::vector<RankEntry> ranked_rows() const {
        const std::string bytes = file_contents(path("data/SCORE.DAT"));
        std::vector<RankEntry> rows;
        for (size_t at = 0; at + sizeof(RankEntry) <= bytes.size(); at += sizeof(RankEntry)) {
            RankEntry row;
            memcpy(&row, bytes.data() + at, sizeof row);
            if (row.score > 0)
                rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(RunnerSaves, AFinishedGameIsSavedWithoutAWord) {
    const Outcome r = run(GAME_ARGS);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ranked_rows().size(), 1u);
}

// A save that cannot be made is said once on standard error, the run ends with status 2, and what
// stood under the name is left as it was.
TEST_F(RunnerSaves, EveryFailedSaveIsSaidOnceAndInTheExitStatus) {
    struct Case {
        const char *name;
        void (*make)(const std::string &data);
        mode_t left; // what SCORE.DAT is afterwards
        const char *reason;
        const char *wrap;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string &d) { ASSERT_EQ(mkdir((d + "/SCORE.DAT").c_str(), 0700), 0); },
         S_IFDIR,
         "it is a folder",
         ""},
        {"a link",
         [](const std::string &d) {
             ASSERT_EQ(close(open((d + "/../elsewhere.dat").c_str(), O_WRONLY | O_CREAT, 0600)), 0);
             ASSERT_EQ(symlink("../elsewhere.dat", (d + "/SCORE.DAT").c_str()), 0);
         },
         S_IFLNK,
         "it is a symbolic link",
         ""},
        {"a pipe",
         [](const std::string &d) { ASSERT_EQ(mkfifo((d + "/SCORE.DAT").c_str(), 0600), 0); },
         S_IFIFO,
         "it is not a regular file",
         ""},
        // A file size limit stands for a disk that fills while the game is played: the start's files
        // are small, the ranking is not.
        {"over the file size limit",
         [](const std::string &) {},
         0,
         "File too large",
         "trap '' XFSZ; prlimit --fsize=300 --"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("data"));
        std::filesystem::remove(path("elsewhere.dat"));
        ASSERT_EQ(mkdir(path("data").c_str(), 0700), 0);
        c.make(path("data"));
        const Outcome r = run(GAME_ARGS, c.wrap);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out.rfind("2400 frames", 0), 0u) << r.out;
        EXPECT_EQ(count_of(r.err, "talven-headless: cannot save SCORE.DAT in " + path("data") + ": "), 1u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(type_of("data/SCORE.DAT"), c.left);
        if (c.left == S_IFLNK) {
            EXPECT_EQ(file_contents(path("elsewhere.dat")), "") << "written through the link";
        }
    }
}

// The data folder on a small file system of its own that fills up during the game.
TEST_F(RunnerSaves, AFullDiskIsSaidAndTheOldRankingKept) {
    if (geteuid() != 0 || mount("tmpfs", path("data").c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here; the file size limit case stands for it";
    const std::string old_ranking(320, '\0');
    write("data/SCORE.DAT", old_ranking);
    write("data/filler", std::string(60 * 1024, 'x'));
    const Outcome r = run(GAME_ARGS);
    std::string kept = file_contents(path("data/SCORE.DAT"));
    umount2(path("data").c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(count_of(r.err, "talven-headless: cannot save SCORE.DAT"), 1u) << r.err;
    EXPECT_EQ(kept, old_ranking);
}

// Three games finishing at the same moment in one folder: each one's row stays in the ranking.
TEST_F(RunnerSaves, GamesFinishingAtOnceInOneFolderAllKeepTheirRows) {
    for (int trial = 0; trial < 40 && !HasFailure(); trial++) {
        std::filesystem::remove(path("data/SCORE.DAT"));
        std::vector<pid_t> runs;
        for (int i = 0; i < 3; i++) {
            const char *argv[] = {TALVEN_HEADLESS_BIN,
                                  "--script",
                                  "game.txt",
                                  "--frames",
                                  "2400",
                                  "--no-hash",
                                  "--data-dir",
                                  "data",
                                  nullptr};
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const std::string cwd = dir_;
            posix_spawn_file_actions_addchdir_np(&files, cwd.c_str());
            ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, (char **)argv, environ), 0);
            posix_spawn_file_actions_destroy(&files);
            runs.push_back(pid);
        }
        for (pid_t pid : runs) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        EXPECT_EQ(ranked_rows().size(), 3u) << "trial " << trial;
    }
}

} // namespace
