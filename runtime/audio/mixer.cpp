// The voices: starting effects under their voice rules, stealing the oldest, mixing to 16-bit.
#include "runtime/audio/audio.h"
#include "runtime/audio/synth.h"

#include <math.h>
#include <string.h>

// Plays effects through the fixed set of voices in an AudioMixer, each voice running the rows of
// one effect. audio_play picks a voice and start_voice fills it in; audio_render moves the busy
// voices on by one sample per frame and frees each at its length. An effect of -1 marks a free
// voice; 0 is an effect number, so zeroed memory is not an empty mixer until audio_reset has run.
// When a busy voice is taken over, its last level goes into the shared tail, which audio_render
// fades out.
static constexpr double kMasterGain = 0.7;
static constexpr double kTailFade = 0.985; // per sample: a cut voice fades over about 2 ms

// Loud chains of explosions would clip; bend the peaks instead of cutting them.
static double soft_clip(double x) {
    // The curve leaves the knee with the slope of the straight part and stays within 1, so the
    // 16-bit scaling cannot overflow. With a knee of 0.5, 1.0 becomes 0.5 + 0.5 * tanh(1), about
    // 0.88.
    const double knee = AUDIO_LIMITER_KNEE;
    double a = fabs(x);
    if (a <= knee)
        return x;
    double bent = knee + (1.0 - knee) * tanh((a - knee) / (1.0 - knee));
    return x < 0 ? -bent : bent;
}

// Callers read rows first to first + count - 1, so the rows of one effect must stand together in
// the table.
static bool find_rows(int32_t effect, int32_t *first, int32_t *count) {
    *first = -1;
    *count = 0;
    for (size_t i = 0; i < kEffectLayerCount; i++)
        if (kEffectLayers[i].effect == effect) {
            if (*first < 0)
                *first = (int32_t)i;
            ++*count;
        }
    if (*count > AUDIO_LAYERS)
        *count = AUDIO_LAYERS;
    return *first >= 0;
}

// An effect lasts as long as its longest row.
static uint32_t rows_samples(int32_t first, int32_t count) {
    double ms = 0;
    for (int32_t i = 0; i < count; i++) {
        double l = effect_layer_length_ms(kEffectLayers[first + i]);
        if (l > ms)
            ms = l;
    }
    return (uint32_t)ceil(ms * AUDIO_RATE / 1000.0);
}

uint32_t audio_effect_samples(int32_t effect) {
    int32_t first, count;
    if (effect < 0 || effect >= AUDIO_EFFECTS || !find_rows(effect, &first, &count))
        return 0;
    return rows_samples(first, count);
}

// Rows and length are worked out anew from the table and compared with the stored ones, so a voice
// that does not fit the present table is refused.
int32_t audio_valid(const AudioMixer *mixer) {
    if ((mixer->muted != 0 && mixer->muted != 1) || !isfinite(mixer->tail))
        return 0;
    for (const Voice &v : mixer->voices) {
        if (v.effect == -1)
            continue;
        int32_t first, count;
        if (v.effect < 0 || v.effect >= AUDIO_EFFECTS || !find_rows(v.effect, &first, &count) || v.first != first ||
            v.layers != count || v.length != rows_samples(first, count) || v.pos >= v.length ||
            v.order >= mixer->next_order || !isfinite(v.last))
            return 0;
        // start_control puts control_end AUDIO_CONTROL_SAMPLES past the sample it runs at, so a
        // later end cannot arise. 0 means no control point yet, when pitch_step is still 0 too.
        for (const LayerState &l : v.state)
            if (!isfinite(l.phase) || !isfinite(l.filtered) || !isfinite(l.noise) || !isfinite(l.pitch) ||
                !isfinite(l.filter) || !isfinite(l.filter_step) ||
                (l.control_end != 0 && !(l.pitch_step > 0.5 && l.pitch_step < 2.0)) ||
                l.control_end > v.pos + AUDIO_CONTROL_SAMPLES)
                return 0;
    }
    return 1;
}

void audio_reset(AudioMixer *mixer) {
    memset(mixer, 0, sizeof *mixer);
    for (Voice &v : mixer->voices)
        v.effect = -1;
}

static void start_voice(AudioMixer *mixer, Voice &v, int32_t effect, int32_t first, int32_t count) {
    if (v.effect >= 0) // a cut voice fades out instead of leaving a step in the wave
        mixer->tail += v.last;
    v.effect = effect;
    v.pos = 0;
    v.length = rows_samples(first, count);
    v.order = mixer->next_order++;
    v.last = 0;
    v.first = first;
    v.layers = count;
    for (LayerState &s : v.state)
        synth_start(s);
}

void audio_play(AudioMixer *mixer, int32_t effect) {
    int32_t first, count;
    if (mixer->muted || effect < 0 || effect >= AUDIO_EFFECTS || !find_rows(effect, &first, &count))
        return;
    const EffectLayer &rule = kEffectLayers[first];
    Voice *own_oldest = nullptr, *free_voice = nullptr, *oldest = nullptr;
    int32_t own = 0;
    for (Voice &v : mixer->voices) {
        if (v.effect < 0) {
            if (!free_voice)
                free_voice = &v;
            continue;
        }
        if (!oldest || v.order < oldest->order)
            oldest = &v;
        if (v.effect != effect)
            continue;
        // pos leaves 0 with the first rendered frame; a repeat before that would only double the
        // same wave.
        if (v.pos == 0) // already started within this same instant
            return;
        own++;
        if (!own_oldest || v.order < own_oldest->order)
            own_oldest = &v;
    }
    // At its limit an effect replaces its own oldest voice, even while other voices are free.
    if (own >= rule.voices) {
        if (rule.when_full == FULL_SKIP)
            return;
        start_voice(mixer, *own_oldest, effect, first, count);
        return;
    }
    start_voice(mixer, free_voice ? *free_voice : *oldest, effect, first, count);
}

void audio_stop_all(AudioMixer *mixer) {
    for (Voice &v : mixer->voices)
        v.effect = -1;
    // The tail goes too, so the sound stops at once without a fade.
    mixer->tail = 0;
}

void audio_set_mute(AudioMixer *mixer, int32_t muted) {
    mixer->muted = muted != 0;
    if (mixer->muted)
        audio_stop_all(mixer);
}

int32_t audio_playing(const AudioMixer *mixer, int32_t effect) {
    int32_t n = 0;
    for (const Voice &v : mixer->voices)
        if (v.effect >= 0 && (effect < 0 || v.effect == effect))
            n++;
    return n;
}

void audio_render(AudioMixer *mixer, int16_t *out, int32_t frames) {
    for (int32_t i = 0; i < frames; i++) {
        // The tail is added before it fades, so a cut starts from the old level. From 1.0 it takes
        // 762 samples to fall under 1e-5 and become 0.
        double mix = mixer->tail;
        mixer->tail *= kTailFade;
        if (fabs(mixer->tail) < 1e-5)
            mixer->tail = 0;
        for (Voice &v : mixer->voices) {
            if (v.effect < 0)
                continue;
            double level = 0;
            for (int32_t k = 0; k < v.layers; k++)
                level += synth_sample(kEffectLayers[v.first + k], v.state[k], v.pos, AUDIO_RATE);
            // Kept without kMasterGain, because the tail it may join is scaled along with the mix.
            v.last = level;
            mix += level;
            if (++v.pos >= v.length)
                v.effect = -1;
        }
        out[i] = (int16_t)lrint(soft_clip(mix * kMasterGain) * 32767.0);
    }
}
