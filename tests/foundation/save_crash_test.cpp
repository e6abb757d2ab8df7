// Saves killed part-way, saves from two processes into one directory, and a save onto a full disk:
// SCORE.DAT and CONFIG.DAT are always an old or a new complete file.
#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <stddef.h>
#include <string.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include "game/battle/battle.h"
#include "game/save/save.h"
#include "game/save/save_file.h"
#include "game/state/state.h"
#include "tests/support/module_state.h"

namespace {

constexpr int32_t SAVE_LEVEL = 7;
int g_savers = 1; // how many processes save into the folder at once

// The ranking after scores 1 to v entered one by one from an empty one: v, v-1, ... at the top.
std::string ranking_after(uint32_t v) {
    RankEntry rows[RANK_ROWS] = {};
    for (int32_t i = 0; i < RANK_ROWS && (uint32_t)i < v; i++) {
        memcpy(rows[i].date, "14-MAR-2026", 12);
        rows[i].level = SAVE_LEVEL;
        rows[i].score = v - (uint32_t)i;
    }
    return std::string((const char *)rows, sizeof rows);
}

std::string config_after(uint32_t v) {
    Config c{(int32_t)v, (int32_t)v + 1, (int32_t)v + 2, (int32_t)v + 3};
    return std::string((const char *)&c, sizeof c);
}

// Reads a whole file; false when it does not exist.
bool read_whole(const char *name, std::string *bytes) {
    FILE *f = fopen(name, "rb");
    if (f == nullptr) {
        return false;
    }
    bytes->clear();
    char buf[512];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;) {
        bytes->append(buf, got);
    }
    fclose(f);
    return true;
}

bool write_whole(const char *name, const std::string &bytes) {
    FILE *f = fopen(name, "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// The top score of a ranking that savers' rows made, best first, each row whole; -1 for any
// other bytes. Savers sharing the folder each enter their rows into it, so equal scores may stand
// side by side; one saver alone makes exactly ranking_after(top).
int64_t merged_ranking_version(const std::string &bytes) {
    const RankEntry none{};
    if (bytes.size() != sizeof(RankEntry) * RANK_ROWS) {
        return -1;
    }
    RankEntry rows[RANK_ROWS];
    memcpy(rows, bytes.data(), sizeof rows);
    for (int32_t i = 0; i < RANK_ROWS; i++) {
        const bool empty = memcmp(&rows[i], &none, sizeof none) == 0;
        const bool whole = memcmp(rows[i].date, "14-MAR-2026", 12) == 0 && rows[i].level == SAVE_LEVEL;
        if (!(empty || (whole && rows[i].score > 0)) || (i > 0 && rows[i].score > rows[i - 1].score)) {
            return -1;
        }
    }
    return rows[0].score > 0 ? (int64_t)rows[0].score : -1;
}

// The version a saved file holds, 0 when it is missing; -1 when it is no complete save at all.
int64_t version_of(const char *name, std::string (*image)(uint32_t)) {
    std::string bytes;
    if (!read_whole(name, &bytes)) {
        return 0;
    }
    if (image == ranking_after) {
        const int64_t top = merged_ranking_version(bytes);
        return top > 0 && (g_savers > 1 || bytes == ranking_after((uint32_t)top)) ? top : -1;
    }
    const size_t at = offsetof(Config, sound);
    uint32_t v = 0;
    if (bytes.size() >= at + sizeof v) {
        memcpy(&v, bytes.data() + at, sizeof v);
    }
    return v > 0 && bytes == image(v) ? (int64_t)v : -1;
}

// A small fixed generator, the same sequence on every machine.
uint32_t next_random(uint32_t *state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return *state;
}

int g_step_pipe = -1;
uint32_t g_step_random = 1;

// In the saving child: tells the parent a step is done, then lingers a little, so that the kill
// lands between the steps as well as on them.
void report_step(int32_t step) {
    const char byte = (char)step;
    if (write(g_step_pipe, &byte, 1) != 1) {
        _exit(3);
    }
    struct timespec pause = {0, (long)(next_random(&g_step_random) % 200) * 1000};
    nanosleep(&pause, nullptr);
}

// A child process that loads the files and then saves new versions of both until it is killed.
pid_t start_saver(int pipe_out, uint32_t seed) {
    pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    g_step_pipe = pipe_out;
    g_step_random = seed | 1;
    g_save_step_hook = report_step;
    load_saved_data();
    for (;;) {
        g_loops++; // each save ends a battle of its own
        note_battle_start();
        const uint32_t v = g_ranking[0].score + 1;
        g_score = v;
        g_level = SAVE_LEVEL;
        record_score();
        const std::string c = config_after(v);
        memcpy(&g_config, c.data(), sizeof g_config);
        save_config();
    }
}

class SaveCrashTest : public ModuleTest {
protected:
    // Runs `savers` children on one directory, reads `steps` save steps from them, checking the
    // files as a reader would every few steps, then kills them all. Returns the versions seen.
    void round(int savers, uint32_t steps, uint32_t seed, int64_t *score_version, int64_t *config_version) {
        g_savers = savers;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < savers; i++) {
            children.push_back(start_saver(fds[1], seed * 7919u + (uint32_t)i));
            ASSERT_GT(children.back(), 0);
        }
        close(fds[1]);
        for (uint32_t i = 0; i < steps; i++) {
            char step;
            ASSERT_EQ(read(fds[0], &step, 1), 1) << "a saver died on its own";
            EXPECT_GE(version_of(SCORE_FILE, ranking_after), 0) << "while saving, step " << i;
            EXPECT_GE(version_of(CONFIG_FILE, config_after), 0) << "while saving, step " << i;
        }
        for (pid_t child : children) {
            kill(child, SIGKILL);
        }
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        close(fds[0]);
        *score_version = version_of(SCORE_FILE, ranking_after);
        *config_version = version_of(CONFIG_FILE, config_after);
    }

    void run_rounds(int savers, int rounds) {
        uint32_t random = 12345;
        int64_t last_score = 0;
        for (int r = 0; r < rounds && !HasFailure(); r++) {
            const uint32_t steps = 1 + next_random(&random) % 24;
            int64_t score = 0, config = 0;
            round(savers, steps, (uint32_t)r + 1, &score, &config);
            ASSERT_GE(score, 0) << "SCORE.DAT cut in round " << r;
            ASSERT_GE(config, 0) << "CONFIG.DAT cut in round " << r;
            // Each round starts from what the last one left: the ranking never goes back.
            EXPECT_GE(score, last_score) << "round " << r;
            last_score = score;
        }
        EXPECT_GT(last_score, 0) << "no save ever finished";
    }
};

TEST_F(SaveCrashTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFile) { run_rounds(1, 300); }

TEST_F(SaveCrashTest, TwoProcessesSavingIntoOneDirectoryNeverShowAPartFile) { run_rounds(2, 200); }

// A tmpfs of its own, mounted in the test's scratch folder, filled up before the save.
TEST_F(SaveCrashTest, AFullDiskKeepsTheOldFilesByteForByteAndLeavesNoTemporaryFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root; the full-disk save is not tried";
    }
    ASSERT_EQ(mkdir("disk", 0700), 0);
    if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << strerror(errno) << "); the full-disk save is not tried";
    }
    ASSERT_EQ(chdir("disk"), 0);
    const std::string old_score = ranking_after(3), old_config = config_after(3);
    ASSERT_TRUE(write_whole(SCORE_FILE, old_score));
    ASSERT_TRUE(write_whole(CONFIG_FILE, old_config));
    load_saved_data();

    int fill = open("filler", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fill, 0);
    char block[4096];
    memset(block, 'x', sizeof block);
    while (write(fill, block, sizeof block) > 0) {
    }
    while (write(fill, block, 1) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    close(fill);

    g_score = 1000;
    g_level = SAVE_LEVEL;
    record_score();
    g_config.sound = 1;
    save_config();

    std::string bytes;
    EXPECT_TRUE(read_whole(SCORE_FILE, &bytes));
    EXPECT_EQ(bytes, old_score);
    EXPECT_TRUE(read_whole(CONFIG_FILE, &bytes));
    EXPECT_EQ(bytes, old_config);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CONFIG.DAT", "SCORE.DAT", "filler"}));
    EXPECT_EQ(g_ranking[0].score, 1000u); // the ranking in memory keeps the new row

    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(umount2("disk", MNT_DETACH), 0);
}

} // namespace
