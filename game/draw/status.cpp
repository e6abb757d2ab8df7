// The status line: score, high score and level across the top of the screen.
#include "game/draw/text.h"
#include "game/state/state.h"

void draw_status(void) {
    if (g_score > SCORE_MAX) {
        g_score = SCORE_MAX;
    }
    if (g_hiscore < g_score) {
        g_hiscore = g_score;
    }
    // Unsigned conversions: a high score read from SCORE.DAT may exceed the
    // signed range and must still print as its own digits.
    put_text(8, 3, "SC%8u0 HI%8u0 LV%2d", g_score, g_hiscore, g_level + 1);
}
