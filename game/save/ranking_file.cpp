// The local ranking: entering a finished game's score with its date stamp.
#include <stdio.h>
#include <string.h>
#include "game/save/save.h"
#include "game/save/save_file.h"

RankEntry g_ranking[RANK_ROWS];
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

void record_score(void) {
    int32_t i = 0;
    while (i < RANK_ROWS && g_ranking[i].score > g_score) {
        i++;
    }
    if (i == RANK_ROWS) {
        return;
    }
    if (i < RANK_ROWS - 1) {
        memmove(&g_ranking[i + 1], &g_ranking[i], (size_t)(RANK_ROWS - 1 - i) * sizeof(RankEntry));
    }
    g_ranking[i].score = g_score;
    g_ranking[i].level = g_level;
    stamp_date(&g_ranking[i]);
    write_whole_file(SCORE_FILE, g_ranking, sizeof g_ranking);
}
