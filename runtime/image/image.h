// Picture files written by the runtime: PNG screenshots and animated GIF recordings.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Every call returns 1 on success; on failure 0, with a one-line reason in
// msg (at most n bytes, always terminated when n > 0; msg may be null).
// Files are written beside their target and renamed into place when whole
// (runtime/common/output_file.h): a failed write leaves the target as it was,
// and only a regular file is ever replaced.

// An RGB picture (w * h * 3 bytes, row by row) as an 8-bit RGB PNG.
int32_t image_write_png(const char *path, const uint8_t *rgb, int32_t w, int32_t h, char *msg, size_t n);

// Palette-indexed frames (w * h indices each), handed in at 60 a second, into
// an animated GIF that loops forever. It keeps every second frame (the first
// given, the third, ...) and shows each for 3, 3, 4 centiseconds over and over:
// 30 frames a second at the game's speed, every delay one that browsers keep.
// The recording lasts the frames given / 60 s, rounded down to the centisecond
// (an odd count ends on a kept frame of its own time alone, 1 or 2). A frame
// between two kept ones is not read, and a kept frame like the one before
// lengthens the image before it. The palette given at open is the file's
// global colour table; an image carries a table of its own, of only the
// colours it draws, where that makes it smaller, and always when its frame has
// another palette.
struct ImageGif;
constexpr int32_t IMAGE_PALETTE_BYTES = 256 * 3;
ImageGif *image_gif_open(const char *path, int32_t w, int32_t h, const uint8_t *palette_rgb, char *msg, size_t n);
int32_t image_gif_add_frame(ImageGif *gif, const uint8_t *indices, const uint8_t *palette_rgb, char *msg,
                            size_t n);                       // palette null = the global one
int32_t image_gif_close(ImageGif *gif, char *msg, size_t n); // finishes the file, puts it in place, frees gif
void image_gif_abandon(ImageGif *gif);                       // frees gif; the target stays as it was
// 1 when the writer reads the pixels of the given frame (0-based) of a recording, a kept one; a
// caller may leave the others unmade and hand in any frame of the size in their place.
int32_t image_gif_reads_frame(int32_t frame);
