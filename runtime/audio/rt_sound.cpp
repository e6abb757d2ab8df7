// The runtime core's sound calls routed to a mixer; music is never played, so stopping it does nothing.
#include "runtime/audio/audio.h"

static void on_eff(void *user, int32_t n) { audio_play(static_cast<AudioMixer *>(user), n); }
static void on_stop_all(void *user) { audio_stop_all(static_cast<AudioMixer *>(user)); }
static void on_set_mute(void *user, int32_t m) { audio_set_mute(static_cast<AudioMixer *>(user), m); }

RtSound audio_rt_sound(AudioMixer *mixer) {
    RtSound sound = {};
    sound.user = mixer;
    sound.eff = on_eff;
    sound.stop_all = on_stop_all;
    sound.stop_music = nullptr;
    sound.set_mute = on_set_mute;
    return sound;
}
