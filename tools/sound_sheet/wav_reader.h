// Reads back a mono 16-bit PCM WAV file, as the headless runner writes them.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

// 1 on success; 0 with a one-line reason in msg.
int32_t read_wav(const char *path, std::vector<int16_t> *samples, int32_t *rate, char *msg, size_t n);
