// The configuration screen: four settings switched by tapping the unselected value, and RETURN.
#include <string.h>

#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/draw/text.h"
#include "game/front/front.h"
#include "game/front/tap.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/state/arith.h"

constexpr int32_t CONFIG_ROWS = 4;
constexpr int32_t ROW_TOP = 50; // row 0's band; each next row 40 lower
constexpr int32_t ROW_BOTTOM = 77;
constexpr int32_t ROW_PITCH = 40;
constexpr int32_t VALUE_LEFT = 124; // selection frame of value 0; value 1 is 60 further right
constexpr int32_t VALUE_RIGHT = 173;
constexpr int32_t VALUE_PITCH = 60;

// One row of settings: where its labels stand and the value it changes.
struct ConfigRow {
    const char *label;
    const char *off_label;
    int32_t off_x;
    const char *on_label;
    int32_t on_x;
    int32_t *value;
    int32_t mutes_host; // the sound row: off mutes silently, on unmutes before effect 1
};

static const ConfigRow CONFIG_ROW_TABLE[CONFIG_ROWS] = {
    {"SOUND", "OFF", 138, "ON", 202, &g_config.sound, 1},
    {"INPUT", "POINT", 130, "SLIDE", 190, &g_config.input, 0},
    {"GUIDE", "OFF", 138, "ON", 202, &g_config.guide, 0},
    {"QUICK RETRY", "OFF", 138, "ON", 202, &g_config.quick_retry, 0},
};

// The screen hit box, while the panel is touched (the tap frame counts as touched).
static int32_t touch_within(const TouchState *t, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return t->pressed != 0 && hit_box(t, left, top, right, bottom);
}

static void draw_config_background(void) {
    fill_background();
    put_text_bg(52, 20, "- CONFIGURATION -");
    for (int32_t k = 0; k < CONFIG_ROWS; k++) {
        const ConfigRow &row = CONFIG_ROW_TABLE[k];
        int32_t y = 60 + ROW_PITCH * k;
        put_text_bg(10, y, "%s", row.label);
        put_text_bg(row.off_x, y, "%s", row.off_label);
        put_text_bg(row.on_x, y, "%s", row.on_label);
    }
    zol_boxfBG(60, 278, 180, 310, 8);
    zol_boxBG(60, 278, 180, 310, 55);
    put_text_bg(97, 291, "RETURN");
}

static void set_config_value(const ConfigRow &row, int32_t v) {
    *row.value = v;
    if (row.mutes_host) {
        zol_setmute(v == 0);
        if (v == 0) {
            return;
        }
    }
    zol_eff(ZOL_EFF_TICK);
}

static void update_config_row(int32_t k, const TouchState *t, int32_t tap) {
    int32_t v = *CONFIG_ROW_TABLE[k].value;
    int32_t top = ROW_TOP + ROW_PITCH * k;
    int32_t bottom = ROW_BOTTOM + ROW_PITCH * k;
    // A value other than 0 or 1 from CONFIG.DAT puts the frame off both labels.
    int32_t shift = wrap_mul(VALUE_PITCH, v);
    zol_boxSP(wrap_add(VALUE_LEFT, shift), top, wrap_add(VALUE_RIGHT, shift), bottom, 111);
    int32_t other = v == 0 ? VALUE_PITCH : 0;
    if (tap && touch_within(t, VALUE_LEFT + other, top, VALUE_RIGHT + other, bottom)) {
        set_config_value(CONFIG_ROW_TABLE[k], v == 0 ? 1 : 0);
    }
}

int32_t scene_config(void) {
    TouchState t;
    int32_t tap = read_tap(&g_config_touch, &t, TAP_FORM_B);
    if (g_frame == 0) {
        draw_config_background();
        g_frame = 1;
    }
    for (int32_t k = 0; k < CONFIG_ROWS; k++) {
        update_config_row(k, &t, tap);
    }
    if (touch_within(&t, 60, 278, 180, 310)) {
        zol_boxfSP(60, 278, 180, 310, 15);
        zol_boxSP(60, 278, 180, 310, 63);
        put_text(97, 291, "RETURN");
        if (tap) {
            save_config();
            memset(&g_config_touch, 0, sizeof g_config_touch);
            zol_eff(ZOL_EFF_MENU_BACK);
            g_scene = SCENE_TITLE_STILL;
        }
    }
    return 0;
}
