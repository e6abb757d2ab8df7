// The virtual finger: a touch point moved by the arrow keys, a d-pad or a stick, for players without a mouse or touch screen.
#pragma once
#include <stdint.h>

constexpr int32_t FINGER_SPEED = 4 * 256;   // 1/256 pixels a frame: the screen's width in a second
constexpr int32_t FINGER_FAST = 10 * 256;   // the speed after a direction has been held a while
constexpr int32_t FINGER_RAMP_START = 20;   // frames held before it speeds up
constexpr int32_t FINGER_RAMP_FRAMES = 40;  // frames from the start speed to the fast one
constexpr int32_t FINGER_STICK_DEAD = 8000; // a stick's travel, of 32767, that moves nothing

enum FingerDirection : int32_t { FINGER_LEFT = 1, FINGER_RIGHT = 2, FINGER_UP = 4, FINGER_DOWN = 8 };
enum FingerSource : int32_t { FINGER_KEYS, FINGER_PAD, FINGER_SOURCES };

struct VirtualFinger {
    int32_t fx, fy;               // position in 1/256 screen pixels, always on the screen
    int32_t held[FINGER_SOURCES]; // directions held, per source
    int32_t stick_x, stick_y;     // the last stick reading, -32768 to 32767
    int32_t held_frames;          // frames some direction has been held
};

// At the middle of the screen, nothing held.
void finger_reset(VirtualFinger *f);
void finger_hold(VirtualFinger *f, FingerSource source, int32_t direction, int32_t down);
void finger_stick(VirtualFinger *f, int32_t axis_x, int32_t axis_y);
// One game frame of movement; returns 1 when the finger moved.
int32_t finger_step(VirtualFinger *f);
// Whether a direction or the stick is held now.
int32_t finger_moving(const VirtualFinger *f);
int32_t finger_x(const VirtualFinger *f);
int32_t finger_y(const VirtualFinger *f);
