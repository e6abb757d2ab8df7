// The sound choice that opens every run: OFF mutes the host, ON unmutes it.
#include "game/draw/text.h"
#include "game/front/front.h"
#include "game/front/tap.h"
#include "game/host/zol.h"
#include "game/save/save.h"

// One button of the choice: its outer outline's sides (the inner one and the fill
// stand 2 and 3 pixels inside) and what a tap on it sets.
struct SoundButton {
    int32_t x1, x2; // outer outline, left and right
    int32_t mute;   // passed to zol_setmute
    int32_t sound;  // stored in the sound setting
};

static const SoundButton SOUND_BUTTONS[2] = {
    {76, 114, 1, 0},  // OFF
    {124, 162, 0, 1}, // ON
};

constexpr int32_t SOUND_BOX_TOP = 162;
constexpr int32_t SOUND_BOX_BOTTOM = 192;

int32_t scene_sound_select(void) {
    TouchState t;
    int32_t tap = read_tap(&g_sound_touch, &t, TAP_FORM_A);
    put_text(72, 130, "SELECT SOUND");
    for (const SoundButton &b : SOUND_BUTTONS) {
        zol_boxSP(b.x1 + 2, SOUND_BOX_TOP + 2, b.x2 - 2, SOUND_BOX_BOTTOM - 2, 108);
        zol_boxSP(b.x1, SOUND_BOX_TOP, b.x2, SOUND_BOX_BOTTOM, 104);
    }
    if (t.pressed != 0 || tap) {
        for (const SoundButton &b : SOUND_BUTTONS) {
            if (!hit_box(&t, b.x1, SOUND_BOX_TOP, b.x2, SOUND_BOX_BOTTOM)) {
                continue;
            }
            zol_boxfSP(b.x1 + 3, SOUND_BOX_TOP + 3, b.x2 - 3, SOUND_BOX_BOTTOM - 3, 15);
            if (tap) {
                zol_setmute(b.mute);
                g_config.sound = b.sound;
                g_scene += 1;
            }
        }
    }
    put_text(84, 174, "OFF");
    put_text(136, 174, "ON");
    return 0;
}
