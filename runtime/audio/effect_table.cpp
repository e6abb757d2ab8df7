// The nineteen sound effects, one layer a row; an effect sounds all its rows together.
#include "runtime/audio/effect.h"

// Fields left out are 0: no sweep, no vibrato, no arpeggio, no filter.
// clang-format off
const EffectLayer kEffectLayers[] = {
    // 0: the ship steps 3 px; asked for every frame it moves, so a soft swish that repeats as it ends
    {.effect = 0, .voices = 1, .when_full = FULL_SKIP, .wave = WAVE_NOISE, .volume = 0.10f, .attack_ms = 3, .decay_ms = 55, .freq_hz = 16000, .lowpass_hz = 2200, .lowpass_end_hz = 700},
    // 1: the ship steps 1-2 px, or a setting changes: a quiet tick, over before the next frame's request
    {.effect = 1, .voices = 1, .when_full = FULL_SKIP, .wave = WAVE_TRIANGLE, .volume = 0.16f, .attack_ms = 1, .decay_ms = 17, .freq_hz = 1100, .freq_end_hz = 700, .sweep_ms = 17},
    // 2: a depth charge goes over the side: falling plop and a little splash
    {.effect = 2, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.38f, .attack_ms = 2, .decay_ms = 140, .freq_hz = 700, .freq_end_hz = 140, .sweep_ms = 140},
    {.effect = 2, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.12f, .delay_ms = 20, .attack_ms = 2, .decay_ms = 120, .freq_hz = 20000, .lowpass_hz = 5000, .lowpass_end_hz = 1500},
    // 3: a charge bursts on the sea floor: a muffled thud, its noise stepped slowly so it stays low
    {.effect = 3, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.26f, .attack_ms = 3, .decay_ms = 320, .freq_hz = 1800, .lowpass_hz = 500, .lowpass_end_hz = 90},
    {.effect = 3, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.26f, .attack_ms = 3, .decay_ms = 250, .freq_hz = 110, .freq_end_hz = 45, .sweep_ms = 250},
    // 4: an explosion: noise boom closing down, a crackle, and a low body that rumbles on after the boom;
    // kept under the mixer's limiter alone, since chains lay up to three over each other
    {.effect = 4, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.45f, .attack_ms = 1, .decay_ms = 60, .sustain = 0.6f, .hold_ms = 80, .release_ms = 460, .freq_hz = 30000, .lowpass_hz = 5000, .lowpass_end_hz = 160},
    {.effect = 4, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.36f, .attack_ms = 1, .decay_ms = 150, .sustain = 0.55f, .hold_ms = 100, .release_ms = 500, .freq_hz = 90, .freq_end_hz = 32, .sweep_ms = 700},
    {.effect = 4, .voices = 3, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.12f, .attack_ms = 1, .decay_ms = 220, .freq_hz = 2500},
    // 5: something breaks the surface line: a splash
    {.effect = 5, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.35f, .attack_ms = 5, .decay_ms = 60, .sustain = 0.4f, .hold_ms = 40, .release_ms = 150, .freq_hz = 40000, .lowpass_hz = 7000, .lowpass_end_hz = 1200},
    {.effect = 5, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.15f, .attack_ms = 2, .decay_ms = 80, .freq_hz = 420, .freq_end_hz = 200, .sweep_ms = 80},
    // 6: a torpedo is launched: a whoosh whose noise and hum both rise
    {.effect = 6, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.18f, .attack_ms = 30, .decay_ms = 190, .freq_hz = 160, .freq_end_hz = 700, .sweep_ms = 220, .duty = 0.25f, .duty_end = 0.5f, .lowpass_hz = 900, .lowpass_end_hz = 3000},
    {.effect = 6, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.32f, .attack_ms = 60, .decay_ms = 170, .freq_hz = 20000, .lowpass_hz = 400, .lowpass_end_hz = 5000},
    // 7: submarine engine: a low, quiet throb, one voice, asked for again as it ends
    {.effect = 7, .voices = 1, .when_full = FULL_SKIP, .wave = WAVE_PULSE, .volume = 0.10f, .attack_ms = 8, .decay_ms = 60, .sustain = 0.45f, .hold_ms = 100, .release_ms = 80, .freq_hz = 55, .duty = 0.125f, .duty_end = 0.2f, .vibrato_hz = 8, .vibrato_semitones = 0.6f, .lowpass_hz = 600, .lowpass_end_hz = 600},
    // 8: the ship is destroyed: a long roar that swells after its explosion's bang, and a falling tone
    {.effect = 8, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.55f, .attack_ms = 60, .decay_ms = 200, .sustain = 0.75f, .hold_ms = 600, .release_ms = 1100, .freq_hz = 26000, .lowpass_hz = 6000, .lowpass_end_hz = 120},
    {.effect = 8, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.25f, .attack_ms = 5, .decay_ms = 100, .sustain = 0.8f, .hold_ms = 1300, .release_ms = 300, .freq_hz = 900, .freq_end_hz = 55, .sweep_ms = 1700, .duty = 0.5f, .duty_end = 0.125f, .vibrato_hz = 6, .vibrato_semitones = 0.5f},
    // 9: aircraft engine: a buzzing drone with propeller flutter
    {.effect = 9, .voices = 1, .when_full = FULL_SKIP, .wave = WAVE_SAW, .volume = 0.12f, .attack_ms = 15, .decay_ms = 30, .sustain = 0.8f, .hold_ms = 150, .release_ms = 60, .freq_hz = 140, .vibrato_hz = 25, .vibrato_semitones = 0.4f, .lowpass_hz = 1800, .lowpass_end_hz = 1800},
    // 10: a bomb is dropped: the falling whistle
    {.effect = 10, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.22f, .attack_ms = 20, .decay_ms = 50, .sustain = 0.9f, .hold_ms = 500, .release_ms = 120, .freq_hz = 2200, .freq_end_hz = 700, .sweep_ms = 690, .vibrato_hz = 7, .vibrato_semitones = 0.15f},
    // 11: a leaper breaks the surface: splash with an upward chirp
    {.effect = 11, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_NOISE, .volume = 0.3f, .attack_ms = 3, .decay_ms = 180, .freq_hz = 40000, .lowpass_hz = 6000, .lowpass_end_hz = 900},
    {.effect = 11, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.25f, .attack_ms = 2, .decay_ms = 120, .freq_hz = 300, .freq_end_hz = 1100, .sweep_ms = 120},
    // 12: a hopper takes off: a springy boing
    {.effect = 12, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.25f, .attack_ms = 3, .decay_ms = 60, .sustain = 0.5f, .hold_ms = 60, .release_ms = 80, .freq_hz = 110, .freq_end_hz = 520, .sweep_ms = 200, .duty = 0.5f, .duty_end = 0.2f, .vibrato_hz = 18, .vibrato_semitones = 1},
    // 13: a homing shot is launched: a seeking warble
    {.effect = 13, .voices = 2, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.2f, .attack_ms = 2, .decay_ms = 30, .sustain = 0.8f, .hold_ms = 150, .release_ms = 60, .freq_hz = 880, .duty = 0.25f, .duty_end = 0.25f, .arp_ms = 40, .arp = {0, 7, 12, 7, 12, 19}, .arp_steps = 6},
    // 14: a menu choice: two notes up
    {.effect = 14, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.25f, .attack_ms = 2, .decay_ms = 20, .sustain = 0.7f, .hold_ms = 90, .release_ms = 40, .freq_hz = 660, .duty = 0.5f, .duty_end = 0.5f, .arp_ms = 60, .arp = {0, 7}, .arp_steps = 2},
    // 15: back out of a screen: two notes down
    {.effect = 15, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.25f, .attack_ms = 2, .decay_ms = 20, .sustain = 0.7f, .hold_ms = 90, .release_ms = 40, .freq_hz = 990, .duty = 0.25f, .duty_end = 0.25f, .arp_ms = 60, .arp = {0, -7}, .arp_steps = 2},
    // 16: the attract sequence starts: a short jingle over a bass
    {.effect = 16, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.22f, .attack_ms = 2, .decay_ms = 40, .sustain = 0.7f, .hold_ms = 560, .release_ms = 150, .freq_hz = 523.25f, .duty = 0.25f, .duty_end = 0.5f, .arp_ms = 110, .arp = {0, 4, 7, 12, 7, 12}, .arp_steps = 6},
    {.effect = 16, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.35f, .attack_ms = 2, .decay_ms = 40, .sustain = 0.8f, .hold_ms = 560, .release_ms = 150, .freq_hz = 130.81f, .arp_ms = 220, .arp = {0, -5, 0}, .arp_steps = 3},
    // 17: the attract sequence is skipped: a quick upward zip
    {.effect = 17, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.22f, .attack_ms = 1, .decay_ms = 20, .sustain = 0.6f, .hold_ms = 40, .release_ms = 30, .freq_hz = 500, .freq_end_hz = 1800, .sweep_ms = 80, .duty = 0.5f, .duty_end = 0.25f},
    // 18: a game starts: a rising fanfare
    {.effect = 18, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_PULSE, .volume = 0.22f, .attack_ms = 2, .decay_ms = 30, .sustain = 0.8f, .hold_ms = 380, .release_ms = 200, .freq_hz = 392, .duty = 0.5f, .duty_end = 0.125f, .arp_ms = 70, .arp = {0, 5, 9, 12}, .arp_steps = 4},
    {.effect = 18, .voices = 1, .when_full = FULL_RESTART, .wave = WAVE_TRIANGLE, .volume = 0.3f, .attack_ms = 2, .decay_ms = 30, .sustain = 0.8f, .hold_ms = 380, .release_ms = 200, .freq_hz = 98, .arp_ms = 140, .arp = {0, 5, 12}, .arp_steps = 3},
};
// clang-format on

const size_t kEffectLayerCount = sizeof kEffectLayers / sizeof kEffectLayers[0];
