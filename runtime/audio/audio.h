// Sound effects for the players: a mixer of synthesized voices behind the host's sound calls.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/core/runtime.h"

constexpr int32_t AUDIO_RATE = 44100;                               // mono, 16-bit samples
constexpr int32_t AUDIO_FRAME_SAMPLES = AUDIO_RATE / RT_FRAME_RATE; // one game frame: 735 samples
constexpr int32_t AUDIO_EFFECTS = ZOL_EFF_COUNT;                    // the effect numbers of the module's boundary
constexpr int32_t AUDIO_VOICES = 8;
constexpr int32_t AUDIO_LAYERS = 3;         // layers one effect may have
constexpr double AUDIO_LIMITER_KNEE = 0.75; // above this share of full scale the mix is bent softly

constexpr uint32_t AUDIO_CONTROL_SAMPLES = 32; // the pitch and filter are worked out exactly this often

struct LayerState {
    double phase;    // position in the wave's cycle, 0 to 1
    double filtered; // low-pass output
    uint16_t lfsr;   // noise generator, restarted with every start
    float noise;     // current noise level, -1 or 1
    // Between two control points the pitch steps by a constant ratio and the filter's
    // coefficient by a constant difference, from their exact values at the last point.
    uint32_t control_end; // the sample at which they are worked out again
    double pitch;         // cycles a sample, before the arpeggio's note
    double pitch_step;
    double filter; // low-pass coefficient
    double filter_step;
};

struct Voice {
    int32_t effect;  // -1 when free
    uint32_t pos;    // samples rendered since the start
    uint32_t length; // samples until the voice ends
    uint64_t order;  // start order, for stealing the oldest
    int32_t first;   // first row of the effect in kEffectLayers
    int32_t layers;
    double last; // the level of the last sample rendered
    LayerState state[AUDIO_LAYERS];
};

// All mixer state; zero-initialise it with audio_reset before use. Not
// thread-safe: a player that renders on an audio thread holds its lock
// around every call.
struct AudioMixer {
    Voice voices[AUDIO_VOICES];
    uint64_t next_order;
    int32_t muted;
    double tail; // last level of a cut-off voice, faded out to avoid a click
};

void audio_reset(AudioMixer *mixer);                   // silence, unmuted
void audio_play(AudioMixer *mixer, int32_t effect);    // numbers outside 0..18 are ignored
void audio_stop_all(AudioMixer *mixer);                // every voice ends at once
void audio_set_mute(AudioMixer *mixer, int32_t muted); // muting ends every voice; starts are ignored while muted
void audio_render(AudioMixer *mixer, int16_t *out, int32_t frames); // the next `frames` samples
int32_t audio_playing(const AudioMixer *mixer, int32_t effect);     // voices of effect sounding (-1: all)
uint32_t audio_effect_samples(int32_t effect);                      // length of one start of the effect; 0 if unknown
// 1 when every voice is one the mixer could have started (a mixer restored from a save state
// must not send rendering outside the effect table).
int32_t audio_valid(const AudioMixer *mixer);

// Routes the runtime core's sound calls (rt_set_sound) to the mixer.
RtSound audio_rt_sound(AudioMixer *mixer);

// Mono 16-bit PCM WAV files, streamed: samples are added as they are made, so memory stays flat
// however long the sound, and the file is put in place when closed (runtime/common/output_file.h).
// Each call returns 1 (or the file), or 0 (null) with a one-line reason in msg.
constexpr size_t AUDIO_WAV_MAX_SAMPLES = (0xFFFFFFFFu - 36) / 2; // a WAV's sizes are 32-bit
struct AudioWav;
AudioWav *audio_wav_open(const char *path, int32_t rate, char *msg, size_t n);
int32_t audio_wav_add(AudioWav *wav, const int16_t *samples, size_t count, char *msg, size_t n);
int32_t audio_wav_close(AudioWav *wav, char *msg, size_t n); // finishes the file, frees wav
void audio_wav_abandon(AudioWav *wav);                       // frees wav; the target stays as it was

// A whole sound at once, by the calls above.
int32_t audio_write_wav(const char *path, const int16_t *samples, size_t count, int32_t rate, char *msg, size_t n);
