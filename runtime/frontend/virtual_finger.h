// The virtual finger: a touch point moved by the arrow keys, a d-pad or a stick, for players without a mouse or touch screen.
#pragma once
#include <stdint.h>

// Speeds in 1/256 pixels a frame. A direction tapped for a frame moves 1.5 pixels, so a button is
// easy to land on; held, the finger glides, and only after a quarter second gathers speed, to a
// cap at which the screen's height takes close to two seconds.
constexpr int32_t FINGER_SPEED = 384;                                       // the start speed
constexpr int32_t FINGER_FAST = 768;                                        // the cap, reached after the ramp
constexpr int32_t FINGER_RAMP_START = 15;                                   // frames held before it speeds up
constexpr int32_t FINGER_RAMP_FRAMES = 45;                                  // frames from the start speed to the cap
constexpr int32_t FINGER_HELD_MAX = FINGER_RAMP_START + FINGER_RAMP_FRAMES; // the held count stops here
constexpr int32_t FINGER_STICK_DEAD = 32767 / 5; // a stick's travel, of 32767, that moves nothing

enum FingerDirection : int32_t { FINGER_LEFT = 1, FINGER_RIGHT = 2, FINGER_UP = 4, FINGER_DOWN = 8 };
constexpr int32_t FINGER_ALL_DIRECTIONS = FINGER_LEFT | FINGER_RIGHT | FINGER_UP | FINGER_DOWN;
enum FingerSource : int32_t { FINGER_KEYS, FINGER_PAD, FINGER_SOURCES };

struct VirtualFinger {
    int32_t fx, fy;               // position in 1/256 screen pixels, always on the screen
    int32_t held[FINGER_SOURCES]; // directions held, per source
    int32_t stick_x, stick_y;     // the last stick reading, -32768 to 32767
    int32_t held_frames;          // frames some direction has been held, 0 to FINGER_HELD_MAX
};

// At the middle of the screen, nothing held.
void finger_reset(VirtualFinger *f);
void finger_hold(VirtualFinger *f, FingerSource source, int32_t direction, int32_t down);
void finger_stick(VirtualFinger *f, int32_t axis_x, int32_t axis_y);
// One game frame of movement: held directions win over the stick. Returns 1 when the finger moved.
int32_t finger_step(VirtualFinger *f);
// Puts the finger on a screen pixel (where a real pointer left it), clamped to the screen.
void finger_place(VirtualFinger *f, int32_t x, int32_t y);
// Whether a direction or the stick is held now.
int32_t finger_moving(const VirtualFinger *f);
int32_t finger_x(const VirtualFinger *f);
int32_t finger_y(const VirtualFinger *f);
// 1 when the position and the held count are in range (a finger restored from a saved state).
int32_t finger_in_range(const VirtualFinger *f);
