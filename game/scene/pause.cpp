// The pause overlay: RESUME, RESET and EXIT over a dimmed screen.
#include "game/scene/pause.h"
#include "game/battle/battle.h"
#include "game/draw/text.h"
#include "game/front/tap.h"
#include "game/host/zol.h"

// Draws the pause panel and its three bars, and acts on the bar a tap lands on. The reading saved
// here between calls is what lets a release be told from no touch at all. Labels go on last, over
// the bars.
TouchState g_pause_touch;

enum PauseChoice : int32_t { PAUSE_RESUME = 0, PAUSE_RESET = 1, PAUSE_EXIT = 2 };

static void draw_pause_bar(int32_t i, int32_t lit) {
    int32_t top = 142 + 24 * i;
    // Loses one every two rows: 63 down to 55 when lit, 15 down to 7 otherwise.
    int32_t brightest = lit ? 63 : 15;
    for (int32_t j = 0; j < 18; j++) {
        zol_lineSP(90, top + j, 148, top + j, brightest - j / 2);
    }
}

static void reset_to_attract(void) {
    zol_setPause(0);
    // In the sound selection, scene, battle and score stay as they are.
    if (g_scene != SCENE_SOUND_SELECT) {
        reset_battle();
        g_scene = SCENE_ATTRACT_START;
        g_score = 0;
    }
    zol_effstopA();
}

int32_t zol_pause(void) {
    TouchState t;
    int32_t tap = read_tap(&g_pause_touch, &t, TAP_FORM_A);

    zol_boxfSP(0, 0, ZOL_SCREEN_W, ZOL_SCREEN_H, 6);
    zol_boxfSP(80, 120, 160, 216, 120);
    zol_boxSP(80, 120, 160, 216, 110);
    zol_boxSP(78, 118, 162, 218, 105);
    put_text(84, 124, "- PAUSE -");

    for (int32_t i = PAUSE_RESUME; i <= PAUSE_EXIT; i++) {
        // pressed is 0 on the tap frame, so tap must count as well.
        int32_t touched = (t.pressed != 0 || tap) && hit_box(&t, 90, 142 + 24 * i, 148, 159 + 24 * i);
        draw_pause_bar(i, touched);
        if (!touched || !tap) {
            continue;
        }
        if (i == PAUSE_RESUME) {
            zol_setPause(0);
        } else if (i == PAUSE_RESET) {
            reset_to_attract();
        } else {
            // Leaves at once, before the labels are drawn.
            return -1;
        }
    }

    put_text(96, 148, "RESUME");
    put_text(100, 172, "RESET");
    put_text(104, 196, "EXIT");
    return 0;
}
