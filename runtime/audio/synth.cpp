// One layer of an effect, one sample at a time: oscillator, pitch and width sweeps, envelope, filter;
// the pitch and filter worked out exactly at control points and stepped in between.
#include "runtime/audio/synth.h"

#include <math.h>
#include "runtime/audio/exp2_table.h"

static constexpr double kTwoPi = 6.283185307179586;
static constexpr double kLog2E = 1.4426950408889634; // e^y = 2^(y log2 e)

float effect_layer_length_ms(const EffectLayer &l) {
    return l.delay_ms + l.attack_ms + l.decay_ms + (l.sustain > 0 ? l.hold_ms + l.release_ms : 0.0f);
}

// Octaves above a at time t of an exponential glide from a to b over `span`; a or b of 0 or no
// span stays at a.
static double glide_octaves(double a, double b, double t, double span) {
    if (a <= 0 || b <= 0 || span <= 0)
        return 0.0;
    double f = t >= span ? 1.0 : t / span;
    return f * log2(b / a);
}

static double envelope(const EffectLayer &l, double t) {
    if (t < l.attack_ms)
        return t / l.attack_ms;
    t -= l.attack_ms;
    if (t < l.decay_ms)
        return 1.0 - (1.0 - l.sustain) * (t / l.decay_ms);
    t -= l.decay_ms;
    if (l.sustain <= 0)
        return 0.0;
    if (t < l.hold_ms)
        return l.sustain;
    t -= l.hold_ms;
    if (t < l.release_ms)
        return l.sustain * (1.0 - t / l.release_ms);
    return 0.0;
}

void synth_start(LayerState &s) {
    s = {};
    s.lfsr = 0x7001;
    s.noise = 1.0f;
}

// The 15-bit noise register of the old sound chips: taps 0 and 1, fed back at the top.
static void step_noise(LayerState &s) {
    uint16_t bit = (uint16_t)((s.lfsr ^ (s.lfsr >> 1)) & 1u);
    s.lfsr = (uint16_t)((s.lfsr >> 1) | (bit << 14));
    s.noise = (s.lfsr & 1u) ? 1.0f : -1.0f;
}

// Octaves above the layer's pitch at time t: its sweep and its vibrato.
static double pitch_octaves(const EffectLayer &l, double t) {
    double semis = 0;
    if (l.vibrato_hz > 0)
        semis = l.vibrato_semitones * sin(kTwoPi * l.vibrato_hz * t / 1000.0);
    return glide_octaves(l.freq_hz, l.freq_end_hz, t, l.sweep_ms) + semis / 12.0;
}

// The one-pole low-pass coefficient at time t, its cutoff swept over the layer's body.
static double filter_coefficient(const EffectLayer &l, double t, double body, int32_t rate) {
    double cutoff = l.lowpass_hz * table_exp2(glide_octaves(l.lowpass_hz, l.lowpass_end_hz, t, body));
    return 1.0 - table_exp2(-kTwoPi * cutoff / rate * kLog2E);
}

// 2^(n/12) for each semitone offset an arpeggio can hold, so a note costs a lookup. Made on first
// use, since table_exp2's own table is another file's static.
namespace {
struct Semitones {
    double ratio[256];
    Semitones() {
        for (int32_t n = -128; n < 128; n++)
            ratio[n + 128] = table_exp2(n / 12.0);
    }
};
double semitone_ratio(int8_t n) {
    static const Semitones table;
    return table.ratio[n + 128];
}
} // namespace

// Works out the pitch and the filter exactly at sample pos (time t) and at the next control
// point, and the steps between them.
static void start_control(const EffectLayer &l, LayerState &s, uint32_t pos, double t, double body, int32_t rate) {
    const double later = t + AUDIO_CONTROL_SAMPLES * 1000.0 / rate;
    const double now = pitch_octaves(l, t);
    s.pitch = l.freq_hz * table_exp2(now) / rate;
    s.pitch_step = table_exp2((pitch_octaves(l, later) - now) / AUDIO_CONTROL_SAMPLES);
    if (l.lowpass_hz > 0) {
        s.filter = filter_coefficient(l, t, body, rate);
        s.filter_step = (filter_coefficient(l, later, body, rate) - s.filter) / AUDIO_CONTROL_SAMPLES;
    }
    s.control_end = pos + AUDIO_CONTROL_SAMPLES;
}

double synth_sample(const EffectLayer &l, LayerState &s, uint32_t pos, int32_t rate) {
    double t = pos * 1000.0 / rate - l.delay_ms; // ms into the layer
    if (t < 0)
        return 0.0;
    double body = effect_layer_length_ms(l) - l.delay_ms;
    if (pos >= s.control_end)
        start_control(l, s, pos, t, body, rate);
    const double pitch = s.pitch, filter = s.filter;
    s.pitch *= s.pitch_step;
    s.filter += s.filter_step;
    double level = envelope(l, t);
    if (level <= 0)
        return 0.0;

    double step = pitch;
    if (l.arp_ms > 0 && l.arp_steps > 0) {
        int note = (int)(t / l.arp_ms);
        step *= semitone_ratio(l.arp[note < l.arp_steps ? note : l.arp_steps - 1]);
    }
    double wave = 0;
    switch (l.wave) {
    case WAVE_PULSE: {
        double duty = l.duty + (l.duty_end - l.duty) * (t / body);
        wave = s.phase < duty ? 1.0 : -1.0;
        break;
    }
    case WAVE_TRIANGLE: wave = 4.0 * fabs(s.phase - 0.5) - 1.0; break;
    case WAVE_SAW: wave = 2.0 * s.phase - 1.0; break;
    case WAVE_NOISE: wave = s.noise; break;
    }
    s.phase += step;
    int wraps = 0;
    while (s.phase >= 1.0 && wraps < 64) { // a noise rate above the sample rate steps several times
        s.phase -= 1.0;
        if (l.wave == WAVE_NOISE)
            step_noise(s);
        wraps++;
    }
    if (s.phase >= 1.0)
        s.phase = fmod(s.phase, 1.0);

    if (l.lowpass_hz > 0) {
        s.filtered += filter * (wave - s.filtered);
        wave = s.filtered;
    }
    return wave * level * l.volume;
}
