// The main menu: GAME START, LOCAL RANKING and CONFIGURATION over the title.
#include <string.h>

#include "game/battle/battle.h"
#include "game/draw/text.h"
#include "game/front/front.h"
#include "game/front/tap.h"
#include "game/host/zol.h"

// Draws the menu buttons and runs the action of the one tapped. Each frame scene_menu reads the
// touch once, lights the button under it and, on a tap, calls the MENU_ACTIONS entry of the same
// index. That action sets g_scene and zeroes g_frame for the next screen.
constexpr int32_t MENU_BUTTONS = 3;
constexpr int32_t MENU_LEFT = 50;
constexpr int32_t MENU_RIGHT = 190;
constexpr int32_t MENU_TOP = 150; // button 0; each next one 40 lower
constexpr int32_t MENU_HEIGHT = 32;
constexpr int32_t MENU_PITCH = 40;
constexpr int32_t MENU_BANDS = 8;
// Eight bands of 4 fill MENU_HEIGHT exactly, so these three values change together.
constexpr int32_t MENU_BAND_HEIGHT = 4;

static void start_game(void) {
    zol_eff(ZOL_EFF_GAME_START);
    reset_battle();
    g_frame = 0;
    g_scene = SCENE_GET_READY;
}

static void open_ranking(void) {
    zol_eff(ZOL_EFF_MENU_CHOICE);
    // scene_ranking paints its background and clears its saved touch only at frame 0.
    g_frame = 0;
    g_scene = SCENE_RANKING;
}

static void open_config(void) {
    zol_eff(ZOL_EFF_MENU_CHOICE);
    g_frame = 0;
    g_scene = SCENE_CONFIG;
}

using MenuAction = void (*)(void);

// Same order as the labels in scene_menu, top to bottom.
static const MenuAction MENU_ACTIONS[MENU_BUTTONS] = {start_game, open_ranking, open_config};

// Eight bands from top_color downwards, then the outline.
static void draw_menu_button(int32_t top, int32_t top_color, int32_t outline_color) {
    for (int32_t j = 0; j < MENU_BANDS; j++) {
        int32_t y = top + MENU_BAND_HEIGHT * j;
        // A top colour of 63 runs down to 56 in the last band.
        zol_boxfSP(MENU_LEFT, y, MENU_RIGHT, y + MENU_BAND_HEIGHT, top_color - j);
    }
    zol_boxSP(MENU_LEFT, top, MENU_RIGHT, top + MENU_HEIGHT, outline_color);
}

int32_t scene_menu(void) {
    TouchState t;
    int32_t tap = read_tap(&g_menu_touch, &t, TAP_FORM_B);
    for (int32_t i = 0; i < MENU_BUTTONS; i++) {
        int32_t top = MENU_TOP + MENU_PITCH * i;
        if (t.pressed != 0 && hit_box(&t, MENU_LEFT, top, MENU_RIGHT, top + MENU_HEIGHT)) {
            draw_menu_button(top, 63, 111);
            if (tap) {
                // Uses up the tap so that no later button in this loop can act on it.
                tap = 0;
                memset(&g_menu_touch, 0, sizeof g_menu_touch);
                MENU_ACTIONS[i]();
            }
        } else {
            draw_menu_button(top, 15, 56);
        }
    }
    // Labels come after the buttons, whose fill would otherwise cover them.
    put_text(80, 163, "GAME START");
    put_text(68, 203, "LOCAL RANKING");
    put_text(68, 243, "CONFIGURATION");
    draw_status();
    return 0;
}
