// Figures of rendered sound: levels, how often the mixer's limiter bends the wave, energy in a band.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>
#include "runtime/audio/audio.h"

// The sample level where the mixer's soft limiter starts bending the wave.
constexpr int32_t SOUND_LIMIT = static_cast<int32_t>(AUDIO_LIMITER_KNEE * 32767);

struct SoundFigures {
    double ms;      // length
    double peak;    // largest sample, as a fraction of full scale
    double rms_db;  // level over the whole length, dB below full scale
    double loud_db; // level of the loudest 50 ms, dB below full scale
    double limited; // fraction of samples the limiter bent
};

// One start of the effect on a fresh mixer, over its whole length.
std::vector<int16_t> render_one_effect(int32_t effect);
SoundFigures measure_sound(const std::vector<int16_t> &samples, int32_t rate);
// Amplitude of the band around freq_hz in a Hann window of `window` samples centred on `centre`,
// as the amplitude of a sine that would give it (1 = full scale); samples outside count as silence.
double band_amplitude(const std::vector<int16_t> &samples, int64_t centre, int32_t window, double freq_hz,
                      int32_t rate);
