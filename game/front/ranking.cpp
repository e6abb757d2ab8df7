// The local ranking with the current score marked, the ranking screen and the result screen.
#include <string.h>

#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/draw/text.h"
#include "game/front/front.h"
#include "game/front/tap.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/state/arith.h"

constexpr int32_t RANK_ROW_PITCH = 16;
constexpr int32_t PROMPT_PERIOD = 40;
constexpr int32_t PROMPT_SHOWN = 20;

static void draw_rank_row(int32_t i) {
    RankEntry *row = &g_ranking[i];
    int32_t y = 45 + RANK_ROW_PITCH * i;
    if (row->score == 0) {
        put_text(4, y, "%2d.NO ENTRY", i + 1);
        return;
    }
    // A date read from SCORE.DAT need not end in a NUL: show 11 characters at most.
    row->date[11] = '\0';
    // Unsigned, like the status line: a score read from SCORE.DAT beyond the
    // signed range still shows as its own digits.
    put_text(4, y, "%2d.%8u0 %02d : %s", i + 1, row->score, wrap_add(row->level, 1), row->date);
}

// The ranking's saved touch is cleared after every tap, and when the ranking or result screen
// opens: a finger held down on the retry-ready screen (which ignores taps) must not carry over
// and lift as a tap on the next one.
static void clear_ranking_touch(void) { memset(&g_ranking_touch, 0, sizeof g_ranking_touch); }

int32_t draw_ranking(void) {
    TouchState t;
    int32_t tap = read_tap(&g_ranking_touch, &t, TAP_FORM_B);
    g_frame += 1;
    put_text(20, 25, "===== LOCAL RANKING =====");
    int32_t highlighted = 0;
    for (int32_t i = 0; i < RANK_ROWS; i++) {
        if (g_score != 0 && !highlighted && g_ranking[i].score == g_score) {
            int32_t top = 43 + RANK_ROW_PITCH * i;
            zol_boxfSP(3, top, 237, top + 10, 72);
            highlighted = 1;
        }
        draw_rank_row(i);
    }
    draw_status();
    if (tap) {
        clear_ranking_touch();
        return 1;
    }
    return 0;
}

int32_t scene_ranking(void) {
    if (g_frame == 0) {
        fill_background();
        clear_ranking_touch();
    }
    if (draw_ranking()) {
        zol_eff(ZOL_EFF_MENU_BACK);
        g_scene = SCENE_TITLE_STILL;
    }
    if (g_frame % PROMPT_PERIOD < PROMPT_SHOWN) {
        put_text(60, 303, "TOUCH TO RETURN");
    }
    return 0;
}

int32_t scene_result(void) {
    if (g_frame == 0) {
        zol_clear(5);
        clear_ranking_touch();
    }
    if (draw_ranking()) {
        reset_battle();
        if (g_config.quick_retry != 0) {
            zol_eff(ZOL_EFF_GAME_START);
            g_frame = 0;
            g_scene = SCENE_RETRY_READY;
        } else {
            g_scene = SCENE_ATTRACT_START;
        }
    }
    if (g_frame % PROMPT_PERIOD < PROMPT_SHOWN) {
        if (g_config.quick_retry != 0) {
            put_text(64, 303, "TOUCH TO RETRY");
        } else {
            put_text(60, 303, "TOUCH TO RETURN");
        }
    }
    return 0;
}
