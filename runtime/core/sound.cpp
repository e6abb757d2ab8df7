// Sound requests: recorded, remembered (mute) and passed on to the sound hook.
#include "game/host/zol.h"
#include "runtime/core/core_state.h"

void rt_set_sound(const RtSound *sound) { g_core.sound = sound ? *sound : RtSound{}; }

int32_t rt_muted(void) { return g_core.muted; }

// Effect numbers are passed on unchecked; the audio layer ignores unknown ones.
extern "C" void zol_eff(int32_t n) {
    if (!core_output(RT_OP_EFF, n)) {
        return;
    }
    if (g_core.sound.eff) {
        g_core.sound.eff(g_core.sound.user, n);
    }
}

extern "C" void zol_effstopA(void) {
    if (!core_output(RT_OP_EFFSTOPA)) {
        return;
    }
    if (g_core.sound.stop_all) {
        g_core.sound.stop_all(g_core.sound.user);
    }
}

extern "C" void zol_bstop(void) {
    if (!core_output(RT_OP_BSTOP)) {
        return;
    }
    if (g_core.sound.stop_music) {
        g_core.sound.stop_music(g_core.sound.user);
    }
}

extern "C" void zol_setmute(int32_t m) {
    if (!core_output(RT_OP_SETMUTE, m)) {
        return;
    }
    g_core.muted = m != 0;
    if (g_core.sound.set_mute) {
        g_core.sound.set_mute(g_core.sound.user, g_core.muted);
    }
}
