// The touch panel between frames: mouse and finger presses held so a short click still lasts a frame.
#pragma once
#include <stdint.h>

struct TouchLatch {
    int32_t down;    // the button or finger is down now
    int32_t x, y;    // last touched position, in screen pixels
    int32_t pending; // pressed since the last frame took the state
};

struct TouchSample {
    int32_t pressed, x, y;
};

void latch_press(TouchLatch *latch, int32_t x, int32_t y);
void latch_move(TouchLatch *latch, int32_t x, int32_t y); // ignored unless down
void latch_release(TouchLatch *latch);

// The panel for the next game frame; a press released before this frame still counts once.
TouchSample latch_take(TouchLatch *latch);
