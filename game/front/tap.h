// The tap convention (a tap is the release frame, at the last touched position) and the screen hit box.
#pragma once
#include "game/state/touch_state.h"

enum TapForm : int32_t {
    TAP_FORM_A = 0, // the tap frame keeps pressed 0
    TAP_FORM_B = 1, // the tap frame counts as touched (pressed 1)
};

// Reads the panel into *t, compares it with *saved and stores it there.
// Returns 1 when this frame is a tap.
int32_t read_tap(TouchState *saved, TouchState *t, TapForm form);

// Screen hit box: the drawn box (x1, y1)-(x2, y2) and a one-pixel ring.
int32_t hit_box(const TouchState *t, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
