// Helpers for the sound tests: render a mixer and measure what comes out.
#pragma once
#include <stdint.h>
#include <vector>
#include "runtime/audio/audio.h"

std::vector<int16_t> render(AudioMixer &mixer, int32_t samples);
// One start of the effect on a fresh mixer, rendered for its length plus a margin.
std::vector<int16_t> render_effect(int32_t effect, int32_t extra_samples = 0);
double rms(const std::vector<int16_t> &samples, size_t from = 0, size_t to = SIZE_MAX);
int32_t peak(const std::vector<int16_t> &samples, size_t from = 0, size_t to = SIZE_MAX);
