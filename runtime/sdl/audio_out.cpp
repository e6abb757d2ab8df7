// SDL audio output for the desktop player, fed by the effect mixer.
#include "runtime/sdl/audio_out.h"
#include <SDL.h>
#include <stdio.h>
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"

// About 23 ms of sound per callback at 44.1 kHz: short enough that an effect starts with its
// frame, long enough not to starve on a busy machine.
constexpr Uint16 AUDIO_OUT_SAMPLES = 1024;

struct AudioOut {
    SDL_AudioDeviceID device;
    AudioMixer mixer;
};

static AudioOut g_audio_out;

static void render_callback(void *user, Uint8 *stream, int len) {
    AudioOut *out = static_cast<AudioOut *>(user);
    audio_render(&out->mixer, reinterpret_cast<int16_t *>(stream), len / static_cast<int>(sizeof(int16_t)));
}

// The game's sound calls, made on the main thread; SDL holds the device lock while the
// callback runs, so taking it here keeps the mixer consistent.
static void locked_eff(void *user, int32_t n) {
    AudioOut *out = static_cast<AudioOut *>(user);
    SDL_LockAudioDevice(out->device);
    audio_play(&out->mixer, n);
    SDL_UnlockAudioDevice(out->device);
}

static void locked_stop_all(void *user) {
    AudioOut *out = static_cast<AudioOut *>(user);
    SDL_LockAudioDevice(out->device);
    audio_stop_all(&out->mixer);
    SDL_UnlockAudioDevice(out->device);
}

static void locked_set_mute(void *user, int32_t muted) {
    AudioOut *out = static_cast<AudioOut *>(user);
    SDL_LockAudioDevice(out->device);
    audio_set_mute(&out->mixer, muted);
    SDL_UnlockAudioDevice(out->device);
}

int32_t audio_out_open(char *message, size_t size) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        snprintf(message, size, "no sound: %s", SDL_GetError());
        return 0;
    }
    audio_reset(&g_audio_out.mixer);
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AUDIO_OUT_SAMPLES;
    want.callback = render_callback;
    want.userdata = &g_audio_out;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts when the device wants another format.
    g_audio_out.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_audio_out.device == 0) {
        snprintf(message, size, "no sound: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // Music never plays, so stopping it is nothing for the mixer to do.
    static const RtSound sound{&g_audio_out, locked_eff, locked_stop_all, nullptr, locked_set_mute};
    rt_set_sound(&sound);
    SDL_PauseAudioDevice(g_audio_out.device, 0);
    return 1;
}

void audio_out_close(void) {
    if (g_audio_out.device == 0) return;
    rt_set_sound(nullptr);
    SDL_CloseAudioDevice(g_audio_out.device);
    g_audio_out.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
