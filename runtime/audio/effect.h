// The sound-effect description read by the synthesizer: one row per layer of an effect.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum Wave : uint8_t { WAVE_PULSE, WAVE_TRIANGLE, WAVE_SAW, WAVE_NOISE };

// What a new start of an effect does when `voices` of it already sound.
enum WhenFull : uint8_t {
    FULL_SKIP,    // ignore the start: suits sounds asked for every frame (ship, engines)
    FULL_RESTART, // restart the oldest of them from the beginning
};

constexpr int32_t EFFECT_ARP_STEPS = 8;

// One oscillator with its envelope. Times are in milliseconds; sweeps are
// exponential from the start value to the end value (0 = no sweep).
struct EffectLayer {
    int8_t effect = {};      // effect number, 0 to 18; the rows of an effect are adjacent
    uint8_t voices = {};     // the effect's limit of voices sounding at once (same on all its rows)
    WhenFull when_full = {}; // the effect's rule at that limit (same on all its rows)
    Wave wave = {};
    float volume = {};      // peak level, 0 to 1
    float delay_ms = {};    // silence before this layer starts
    float attack_ms = {};   // rise from 0 to the peak
    float decay_ms = {};    // fall from the peak to `sustain`
    float sustain = {};     // level held, as a fraction of the peak
    float hold_ms = {};     // how long `sustain` is held
    float release_ms = {};  // fall from `sustain` to 0
    float freq_hz = {};     // pitch; for noise, the rate the noise generator steps at
    float freq_end_hz = {}; // pitch reached after `sweep_ms`
    float sweep_ms = {};
    float duty = {};     // pulse width at the start, 0 to 1
    float duty_end = {}; // pulse width at the end of the layer
    float vibrato_hz = {};
    float vibrato_semitones = {};
    float arp_ms = {};                 // length of each arpeggio step (0 = no arpeggio)
    int8_t arp[EFFECT_ARP_STEPS] = {}; // semitone offsets played in turn; the last one holds
    uint8_t arp_steps = {};
    float lowpass_hz = {};     // one-pole low-pass cutoff at the start (0 = none)
    float lowpass_end_hz = {}; // cutoff at the end of the layer
};

extern const EffectLayer kEffectLayers[];
extern const size_t kEffectLayerCount;

// Length of a layer from the effect's start to its end, in milliseconds.
float effect_layer_length_ms(const EffectLayer &layer);
