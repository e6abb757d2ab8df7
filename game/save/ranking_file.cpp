// The local ranking: entering a finished game's score with its date stamp.
#include <stdio.h>
#include <string.h>
#include "game/save/save.h"
#include "game/save/save_file.h"

RankEntry g_ranking[RANK_ROWS];
uint32_t g_battle_began;

// The rows this run of the module entered, by the moment their battle began. Kept out of the
// game's state on purpose: a restored state or frames run twice must not make them forgotten.
struct RankedBattle {
    uint32_t began;
    int32_t used;
    RankEntry row;
};
static RankedBattle g_ranked[RANK_ROWS];
static int32_t g_ranked_next;
time_t (*g_save_clock)(time_t *) = time;
struct tm *(*g_save_localtime)(const time_t *) = localtime;

static void stamp_date(RankEntry *row) {
    time_t now = g_save_clock(nullptr);
    const struct tm *local = g_save_localtime(&now);
    if (local == nullptr) {
        memcpy(row->date, "DD-MMM-YYYY", 12);
        return;
    }
    // Formatted at full width, then cut to the field: a year past 9999 cannot overrun it.
    // The year is counted in 64 bits: the calendar's count can lie within 1900 of the int limit.
    char text[64];
    snprintf(text,
             sizeof text,
             "%02d-%s-%04lld",
             local->tm_mday,
             month_abbrev(local->tm_mon),
             (long long)local->tm_year + 1900);
    memcpy(row->date, text, 11);
    row->date[11] = '\0';
}

// The first row whose score is not above score (both unsigned); RANK_ROWS when every row is.
static int32_t insertion_row(const RankEntry *rows, uint32_t score) {
    int32_t i = 0;
    while (i < RANK_ROWS && rows[i].score > score) {
        i++;
    }
    return i;
}

// Takes out the first row equal to row, moving the rows below it up; returns 1 when one was there.
static int32_t drop_row(RankEntry *rows, const RankEntry *row) {
    for (int32_t i = 0; i < RANK_ROWS; i++) {
        if (memcmp(&rows[i], row, sizeof *row) == 0) {
            memmove(&rows[i], &rows[i + 1], (size_t)(RANK_ROWS - 1 - i) * sizeof(RankEntry));
            rows[RANK_ROWS - 1] = RankEntry{};
            return 1;
        }
    }
    return 0;
}

void note_battle_start(void) { g_battle_began = g_loops; }

// The battle's slot in the ledger: the one it already has, or the next one taken in turn.
static RankedBattle *ledger_slot(uint32_t began, int32_t *found) {
    for (RankedBattle &b : g_ranked) {
        if (b.used && b.began == began) {
            *found = 1;
            return &b;
        }
    }
    *found = 0;
    RankedBattle *slot = &g_ranked[g_ranked_next];
    g_ranked_next = (g_ranked_next + 1) % RANK_ROWS;
    return slot;
}

void forget_ranked_battles(void) {
    memset(g_ranked, 0, sizeof g_ranked);
    g_ranked_next = 0;
}

// The row enters the ranking as it stands on disk now, read again under the file's lock, so
// that every program sharing the folder keeps the rows the others entered meanwhile. Alone, the
// file holds what the ranking in memory holds and the result is the plain insertion.
void record_score(void) {
    const int32_t lock = lock_saved_file();
    RankEntry rows[RANK_ROWS];
    memcpy(rows, g_ranking, sizeof rows);
    reread_file_start(SCORE_FILE, rows, sizeof rows);
    int32_t known = 0;
    RankedBattle *battle = ledger_slot(g_battle_began, &known);
    const int32_t dropped = known && drop_row(rows, &battle->row);
    const int32_t i = insertion_row(rows, g_score);
    if (i < RANK_ROWS) {
        if (i < RANK_ROWS - 1) {
            memmove(&rows[i + 1], &rows[i], (size_t)(RANK_ROWS - 1 - i) * sizeof(RankEntry));
        }
        rows[i].score = g_score;
        rows[i].level = g_level;
        stamp_date(&rows[i]);
        *battle = RankedBattle{g_battle_began, 1, rows[i]};
    } else if (known) {
        battle->used = 0;
    }
    memcpy(g_ranking, rows, sizeof rows);
    if (i < RANK_ROWS || dropped) {
        write_whole_file(SCORE_FILE, g_ranking, sizeof g_ranking);
    }
    unlock_saved_file(lock);
}
