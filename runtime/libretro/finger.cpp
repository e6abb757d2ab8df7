// The libretro panel: the pointer wins while it is used, else the d-pad and stick move the virtual finger that A or B hold down.
#include "runtime/libretro/finger.h"
#include "runtime/core/runtime.h"

// Turns one frame of pad and pointer input into the panel the game gets. finger_step compares the
// pointer, already scaled to pixels, with the previous position kept in FingerState to decide
// which input rules the frame. finger_reset gives that state its start values, and finger_valid
// checks the ranges of one.
static int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t pointer_to_screen(int32_t value, int32_t extent) {
    // Shifted to 0 to 65534 and divided by 65535, the result stays below extent; -0x8000 clamps to
    // pixel 0.
    const int64_t v = clamp(value, -FINGER_POINTER_MAX, FINGER_POINTER_MAX) + FINGER_POINTER_MAX;
    return clamp(static_cast<int32_t>(v * extent / (2 * FINGER_POINTER_MAX + 1)), 0, extent - 1);
}

int32_t screen_to_pointer(int32_t pixel, int32_t extent) {
    const int64_t p = clamp(pixel, 0, extent - 1);
    // Pixel 1 of 4: 3 * 65535 / 8 = 24575, less 32767 gives -8192, which maps back to 1.
    return static_cast<int32_t>((2 * p + 1) * (2 * FINGER_POINTER_MAX + 1) / (2 * extent)) - FINGER_POINTER_MAX;
}

void finger_reset(FingerState *state) {
    *state = FingerState{};
    finger_reset(&state->virt);
}

PanelFrame finger_step(FingerState *state, const PadInput &pad, const PointerInput &pointer) {
    PanelFrame out{};
    out.pause = pad.start && !state->start_down;
    state->start_down = pad.start != 0;

    VirtualFinger &virt = state->virt;
    const int32_t held = (pad.left ? FINGER_LEFT : 0) | (pad.right ? FINGER_RIGHT : 0) | (pad.up ? FINGER_UP : 0) |
                         (pad.down ? FINGER_DOWN : 0);
    // Clearing all four directions first drops those let go since the last frame.
    finger_hold(&virt, FINGER_PAD, FINGER_ALL_DIRECTIONS, 0);
    finger_hold(&virt, FINGER_PAD, held, 1);
    finger_stick(&virt, pad.stick_x, pad.stick_y);
    const int32_t pad_used = finger_moving(&virt) || pad.a || pad.b || pad.start;

    const int32_t pointer_moved = pointer.x != state->pointer_x || pointer.y != state->pointer_y;
    // Stored even when the pad wins, so a move made during pad use does not count as new once the
    // pad is idle.
    state->pointer_x = pointer.x;
    state->pointer_y = pointer.y;
    if (pointer.pressed || (pointer_moved && !pad_used)) {
        // The pointer takes over; the finger waits where it was left, so the pad goes on from there.
        state->pad_shown = 0;
        finger_place(&virt, pointer.x, pointer.y);
        out.pressed = pointer.pressed != 0;
        out.x = pointer.x;
        out.y = pointer.y;
        return out;
    }
    // With neither input used, pad_shown keeps its value.
    if (pad_used)
        state->pad_shown = 1;
    finger_step(&virt);
    out.pressed = pad.a || pad.b;
    out.x = finger_x(&virt);
    out.y = finger_y(&virt);
    return out;
}

int32_t finger_valid(const FingerState &s) {
    return finger_in_range(&s.virt) && (s.pad_shown == 0 || s.pad_shown == 1) &&
           (s.start_down == 0 || s.start_down == 1) && s.pointer_x >= 0 && s.pointer_x < RT_SCREEN_W &&
           s.pointer_y >= 0 && s.pointer_y < RT_SCREEN_H;
}
