// SCORE.DAT and CONFIG.DAT: damaged files, score entry, the date stamp, and failed writes that lose nothing.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "game/battle/battle.h"
#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/support/gone_process.h"
#include "tests/support/module_state.h"

static std::string row_bytes(const char *date, int32_t level, uint32_t score) {
    RankEntry row{};
    std::memcpy(row.date, date, std::min<size_t>(std::strlen(date) + 1, 12));
    row.level = level;
    row.score = score;
    return std::string((const char *)&row, sizeof row);
}

static std::string ranking_bytes(std::initializer_list<uint32_t> scores) {
    std::string bytes;
    int level = 0;
    for (uint32_t s : scores) {
        bytes += row_bytes("01-JAN-2026", level++, s);
    }
    bytes.resize(320, '\0');
    return bytes;
}

static time_t fixed_clock(time_t *) { return 0; }
static struct tm g_fake_tm;
static struct tm *fake_local(const time_t *) { return &g_fake_tm; }
static struct tm *failing_local(const time_t *) { return nullptr; }

class SaveTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        g_save_clock = fixed_clock;
        g_fake_tm = {};
        g_fake_tm.tm_mday = 7;
        g_fake_tm.tm_mon = 8;
        g_fake_tm.tm_year = 126;
        g_save_localtime = fake_local;
    }
    // Each call ends a battle of its own, begun after the last one.
    void enter(uint32_t score, int32_t level = 3) {
        g_loops++;
        note_battle_start();
        g_score = score;
        g_level = level;
        record_score();
    }
};

TEST_F(SaveTest, MissingFilesGiveEmptyRankingAndDefaultSettings) {
    load_saved_data();
    for (const RankEntry &row : g_ranking) {
        EXPECT_EQ(row.score, 0u);
    }
    EXPECT_EQ(g_hiscore, 0u);
    EXPECT_EQ(g_config.sound, 0);
    EXPECT_EQ(g_config.input, 0);
    EXPECT_EQ(g_config.guide, 1);
    EXPECT_EQ(g_config.quick_retry, 0);
}

TEST_F(SaveTest, ShortLongAndGarbageFilesFillWhatTheyHold) {
    struct Case {
        std::string score_file, config_file;
        uint32_t row0, row1, row2;
        Config config;
    } cases[] = {
        // 40 bytes: two rows; the rest stays empty.
        {ranking_bytes({500, 400}).substr(0, 40), std::string("\1\0\0\0\1\0\0\0", 8), 500, 400, 0, {1, 1, 0, 0}},
        // Longer than 320 and 16 bytes: the extra bytes are ignored.
        {ranking_bytes({9, 8, 7}) + "EXTRA",
         std::string("\0\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0XYZ", 19),
         9,
         8,
         7,
         {0, 1, 0, 1}},
        // A cut inside a row fills exactly the bytes present.
        {ranking_bytes({0x01020304}).substr(0, 18), std::string("\2\0\0\0", 4), 0x0304, 0, 0, {2, 0, 0, 0}},
        // Garbage is taken as it comes, unsorted and unchecked.
        {std::string(320, '\xff'),
         std::string(16, '\x7f'),
         0xffffffffu,
         0xffffffffu,
         0xffffffffu,
         {0x7f7f7f7f, 0x7f7f7f7f, 0x7f7f7f7f, 0x7f7f7f7f}},
        // Empty files open, so the setting defaults do not apply.
        {std::string(), std::string(), 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        reset_module_state();
        write_file("SCORE.DAT", c.score_file);
        write_file("CONFIG.DAT", c.config_file);
        load_saved_data();
        EXPECT_EQ(g_ranking[0].score, c.row0);
        EXPECT_EQ(g_ranking[1].score, c.row1);
        EXPECT_EQ(g_ranking[2].score, c.row2);
        EXPECT_EQ(g_hiscore, c.row0);
        EXPECT_EQ(std::memcmp(&g_config, &c.config, sizeof c.config), 0);
    }
}

TEST_F(SaveTest, ScoresEnterAboveOlderEqualScoresAndShiftTheRest) {
    write_file("SCORE.DAT",
               ranking_bytes({900, 800, 700, 600, 500, 400, 300, 200, 150, 140, 130, 120, 110, 100, 90, 80}));
    load_saved_data();

    enter(600);
    EXPECT_EQ(g_ranking[3].score, 600u);
    EXPECT_EQ(g_ranking[3].level, 3);
    EXPECT_EQ(g_ranking[4].score, 600u);
    EXPECT_EQ(g_ranking[4].level, 3); // the older row, moved down, kept its level
    EXPECT_STREQ(g_ranking[4].date, "01-JAN-2026");
    EXPECT_EQ(g_ranking[15].score, 90u);

    enter(5000, 15);
    EXPECT_EQ(g_ranking[0].score, 5000u);
    EXPECT_EQ(g_ranking[1].score, 900u);
    EXPECT_EQ(g_ranking[15].score, 100u);

    enter(100);
    EXPECT_EQ(g_ranking[15].score, 100u);
    EXPECT_EQ(g_ranking[15].level, 3);
    EXPECT_EQ(g_ranking[14].score, 110u);

    // The file holds exactly the ranking in memory.
    EXPECT_EQ(read_file("SCORE.DAT"), std::string((const char *)g_ranking, sizeof g_ranking));
}

TEST_F(SaveTest, AScoreBelowAFullRankingChangesNothing) {
    std::string saved = ranking_bytes({16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    write_file("SCORE.DAT", saved);
    load_saved_data();
    enter(0);
    EXPECT_EQ(std::string((const char *)g_ranking, sizeof g_ranking), saved);
    EXPECT_EQ(read_file("SCORE.DAT"), saved);
}

TEST_F(SaveTest, AZeroScoreTakesTheFirstEmptyRowAndIsWritten) {
    write_file("SCORE.DAT", ranking_bytes({30, 20}));
    load_saved_data();
    enter(0, 2);
    EXPECT_EQ(g_ranking[2].score, 0u);
    EXPECT_EQ(g_ranking[2].level, 2);
    EXPECT_STREQ(g_ranking[2].date, "07-SPT-2026");
    EXPECT_EQ(read_file("SCORE.DAT").size(), 320u);
}

TEST_F(SaveTest, DateStampUsesTheMonthNamesAndAFallback) {
    const char *names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SPT", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; m++) {
        EXPECT_STREQ(month_abbrev(m), names[m]);
    }
    EXPECT_STREQ(month_abbrev(12), "DEC");
    EXPECT_STREQ(month_abbrev(-1), "DEC");
    EXPECT_STREQ(month_abbrev(INT32_MIN), "DEC");

    g_fake_tm.tm_mday = 30;
    g_fake_tm.tm_mon = 11;
    g_fake_tm.tm_year = 99;
    enter(50);
    EXPECT_STREQ(g_ranking[0].date, "30-DEC-1999");

    g_save_localtime = failing_local;
    enter(60);
    EXPECT_STREQ(g_ranking[0].date, "DD-MMM-YYYY");
}

TEST_F(SaveTest, TheFixtureClockStampsItsPinnedDate) {
    reset_module_state();
    enter(70);
    EXPECT_STREQ(g_ranking[0].date, "14-MAR-2026");
}

// The module's own wiring to the machine's clock and time zone, whatever day the test runs on:
// the row carries the local date of a moment between the readings taken around the entry.
TEST_F(SaveTest, TheRealClockStampsTodaysLocalDate) {
    g_save_clock = time;
    g_save_localtime = localtime;
    auto local_date = [](time_t when) {
        struct tm local;
        char text[16];
        if (localtime_r(&when, &local) == nullptr) {
            return std::string("DD-MMM-YYYY");
        }
        snprintf(text, sizeof text, "%02d-%s-%04d", local.tm_mday, month_abbrev(local.tm_mon), local.tm_year + 1900);
        return std::string(text);
    };
    const time_t before = time(nullptr);
    enter(80);
    const time_t after = time(nullptr);
    const std::string stamped = g_ranking[0].date;
    EXPECT_TRUE(stamped == local_date(before) || stamped == local_date(after)) << stamped;
}

// The module's calendar hook in other time zones on chosen days, with no faked clock: each moment
// falls on another date there than in UTC (a day ahead, a day behind, summer time, a leap day).
TEST_F(SaveTest, TheLocalCalendarStampsTheDateOfTheZone) {
    struct Case {
        const char *zone;
        time_t when;
        const char *date;
    } cases[] = {
        {"Pacific/Kiritimati", 1980158400, "01-OCT-2032"}, // 2032-09-30 12:00 UTC, 14 hours ahead
        {"Pacific/Kiritimati", 1835344800, "29-FEB-2028"}, // 2028-02-28 10:00 UTC
        {"Pacific/Kiritimati", 1798759800, "01-JAN-2027"}, // 2026-12-31 23:30 UTC: a year ahead
        {"America/St_Johns", 1867024800, "28-FEB-2029"},   // 2029-03-01 02:00 UTC, 3:30 behind
        {"America/St_Johns", 1909104300, "01-JUL-2030"},   // 2030-07-01 02:45 UTC: 2:30 behind in summer
        {"UTC", 2147483648, "19-JAN-2038"},                // past the 32-bit second count
    };
    const char *old_zone = getenv("TZ");
    const std::string saved_zone = old_zone ? old_zone : "";
    static time_t moment;
    g_save_clock = [](time_t *out) {
        if (out != nullptr) {
            *out = moment;
        }
        return moment;
    };
    g_save_localtime = localtime;
    uint32_t score = 200;
    for (const Case &c : cases) {
        ASSERT_TRUE(std::filesystem::exists(std::string("/usr/share/zoneinfo/") + c.zone))
            << c.zone << " is missing: the time zone data (tzdata) is needed";
        setenv("TZ", c.zone, 1);
        tzset();
        moment = c.when;
        enter(score++);
        EXPECT_STREQ(g_ranking[0].date, c.date) << c.zone << " at " << (long long)c.when;
    }
    if (old_zone) {
        setenv("TZ", saved_zone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(SaveTest, ExtremeCalendarValuesStillFitTheDateField) {
    // Each row is the full text cut to 11 characters and a NUL.
    struct Case {
        int mday, year;
        const char *date;
    } cases[] = {
        {1, 8100, "01-SPT-1000"},       // year 10000
        {31, INT32_MAX, "31-SPT-2147"}, // the year count at its limit, plus 1900
        {-5, INT32_MIN, "-5-SPT--214"},
    };
    uint32_t score = 100;
    for (const Case &c : cases) {
        g_fake_tm.tm_mday = c.mday;
        g_fake_tm.tm_year = c.year;
        enter(score++);
        EXPECT_STREQ(g_ranking[0].date, c.date) << c.year;
    }
}

TEST_F(SaveTest, SettingsAreWrittenWholeEveryTime) {
    load_saved_data();
    save_config();
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string("\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0", 16));
    g_config = Config{1, 1, 0, 1};
    save_config();
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string("\1\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0", 16));
}

// The working directory cannot take a new file. As root, permissions do not
// stop a write, so no file descriptor is left to open one instead.
struct UnwritableDirectory {
    struct rlimit old_files;
    UnwritableDirectory() {
        getrlimit(RLIMIT_NOFILE, &old_files);
        if (geteuid() == 0) {
            struct rlimit none = old_files;
            none.rlim_cur = (rlim_t)lowest_free_descriptor();
            setrlimit(RLIMIT_NOFILE, &none);
        } else {
            chmod(".", 0500);
        }
    }
    ~UnwritableDirectory() {
        setrlimit(RLIMIT_NOFILE, &old_files);
        chmod(".", 0700);
    }
    static int lowest_free_descriptor(void) {
        int fd = dup(0);
        close(fd);
        return fd;
    }
};

// The names in the working directory, sorted.
static std::vector<std::string> directory_names(void) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveTest, AnUnwritableDirectoryKeepsTheOldFilesAndTheRecordsInMemory) {
    std::string saved = ranking_bytes({70});
    write_file("SCORE.DAT", saved);
    write_file("CONFIG.DAT", std::string(16, '\0'));
    load_saved_data();
    g_score = 80;
    g_level = 3;
    g_config.guide = 1;
    {
        // Only the module's own calls while no descriptor is free: the sanitizers' checks of a
        // member call need one.
        UnwritableDirectory unwritable;
        record_score();
        save_config();
    }

    EXPECT_EQ(g_ranking[0].score, 80u);
    EXPECT_EQ(g_ranking[1].score, 70u);
    EXPECT_EQ(read_file("SCORE.DAT"), saved);
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string(16, '\0'));
}

TEST_F(SaveTest, AWriteCutShortLeavesTheOldFileIntact) {
    std::string saved = ranking_bytes({70, 60, 50});
    write_file("SCORE.DAT", saved);
    load_saved_data();

    // A file size limit makes the write fail part-way, as a full disk would.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 100;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    enter(1000);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(read_file("SCORE.DAT"), saved);
    EXPECT_EQ(directory_names(), std::vector<std::string>{"SCORE.DAT"}); // no temporary file left
    EXPECT_EQ(g_ranking[0].score, 1000u);

    // The next successful write replaces the file whole.
    enter(2000);
    EXPECT_EQ(read_file("SCORE.DAT"), std::string((const char *)g_ranking, sizeof g_ranking));
}

// Whatever lies under a temporary file's name is left alone: a file, or a link
// to a file elsewhere, is neither opened nor written through.
TEST_F(SaveTest, LeftoverFilesAndLinksAtTemporaryNamesAreNeverWrittenThrough) {
    ScratchDir elsewhere("talven-victim");
    ASSERT_TRUE(elsewhere.made());
    const std::string victim = elsewhere.path() + "/victim";
    FILE *f = fopen(victim.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("keep me", f);
    fclose(f);
    const std::string mine = std::to_string((long)getpid());
    for (const char *name : {"SCORE.DAT", "CONFIG.DAT"}) {
        ASSERT_EQ(symlink(victim.c_str(), (std::string(name) + ".tmp").c_str()), 0);
        ASSERT_EQ(symlink(victim.c_str(), (std::string(name) + "." + mine + "-0.tmp").c_str()), 0);
    }
    write_file(("SCORE.DAT." + mine + "-1.tmp").c_str(), "stale");

    enter(90);
    g_config = Config{1, 0, 1, 0};
    save_config();

    EXPECT_EQ(read_file("SCORE.DAT"), std::string((const char *)g_ranking, sizeof g_ranking));
    EXPECT_EQ(read_file("CONFIG.DAT"), std::string("\1\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0", 16));
    std::string kept;
    f = fopen(victim.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    kept.assign(text, fread(text, 1, sizeof text, f));
    fclose(f);
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(read_file(("SCORE.DAT." + mine + "-1.tmp").c_str()), "stale");
}

// A pipe or a device under a saved file's name is passed over at start, as a
// missing file is, instead of holding the start for ever.
TEST_F(SaveTest, APipeUnderASavedFilesNameIsPassedOverAtStart) {
    ASSERT_EQ(mkfifo("SCORE.DAT", 0600), 0);
    ASSERT_EQ(mkfifo("CONFIG.DAT", 0600), 0);
    load_saved_data();
    EXPECT_EQ(g_hiscore, 0u);
    EXPECT_EQ(g_config.guide, 1); // the defaults of a file that is not there
}

// Another program sharing the folder ranks a game while this one plays: both rows stay.
TEST_F(SaveTest, RowsEnteredMeanwhileByAnotherProgramAreKept) {
    write_file("SCORE.DAT", ranking_bytes({900, 500}));
    load_saved_data();
    write_file("SCORE.DAT", ranking_bytes({900, 700, 500})); // the other program's game
    enter(600);
    EXPECT_EQ(g_ranking[0].score, 900u);
    EXPECT_EQ(g_ranking[1].score, 700u);
    EXPECT_EQ(g_ranking[2].score, 600u);
    EXPECT_EQ(g_ranking[3].score, 500u);
    EXPECT_EQ(read_file("SCORE.DAT"), std::string((const char *)g_ranking, sizeof g_ranking));
}

// The module's state as a save state or a kept game holds it, for going back to.
struct HeldState {
    RankEntry ranking[RANK_ROWS];
    uint32_t loops, began;
    void hold() {
        std::memcpy(ranking, g_ranking, sizeof ranking);
        loops = g_loops;
        began = g_battle_began;
    }
    void restore() const {
        std::memcpy(g_ranking, ranking, sizeof ranking);
        g_loops = loops;
        g_battle_began = began;
    }
};

// A battle that ends again (a state restored before its end, frames run twice) replaces its own
// row; a battle begun after a state from before an earlier one is a game of its own.
TEST_F(SaveTest, ABattleEndingAgainReplacesItsRowAndANewBattleAddsOne) {
    struct Case {
        const char *name;
        bool restore_before_start; // else restored within the battle
        uint32_t first, second;
        std::vector<uint32_t> rows;
    };
    const Case cases[] = {
        {"the same end again", false, 300, 300, {900, 300}},
        {"a better end", false, 300, 800, {900, 800}},
        {"a worse end", false, 300, 100, {900, 100}},
        {"an end below the ranking", false, 300, 0, {900, 0}},
        {"a new battle", true, 300, 200, {900, 300, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_file("SCORE.DAT", ranking_bytes({900}));
        load_saved_data();
        HeldState before_start, in_battle;
        before_start.hold();
        g_loops += 100;
        note_battle_start();
        g_loops += 2000;
        in_battle.hold();
        g_score = c.first;
        record_score();
        (c.restore_before_start ? before_start : in_battle).restore();
        if (c.restore_before_start) {
            g_loops += 300;
            note_battle_start();
        }
        g_score = c.second;
        record_score();
        std::vector<uint32_t> rows;
        for (size_t i = 0; i < c.rows.size(); i++)
            rows.push_back(g_ranking[i].score);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(g_ranking[c.rows.size()].score, 0u);
        EXPECT_EQ(read_file("SCORE.DAT"), std::string((const char *)g_ranking, sizeof g_ranking));
    }
}

// Temporary files of saves whose program was killed go when the folder is next used; those of a
// living program, and every other name, stay.
TEST_F(SaveTest, KilledProgramsTemporaryFilesAreRemovedAtStart) {
    const pid_t gone = gone_process_id();
    ASSERT_GT(gone, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    const std::vector<std::string> removed = {"SCORE.DAT." + dead + "-0.tmp", "CONFIG.DAT." + dead + "-12.tmp"};
    const std::vector<std::string> kept = {"SCORE.DAT." + alive + "-0.tmp",
                                           "SCORE.DAT." + dead + "-0.tmp.old",
                                           "SCORE.DAT.x" + dead + "-0.tmp",
                                           "OTHER.DAT." + dead + "-0.tmp",
                                           "SCORE.DAT." + dead + ".tmp"};
    for (const std::string &name : removed)
        write_file(name.c_str(), "part");
    for (const std::string &name : kept)
        write_file(name.c_str(), "part");
    load_saved_data();
    for (const std::string &name : removed)
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
}
