// F9 captures: the shown frames, twice the size, encoded as a GIF (every second one kept) on a worker thread.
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
// instead. Null indices hand in a frame without its picture, costing no copy: the picture before
// stays up (before the first, one of colour index 0). The CAPTURE_MAX_FRAMES-th frame stops the
// capture; returns 0 from then on.
int32_t capture_frame(GifCapture *capture, const uint8_t *indices);
// Whether the next frame's picture is kept in the file (every second one is); the others may be
// handed in without it.
int32_t capture_needs_picture(const GifCapture *capture);
// Hands in the frame on show, composed into indices (RT_SCREEN_W x RT_SCREEN_H) only when its
// picture is kept; returns as capture_frame.
int32_t capture_screen(GifCapture *capture, uint8_t *indices);
// Whether it still takes frames: 0 once stopped, by capture_stop or after the minute's last frame.
int32_t capture_taking(const GifCapture *capture);
uint32_t capture_frames(const GifCapture *capture);
// Frames handed in that the encoder has not finished yet.
uint32_t capture_waiting(const GifCapture *capture);
// Asks the encoder to finish the frames it has and close the file; does not wait.
void capture_stop(GifCapture *capture);
// Waits for the encoder, frees the capture and returns 1, or 0 with a reason when the file could
// not be written in full.
int32_t capture_finish(GifCapture *capture, char *message, size_t size);

// How a capture ended.
struct CaptureEnd {
    int32_t written; // the whole file was written
    uint32_t frames;
    char message[512]; // why not, when it was not
};
// Ends a stopped capture once its encoder is done (with wait, waits for it): frees it, sets
// *capture to null and returns 1 with how it ended. 0 while it runs or is still encoding.
int32_t capture_settle(GifCapture **capture, int32_t wait, CaptureEnd *end);
