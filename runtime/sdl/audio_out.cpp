// SDL audio output for the desktop player, fed by the effect mixer.
#include "runtime/sdl/audio_out.h"
#include <SDL.h>
#include <stdio.h>
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/quiet_stderr.h"

// About 23 ms of sound per callback at 44.1 kHz: short enough that an effect starts with its
// frame, long enough not to starve on a busy machine.
constexpr Uint16 AUDIO_OUT_SAMPLES = 1024;

struct AudioOut {
    SDL_AudioDeviceID device;
    AudioMixer mixer;
    int32_t level; // per cent of the mixer's output that is heard
};

static AudioOut g_audio_out{0, {}, 100};

static void render_callback(void *user, Uint8 *stream, int len) {
    AudioOut *out = static_cast<AudioOut *>(user);
    int16_t *samples = reinterpret_cast<int16_t *>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    // The mixer runs even when nothing is heard, so voices end on time as they would.
    audio_render(&out->mixer, samples, count);
    if (out->level >= 100)
        return;
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(samples[i] * out->level / 100);
}

void audio_out_set_level(int32_t percent) {
    const int32_t level = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (g_audio_out.device == 0) {
        g_audio_out.level = level;
        return;
    }
    SDL_LockAudioDevice(g_audio_out.device);
    g_audio_out.level = level;
    SDL_UnlockAudioDevice(g_audio_out.device);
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

static int32_t open_device(char *message, size_t size) {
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
    SDL_PauseAudioDevice(g_audio_out.device, 0);
    return 1;
}

int32_t audio_out_open(char *message, size_t size) {
    // Without a sound card the sound libraries print screens of their own; the reason is in
    // SDL's error, said in one line below.
    QuietStderr quiet;
    quiet_begin(&quiet);
    const int32_t opened = open_device(message, size);
    quiet_end(&quiet);
    return opened;
}

const RtSound *audio_out_sound(void) {
    // Music never plays, so stopping it is nothing for the mixer to do.
    static const RtSound sound{&g_audio_out, locked_eff, locked_stop_all, nullptr, locked_set_mute};
    return g_audio_out.device != 0 ? &sound : nullptr;
}

void audio_out_close(void) {
    if (g_audio_out.device == 0)
        return;
    rt_set_sound(nullptr);
    SDL_CloseAudioDevice(g_audio_out.device);
    g_audio_out.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
