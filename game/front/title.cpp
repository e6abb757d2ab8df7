// The title: its one-frame setup, the 331-frame title into the demo play, the still title.
#include <string.h>

#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/draw/text.h"
#include "game/front/front.h"
#include "game/host/zol.h"

// Runs the title as scene functions. Setup clears the frame count and the bubbles, then hands on
// to the animated title, which wipes in, blinks its prompt and wipes out into the battle scene.
// The still form draws once into the background, then gives way to the menu.
constexpr int32_t TITLE_WIPE_IN_FRAMES = 31;
constexpr int32_t TITLE_WIPE_OUT_FRAME = 300;
constexpr int32_t WIPE_LAST_STEP = 31;

int32_t scene_title_setup(void) {
    fill_background();
    g_frame = 0;
    memset(g_bubbles, 0, sizeof g_bubbles);
    g_bubble_next = 0;
    zol_rands();
    // Relies on scene_title standing next in the scene table.
    g_scene += 1;
    return 0;
}

int32_t scene_title(void) {
    g_frame += 1;
    update_bubbles();
    zol_putSP(0, 0, 112, 152, 72, 44, 48);
    put_text(80, 122, "- TALVEN -");
    put_text(16, 300, "%s", CREDIT_LINE_BOTTOM);
    put_text(16, 290, "%s", CREDIT_LINE_TOP);
    // Shown for 16 frames, hidden for 16: frames 16 to 31 are blank.
    if (g_frame % 32 < 16) {
        put_text(64, 200, "TOUCH TO START");
    }
    if (g_frame >= TITLE_WIPE_OUT_FRAME) {
        int32_t step = g_frame - TITLE_WIPE_OUT_FRAME;
        draw_wipe(step);
        if (step == WIPE_LAST_STEP) {
            // Into the demo play: g_attract stays set.
            draw_backdrop();
            // Clears g_frame too, as it lives in the battle block.
            reset_battle();
            g_scene = SCENE_BATTLE;
            draw_status();
            return 0;
        }
    }
    if (g_frame < TITLE_WIPE_IN_FRAMES) {
        // Step 30 on frame 1, down to 1 on frame 30.
        draw_wipe(TITLE_WIPE_IN_FRAMES - g_frame);
    }
    draw_status();
    spawn_bubble();
    return 0;
}

int32_t scene_title_still(void) {
    fill_background();
    zol_putBG2(0, 0, 112, 152, 72, 44, 48);
    put_text_bg(80, 122, "- TALVEN -");
    put_text_bg(16, 300, "%s", CREDIT_LINE_BOTTOM);
    put_text_bg(16, 290, "%s", CREDIT_LINE_TOP);
    draw_status();
    g_scene += 1;
    return 0;
}
