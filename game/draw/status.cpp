// The status line: score, high score and level across the top of the screen.
#include "game/draw/text.h"
#include "game/state/arith.h"
#include "game/state/state.h"

// n in decimal, right-aligned in width columns, as the formatted printing of %*d writes it. The
// line is drawn every frame, and its three numbers take far less work this way.
static char *write_number(char *out, int64_t n, int32_t width) {
    char digits[24];
    int32_t len = 0;
    uint64_t m = n < 0 ? 0 - (uint64_t)n : (uint64_t)n;
    do {
        digits[len++] = (char)('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) {
        digits[len++] = '-';
    }
    for (int32_t i = len; i < width; i++) {
        *out++ = ' ';
    }
    while (len > 0) {
        *out++ = digits[--len];
    }
    return out;
}

static char *write_chars(char *out, const char *text) {
    while (*text != 0) {
        *out++ = *text++;
    }
    return out;
}

// The line as last built and the numbers it shows: it is drawn every frame, and they rarely change.
struct StatusLine {
    int32_t built;
    uint32_t score, hiscore;
    int32_t level;
    char text[64];
};
static StatusLine g_status_line;

// "SC%8u0 HI%8u0 LV%2d" of the score, the high score and the level shown. The scores are unsigned:
// a high score read from SCORE.DAT may exceed the signed range and must still print as its own digits.
static void build_status_line(StatusLine *line) {
    line->built = 1;
    line->score = g_score;
    line->hiscore = g_hiscore;
    line->level = g_level;
    char *end = write_chars(line->text, "SC");
    end = write_number(end, g_score, 8);
    end = write_chars(end, "0 HI");
    end = write_number(end, g_hiscore, 8);
    end = write_chars(end, "0 LV");
    end = write_number(end, wrap_add(g_level, 1), 2);
    *end = 0;
}

void draw_status(void) {
    if (g_score > SCORE_MAX) {
        g_score = SCORE_MAX;
    }
    if (g_hiscore < g_score) {
        g_hiscore = g_score;
    }
    StatusLine *line = &g_status_line;
    if (!line->built || line->score != g_score || line->hiscore != g_hiscore || line->level != g_level) {
        build_status_line(line);
    }
    put_chars(8, 3, line->text);
}
