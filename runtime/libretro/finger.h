// The touch panel as a libretro frontend gives it: the pointer (touch screen or mouse) and the virtual finger moved by the pad.
#pragma once
#include <stdint.h>
#include "runtime/frontend/virtual_finger.h"

// One frame of the RetroPad: buttons 0 or 1, the left stick -32768 to 32767 per axis.
struct PadInput {
    int32_t up, down, left, right, a, b, start;
    int32_t stick_x, stick_y;
};

// One frame of the pointer, already in screen pixels.
struct PointerInput {
    int32_t pressed, x, y;
};

// Everything the panel keeps between frames; plain integers, so a save state can hold it as it is.
struct FingerState {
    VirtualFinger virt;           // the pad's finger; only its position and held count last past a frame
    int32_t pad_shown;            // the pad was the last thing used: the cursor is drawn
    int32_t start_down;           // Start was down on the previous frame
    int32_t pointer_x, pointer_y; // the pointer's position on the previous frame
};

// What the game gets this frame.
struct PanelFrame {
    int32_t pressed, x, y;
    int32_t pause; // Start was pressed: begin the host's pause
};

constexpr int32_t FINGER_POINTER_MAX = 0x7FFF; // the pointer spans -0x7FFF to 0x7FFF across the picture

void finger_reset(FingerState *state); // the finger in the middle of the screen, cursor hidden
PanelFrame finger_step(FingerState *state, const PadInput &pad, const PointerInput &pointer);
int32_t finger_valid(const FingerState &state); // 1 when every field is in range (a restored state)

// A pointer coordinate (-0x7FFF to 0x7FFF, -0x8000 off the picture) as a pixel 0 to extent - 1,
// and the coordinate of a pixel's middle, which maps back to it (for tools that play the pointer).
int32_t pointer_to_screen(int32_t value, int32_t extent);
int32_t screen_to_pointer(int32_t pixel, int32_t extent);
