// GIF's LZW compression for images whose pixels may each be written as either of two codes that
// draw alike (a see-through code over a pixel that already shows the colour, or the colour itself).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

// Compresses count pixels (count > 0) of an image whose codes start min_bits wide (2 to 8): pixel
// i is written as want[i], or as alt[i] where that carries the string being matched further.
// Replaces out with the code stream, clear code first and end code last, not yet cut into blocks.
// strings is the compression's table, kept by the caller from one image to the next.
void gif_lzw(const uint8_t *want, const uint8_t *alt, size_t count, int32_t min_bits, std::vector<uint8_t> *out,
             std::vector<uint16_t> *strings);
