// F9 captures: the shown frames at full frame rate, twice the size, encoded as a GIF on a worker thread.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>
#include "runtime/core/runtime.h"

constexpr int32_t CAPTURE_SCALE = 2;                        // pixels per screen pixel, as players share them
constexpr uint32_t CAPTURE_MAX_FRAMES = 60 * RT_FRAME_RATE; // a capture stops by itself after a minute
constexpr size_t CAPTURE_QUEUE_FRAMES = 64;                 // frames waiting for the encoder at most

struct GifCapture;

// A path in dir not taken yet: talven-YYYYMMDD-HHMMSS.gif, or with -2, -3, ... when several fall
// within one second. Returns 0 when none fits in path[size].
int32_t next_capture_path(const char *dir, const struct tm *when, char *path, size_t size);

// Opens the file (its folder must exist) and starts the encoder. Null with a one-line reason in
// message[size] when the file cannot be made.
GifCapture *capture_start(const char *path, const uint8_t *palette_rgb, char *message, size_t size);
// Hands one shown frame (RT_SCREEN_W x RT_SCREEN_H palette indices) to the encoder without waiting
// for it: when the encoder is behind, the newest waiting frame is shown for one more frame
// instead. Returns 0 once CAPTURE_MAX_FRAMES have been taken; the capture should then end.
int32_t capture_frame(GifCapture *capture, const uint8_t *indices);
uint32_t capture_frames(const GifCapture *capture);
// Frames handed in that the encoder has not finished yet.
uint32_t capture_waiting(const GifCapture *capture);
// Asks the encoder to finish the frames it has and close the file; does not wait.
void capture_stop(GifCapture *capture);
// Whether the encoder has finished after capture_stop.
int32_t capture_done(GifCapture *capture);
// Waits for the encoder, frees the capture and returns 1, or 0 with a reason when the file could
// not be written in full.
int32_t capture_finish(GifCapture *capture, char *message, size_t size);
