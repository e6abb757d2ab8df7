// The sound sheet: for each effect, its level over time and its spectrogram, on one common time scale.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

// Draws the listed effects (in order, two columns when there are more than ten) into a PNG, at
// ms_per_px milliseconds a pixel; every strip is as long as the longest effect drawn.
// 1 on success; 0 with a one-line reason in msg.
int32_t write_sound_sheet(const std::vector<int32_t> &effects, int32_t ms_per_px, const char *path, char *msg,
                          size_t n);
